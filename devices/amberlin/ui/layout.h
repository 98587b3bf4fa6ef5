#pragma once
// The limiter's panel: two strips of 169 pixels. The first is the whole front panel; the second
// holds only each channel's own controls and meter, over a copy of the plate whose engravings
// for the shared controls are masked out.

namespace qm {
class IGraphics;
class PanelEditor;
}  // namespace qm

namespace qm::amberlin {

void Layout(PanelEditor& editor, IGraphics& g);

}  // namespace qm::amberlin
