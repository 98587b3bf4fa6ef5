#pragma once
// The compressor's editor: a 1421 x 338 window in two rows of 169 pixels, the front panel above
// and the settings panel below, its art from two panel images and its moving parts from one
// panel script.

#include <memory>
#include <span>

#include "framework/host/device_editor.h"
#include "platform/graphics/geometry.h"

namespace qm {
class DevicePlugin;
}

namespace qm::pellan {

inline constexpr int kEditorWidth = 1421, kEditorHeight = 338;

enum class PanelImage { kFront, kRack };  // the 3876 x 338 and the 1776 x 338 image

// One control of the editor, in attach order (later rows draw on top and take the mouse first).
struct PanelRow {
  enum class Kind { kSlice, kScript, kMakerName } kind;
  IRECT bounds;
  PanelImage image = PanelImage::kFront;  // slice: which image
  IRECT placement{};                      // slice: where the whole image is laid
  int ui = -1;                            // script: its ui index
  const char* args = nullptr;             // script: its argument list
};

std::span<const PanelRow> PanelRows();

std::unique_ptr<DeviceEditor> MakeEditor(DevicePlugin& plugin);

}  // namespace qm::pellan
