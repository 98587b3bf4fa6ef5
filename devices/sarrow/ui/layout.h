#pragma once
// The preamplifier's panel: one painted front plate, nine scripted controls over it and the
// maker's text.

namespace qm {
class IGraphics;
class PanelEditor;
}  // namespace qm

namespace qm::sarrow {

void Layout(PanelEditor& editor, IGraphics& g);

}  // namespace qm::sarrow
