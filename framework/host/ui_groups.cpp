/*
 * Keeps a hidden flag for each group and lists of controls indexed by the same ui number, and
 * pushes the flags and the view mode onto the controls. ShowUiGroup changes flags even while no
 * control is listed. Add applies nothing to the control it takes, so ApplyGroupVisibility has to
 * run once the lists are filled.
 */
#include "framework/host/ui_groups.h"

#include "framework/controls/strip_badge.h"
#include "framework/jsui/jsui_control.h"

namespace qm {

UiGroups::UiGroups(const UiGroupTables& tables, std::function<int()> viewMode)
    : mTables(tables), mViewMode(std::move(viewMode)) {
  int n = 0;
  while (mTables.names && mTables.names[n]) ++n;
  mUiHidden.assign(static_cast<size_t>(n), 0);
}

void UiGroups::CopyInitialHidden() {
  for (size_t i = 0; i < mUiHidden.size(); ++i)
    mUiHidden[i] = mTables.initiallyHidden && mTables.initiallyHidden[i] ? 1 : 0;
}

void UiGroups::SizeLists() { mJsuiByUi.resize(mUiHidden.size()); }

void UiGroups::Add(int ui, JsuiControl* control) {
  if (ui < 0) return;
  // The lists may outgrow the groups: with 3 groups, ui 5 makes 6 lists. Lists past the last group
  // have no flag, so ApplyGroupVisibility leaves them shown.
  if (static_cast<size_t>(ui) >= mJsuiByUi.size()) mJsuiByUi.resize(static_cast<size_t>(ui) + 1);
  mJsuiByUi[static_cast<size_t>(ui)].push_back(control);
}

void UiGroups::ApplyGroupVisibility() {
  for (size_t i = 0; i < mJsuiByUi.size(); ++i) {
    const bool hidden = i < mUiHidden.size() && mUiHidden[i];
    for (JsuiControl* c : mJsuiByUi[i]) c->Hide(hidden);
  }
  if (!mTables.twoStrip) return;
  const int mode = mViewMode ? mViewMode() : 0;
  const int groups = Count();
  for (const int* g = mTables.alwaysDisabled; g && *g != -1; ++g) {
    if (*g >= groups || static_cast<size_t>(*g) >= mJsuiByUi.size()) continue;
    for (JsuiControl* c : mJsuiByUi[static_cast<size_t>(*g)])
      if (!c->IsDisabled()) c->SetDisabled(true);
  }
  // Tests one bit of the mode: 3 & 2 is 2, so linked; 1 & 2 is 0, so not linked.
  const bool linked = (mode & kViewLinked) != 0;
  // This pass also enables. A group listed in both tables would be enabled again here whenever the
  // bit is clear, so the two tables must not overlap.
  for (const int* g = mTables.linkDisabled; g && *g != -1; ++g) {
    if (*g >= groups || static_cast<size_t>(*g) >= mJsuiByUi.size()) continue;
    for (JsuiControl* c : mJsuiByUi[static_cast<size_t>(*g)])
      if (c->IsDisabled() != linked) c->SetDisabled(linked);
  }
  for (StripBadge* b : mStripBadges) b->SetDirty(false);
}

void UiGroups::ShowUiGroup(std::string_view name, bool visible) {
  // Does not stop at the first match, because groups may share a name: with "a", "b", "a", hiding
  // "a" sets flags 0 and 2.
  for (size_t i = 0; i < mUiHidden.size(); ++i) {
    const char* own = mTables.names[i];
    if (own && *own && name == own) mUiHidden[i] = visible ? 0 : 1;
  }
  ApplyGroupVisibility();
}

void UiGroups::OnUIClose() {
  for (auto& list : mJsuiByUi) list.clear();
  mStripBadges.clear();
}

bool UiGroups::HasControls() const {
  for (const auto& list : mJsuiByUi)
    if (!list.empty()) return true;
  return false;
}

void UiGroups::CallFunction(int ui, std::string_view function, std::string_view argsJson) {
  if (ui < 0 || static_cast<size_t>(ui) >= mJsuiByUi.size()) return;
  // Owned copies provide the terminating zero that c_str() promises and a string_view does not.
  const std::string name(function), args(argsJson);
  // A call may reach the patch and come back here: iterate over a copy of the list.
  const std::vector<JsuiControl*> controls = mJsuiByUi[static_cast<size_t>(ui)];
  for (JsuiControl* c : controls) c->CallFunction(name.c_str(), args.c_str());
}

void UiGroups::TickAll() {
  for (const auto& list : mJsuiByUi)
    for (JsuiControl* c : list) c->Tick();
}

void UiGroups::ReplayHistory(const std::function<bool(int ui, std::string& history)>& history) {
  for (size_t ui = 0; ui < mJsuiByUi.size(); ++ui) {
    if (mJsuiByUi[ui].empty()) continue;
    std::string text;
    if (!history(static_cast<int>(ui), text)) continue;
    for (JsuiControl* c : mJsuiByUi[ui]) c->ReplayHistory(text);
  }
}

}  // namespace qm
