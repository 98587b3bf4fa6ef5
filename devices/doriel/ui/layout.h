#pragma once
// The one-strip editor of the bus compressor.

#include "framework/host/editor_panel.h"

namespace qm::doriel {

void Layout(PanelEditor& editor, IGraphics& g);

}  // namespace qm::doriel
