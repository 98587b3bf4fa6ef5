/*
 * Hands the two embedded faces to a graphics object under the names in fonts.h, each as a byte
 * pointer and length taken from its embedded view.
 */
#include "platform/graphics/fonts.h"

#include "embedded/fonts.h"
#include "platform/graphics/graphics.h"

namespace qm {

void RegisterPanelFonts(IGraphics& g) {
  const auto bytes = [](std::string_view v) { return reinterpret_cast<const unsigned char*>(v.data()); };
  g.LoadFont(kFontRegular, bytes(embedded::fonts::LiberationSans_Regular_ttf),
             embedded::fonts::LiberationSans_Regular_ttf.size());
  g.LoadFont(kFontBold, bytes(embedded::fonts::LiberationSans_Bold_ttf), embedded::fonts::LiberationSans_Bold_ttf.size());
}

}  // namespace qm
