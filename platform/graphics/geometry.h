#pragma once
// Rectangles, colours and mouse modifiers of the graphics layer, in unscaled panel pixels.

#include <algorithm>
#include <cmath>

namespace qm {

struct IRECT {
  float L = 0.f, T = 0.f, R = 0.f, B = 0.f;

  constexpr IRECT() = default;
  constexpr IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  float W() const { return R - L; }
  float H() const { return B - T; }
  float MW() const { return 0.5f * (L + R); }
  float MH() const { return 0.5f * (T + B); }
  bool Empty() const { return !(R > L) || !(B > T); }
  bool Contains(float x, float y) const { return x >= L && x < R && y >= T && y < B; }
  bool Intersects(const IRECT& o) const { return !Intersect(o).Empty(); }
  // The overlap, or an empty rectangle when either is empty or they do not overlap.
  IRECT Intersect(const IRECT& o) const {
    if (Empty() || o.Empty()) return {};
    IRECT r{std::max(L, o.L), std::max(T, o.T), std::min(R, o.R), std::min(B, o.B)};
    return r.Empty() ? IRECT{} : r;
  }
  IRECT Union(const IRECT& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(L, o.L), std::min(T, o.T), std::max(R, o.R), std::max(B, o.B)};
  }
  bool operator==(const IRECT& o) const = default;
};

struct IColor {
  float r = 0.f, g = 0.f, b = 0.f, a = 1.f;
};

struct IMouseMod {
  bool L = false;  // left button
  bool R = false;  // right button
  bool S = false;  // shift
  bool C = false;  // control
  bool A = false;  // alt
};

// How a control's cached drawing is composited: its weight is the opacity.
struct IBlend {
  float weight = 1.f;
};

// Rounds halves away from zero, as the pixel snapping of panels and clips expects.
inline float RoundHalfAway(float v) { return std::round(v); }

}  // namespace qm
