#pragma once
// The panel of the dual-section bus compressor.

#include <string>
#include <utility>
#include <vector>

namespace qm {
class IGraphics;
class PanelEditor;
}  // namespace qm

namespace qm::tessaly {

void Layout(PanelEditor& editor, IGraphics& g);
// Each control's ui index and argument list (JSON), in ui order.
std::vector<std::pair<int, std::string>> ControlArguments();

}  // namespace qm::tessaly
