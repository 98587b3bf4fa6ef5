#pragma once
// The dark rounded badge that the strip badge and the fold button share.

struct NVGcontext;

namespace qm {

struct IRECT;

// Fills the badge and strokes its outline with the given outline alpha.
void DrawBadge(NVGcontext* vg, const IRECT& r, float outlineAlpha);

inline constexpr float kBadgeInk[3] = {1.f, 0.74f, 0.32f};

}  // namespace qm
