#pragma once
// The compressor's panel: two strips of 1456 x 169 stacked, each a front plate with its
// scripted controls, the second strip's right end finished by a second plate instance.

namespace qm {
class IGraphics;
class PanelEditor;
}  // namespace qm

namespace qm::corvin {

// Builds the panel into an empty editor (UI thread); does nothing when it has controls.
void Layout(PanelEditor& editor, IGraphics& g);

}  // namespace qm::corvin
