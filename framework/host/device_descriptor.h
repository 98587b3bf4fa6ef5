#pragma once
// The constants of one device that the shared plug-in behaviour reads. A device defines one
// constexpr DeviceDescriptor; lists end with a null entry (names, routes) or -1 (indexes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace qm {

class DevicePlugin;
class DeviceEditor;

// A DSP output that the idle pass sends to a snapshot node of the patch.
struct SnapshotRoute {
  const char* id;     // patcher node id; null ends the table
  int output;         // DSP output whose monitor slot is sent
  double interval;    // requested interval between sends, milliseconds
};

// A captured state value that counts as settled at or below a threshold, whatever it did.
struct SleepException {
  int index;  // -1 ends the table
  double threshold;
};

// Which host parameters the view mode of a two-strip device reads (each "above 0.5").
struct ViewModeRule {
  int linkedParam = -1;          // strips linked
  int linkedParamMidSide = -1;   // strips linked while mid/side is on (-1: the same as linkedParam)
  int midSideParam = -1;         // mid/side on
};

struct DeviceDescriptor {
  const char* pluginName;        // plug-in and product name of the configuration
  const char* displayName;       // class name shown by the host, at most 63 characters
  const char* subCategory;       // "Fx|Dynamics" or "Fx|EQ"
  std::uint32_t deviceCode;      // FourCC("Crvn")

  // DSP parameter names of the pending slots, null-terminated; null: the DSP state order.
  const char* const* genParamNames = nullptr;
  const SnapshotRoute* snapshotRoutes = nullptr;
  const SleepException* sleepExceptions = nullptr;
  // What each monitor slot holds before the first block (one per DSP output); null: all 0.
  const double* monitorStartValues = nullptr;

  // Editor.
  const char* const* uiGroupNames = nullptr;   // one per UI group, null-terminated
  const bool* uiGroupHidden = nullptr;         // one per UI group; null: none hidden
  const int* uiAlwaysDisabled = nullptr;       // -1-terminated (two-strip form)
  const int* uiLinkDisabled = nullptr;         // -1-terminated (two-strip form)
  int editorWidth = 0;
  int editorHeight = 0;
  int stripHeight = 0;                         // folded height (two-strip form)
  bool twoStrip = false;
  ViewModeRule viewModeRule{};
  float initialDrawScale = 1.25f;
  // Builds the editor part of a plug-in; null: the device has no editor.
  std::unique_ptr<DeviceEditor> (*makeEditor)(DevicePlugin& plugin) = nullptr;

  // The device's patcher graph; empty: no message runtime.
  std::string_view patchJson{};
};

// A name list as the descriptor takes it: the names, then the null entry that ends it.
template <std::size_t N>
constexpr std::array<const char*, N + 1> NullTerminated(const std::array<const char*, N>& names) {
  std::array<const char*, N + 1> list{};
  for (std::size_t i = 0; i < N; ++i) list[i] = names[i];
  return list;
}
template <std::size_t N>
constexpr std::array<const char*, N + 1> NullTerminated(const char* const (&names)[N]) {
  return NullTerminated(std::to_array(names));
}

// The names of N UI groups of which none has a name: nothing in the patch shows or hides one.
template <std::size_t N>
constexpr std::array<const char*, N + 1> UnnamedUiGroups() {
  std::array<const char*, N + 1> names{};
  for (std::size_t i = 0; i < N; ++i) names[i] = "";
  return names;
}

// Maker code and version shared by every device.
inline constexpr const char* kMakerName = "Quillmere";
inline constexpr const char* kVersionText = "1.2.0";
inline constexpr int kVendorVersion = 1 * 65536 + 2 * 256 + 0;

}  // namespace qm
