#pragma once
// The levelling amplifier's panel: two strips of 1000 x 169 stacked. Strip 1 carries every
// control; strip 2 repeats the slice controls for the second slice and shows plain plate where
// strip 1 has the device-wide controls.

namespace qm {
class IGraphics;
class PanelEditor;
}  // namespace qm

namespace qm::lumisk {

// Builds the panel into an empty editor (UI thread); does nothing when it has controls.
void Layout(PanelEditor& editor, IGraphics& g);

}  // namespace qm::lumisk
