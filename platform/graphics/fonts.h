#pragma once
// The two faces every editor draws with: Liberation Sans 2 Regular and Bold, embedded in the
// module and registered under the names the panel scripts ask for.

namespace qm {

class IGraphics;

inline constexpr const char* kFontRegular = "Arial";
inline constexpr const char* kFontBold = "Arial Bold";

void RegisterPanelFonts(IGraphics& g);

}  // namespace qm
