#pragma once
// The equaliser's panel: the programme plate over the mid-range plate, 22 scripted controls and
// the maker's text.

namespace qm {
class IGraphics;
class PanelEditor;
}  // namespace qm

namespace qm::verrow {

void Layout(PanelEditor& editor, IGraphics& g);

}  // namespace qm::verrow
