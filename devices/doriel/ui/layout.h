#pragma once
// The one-strip editor of the bus compressor.

#include <span>

#include "framework/host/editor_panel.h"

namespace qm::doriel {

void Layout(PanelEditor& editor, IGraphics& g);
// The layout's table, in creation order: the plate box, then one scripted control per jsui index.
std::span<const LayoutRow> LayoutRows();

}  // namespace qm::doriel
