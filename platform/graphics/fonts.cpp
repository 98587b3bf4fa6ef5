#include "platform/graphics/fonts.h"

#include <cstddef>

#include "platform/graphics/graphics.h"

namespace qm {
namespace fonts {
extern const unsigned char kRegular[];
extern const std::size_t kRegularSize;
extern const unsigned char kBold[];
extern const std::size_t kBoldSize;
}  // namespace fonts

void RegisterPanelFonts(IGraphics& g) {
  g.LoadFont(kFontRegular, fonts::kRegular, fonts::kRegularSize);
  g.LoadFont(kFontBold, fonts::kBold, fonts::kBoldSize);
}

}  // namespace qm
