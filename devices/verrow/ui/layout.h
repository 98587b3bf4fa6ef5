#pragma once
// The equaliser's panel: the programme plate over the mid-range plate, 22 scripted controls and
// the maker's text.

#include <span>

namespace qm {
class IGraphics;
class PanelEditor;
struct LayoutRow;
}  // namespace qm

namespace qm::verrow {

void Layout(PanelEditor& editor, IGraphics& g);
// The layout's table, in creation order.
std::span<const LayoutRow> LayoutRows();

}  // namespace qm::verrow
