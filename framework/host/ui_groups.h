#pragma once
// The panel's scripted controls grouped by their ui index: shown and hidden from flags the patch
// sets by name, and on two-strip devices disabled by the view mode. The group flags outlive the
// editor; the control lists live only while it is open.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class JsuiControl;
class StripBadge;

// A device's constant group tables; the name list ends with a null entry and gives the number
// of groups (an empty name stands for none); the two disabled lists end with -1.
struct UiGroupTables {
  const char* const* names = nullptr;
  const bool* initiallyHidden = nullptr;
  const int* alwaysDisabled = nullptr;
  const int* linkDisabled = nullptr;
  bool twoStrip = false;
};

class UiGroups {
 public:
  static constexpr int kViewLinked = 2;

  // `viewMode` reads the plug-in's view-mode bits from its parameters (two-strip form).
  UiGroups(const UiGroupTables& tables, std::function<int()> viewMode);

  int Count() const { return static_cast<int>(mUiHidden.size()); }
  // Copies the initial hidden flags (construction, before the patch runs).
  void CopyInitialHidden();
  void ApplyGroupVisibility();
  void ShowUiGroup(std::string_view name, bool visible);

  // Sizes the control lists to the number of groups (the layout does this first).
  void SizeLists();
  void Add(int ui, JsuiControl* control);
  void AddBadge(StripBadge* badge) { mStripBadges.push_back(badge); }
  // Forgets the editor's controls; the number of groups stays.
  void OnUIClose();
  // True while an editor's controls are in the lists.
  bool HasControls() const;

  // Calls a function of every control of a ui index with a JSON argument array.
  void CallFunction(int ui, std::string_view function, std::string_view argsJson);
  // Runs the task tick of every control, by group and list order.
  void TickAll();
  // Replays the patch's history into every group that has controls; `history` gives the JSON
  // history text of a ui index, or false.
  void ReplayHistory(const std::function<bool(int ui, std::string& history)>& history);

  std::vector<std::vector<JsuiControl*>> mJsuiByUi;
  std::vector<uint8_t> mUiHidden;
  std::vector<StripBadge*> mStripBadges;

 private:
  UiGroupTables mTables;
  std::function<int()> mViewMode;
};

}  // namespace qm
