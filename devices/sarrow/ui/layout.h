#pragma once
// The preamplifier's panel: one painted front plate, nine scripted controls over it and the
// maker's text.

#include <span>

namespace qm {
class IGraphics;
class PanelEditor;
struct LayoutRow;
}  // namespace qm

namespace qm::sarrow {

void Layout(PanelEditor& editor, IGraphics& g);
// The layout's table, in creation order.
std::span<const LayoutRow> LayoutRows();

}  // namespace qm::sarrow
