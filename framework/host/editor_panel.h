#pragma once
// The editor part of a device plug-in: the VST 3 view the host opens, the window's sizing and
// fold, the UI groups, the gesture batching and the helpers a device's layout builds its panel
// with. A device's descriptor names `MakePanelEditor` with its layout function.

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/host/device_editor.h"
#include "framework/host/editor_window.h"
#include "framework/host/gesture_batch.h"
#include "framework/host/ui_groups.h"
#include "platform/graphics/editor_view.h"

namespace qm {

class DevicePlugin;
class DrawHook;
class FoldButton;
class JsuiControl;
class StripBadge;
class TextBox;

// One scripted control of a layout table.
struct JsuiSpec {
  IRECT bounds;
  const char* script = "";
  const char* args = "[]";
  int ui = 0;
  IRECT visible{};             // empty: the bounds
  bool drawDirect = false;
  bool ignoreMouse = false;
  int strip = -1;              // >= 0: SetStrip with the snippet
  const char* stripSnippet = nullptr;
  bool keepSmallFills = true;
  std::vector<IRECT> skipRects;
};

// How a plain box of a layout is filled and edged.
struct BoxStyle {
  IColor fill;
  float outlineWidth = 0.f;
  IColor outline{0, 0, 0, 1};
  bool pixelSnap = true;  // edges on whole device pixels, so that neighbouring boxes meet
};

// One control of a layout table. A script row carries its whole JsuiSpec and a box row its style;
// the other kinds use only its bounds, and a badge its strip as well.
struct LayoutRow {
  enum class Kind { kBox, kScript, kMakerName, kBadge, kFold, kHook };
  Kind kind = Kind::kScript;
  JsuiSpec spec;
  BoxStyle box{};

  static LayoutRow Box(const IRECT& bounds, const BoxStyle& style) { return {Kind::kBox, {.bounds = bounds}, style}; }
  static LayoutRow Script(JsuiSpec spec) { return {Kind::kScript, std::move(spec)}; }
  static LayoutRow MakerName(const IRECT& bounds) { return {Kind::kMakerName, {.bounds = bounds}}; }
  static LayoutRow Badge(const IRECT& bounds, int strip) { return {Kind::kBadge, {.bounds = bounds, .strip = strip}}; }
  static LayoutRow Fold(const IRECT& bounds) { return {Kind::kFold, {.bounds = bounds}}; }
  static LayoutRow Hook() { return {Kind::kHook}; }
};

class PanelEditor final : public DeviceEditor, public EditorViewDelegate, public ParamEditSink {
 public:
  using LayoutFunc = void (*)(PanelEditor& editor, IGraphics& g);

  PanelEditor(DevicePlugin& plugin, LayoutFunc layout);
  ~PanelEditor() override;

  // ---- For layouts
  DevicePlugin& Plugin() { return mPlugin; }
  EditorWindow& Window() { return mWindow; }
  UiGroups& Groups() { return mGroups; }
  GestureBatch& Batch() { return mBatch; }
  // False when the graphics already holds controls (the layout then does nothing); else the
  // fonts are registered and the group lists emptied.
  bool BeginLayout(IGraphics& g);
  JsuiControl* AddJsui(IGraphics& g, const JsuiSpec& spec);
  StripBadge* AddStripBadge(IGraphics& g, const IRECT& bounds, int strip);
  FoldButton* AddFoldButton(IGraphics& g, const IRECT& bounds);
  DrawHook* AddDrawHook(IGraphics& g);
  // The maker's name as every plate prints it, centred in `bounds`.
  TextBox* AddMakerName(IGraphics& g, const IRECT& bounds);
  // The rows in order: later rows draw over earlier ones and take the mouse first.
  void AddRows(IGraphics& g, std::span<const LayoutRow> rows);
  // A whole layout from its table: BeginLayout, black ground under the whole window, the rows,
  // EndLayout.
  void LayOutRows(IGraphics& g, std::span<const LayoutRow> rows);
  // The corner resizer, the group visibility, the fold, and the replay of the patch's history.
  void EndLayout(IGraphics& g);
  int GetViewMode() const;

  // ---- DeviceEditor
  vst3::IPlugView* CreateView() override;
  void TickPanelScripts() override { mGroups.TickAll(); }
  void RefreshView() override { mWindow.RefreshView(); }
  void CallPanelFunction(int ui, std::string_view function, std::string_view argsJson) override {
    mGroups.CallFunction(ui, function, argsJson);
  }
  void ShowUiGroup(std::string_view name, bool visible) override { mGroups.ShowUiGroup(name, visible); }
  bool HasPanelControls() const override { return mGroups.HasControls(); }
  bool ParamBatchActive() const override { return mBatch.Active(); }
  bool TouchBatchParam(int index) override { return mBatch.Touch(index); }

  // ---- EditorViewDelegate
  std::unique_ptr<IGraphics> MakeGraphics() override { return mWindow.MakeGraphics(); }
  void LayoutGraphics(IGraphics& g) override;
  void OnUIClose() override { mWindow.OnUIClose(); }
  void ClosedViewSize(float screenScale, int& width, int& height) const override;
  bool ConstrainEditorResize(int& width, int& height) override { return mWindow.ConstrainEditorResize(width, height); }
  void OnParentWindowResize(int width, int height) override { mWindow.OnParentWindowResize(width, height); }
  void OnRunLoop(vst3::IRunLoop* loop, bool available) override;
  void OnViewDestroyed(EditorView* view) override;

  // ---- ParamEditSink
  void EndParamEdit(int index) override;

  EditorView* View() const { return mView; }

 private:
  void ReplayHistory();

  DevicePlugin& mPlugin;
  LayoutFunc mLayout;
  GestureBatch mBatch;
  UiGroups mGroups;
  EditorWindow mWindow;
  EditorView* mView = nullptr;
};

// The maker a device's descriptor names: `.makeEditor = [](DevicePlugin& p) { return
// MakePanelEditor(p, &Layout); }`.
std::unique_ptr<DeviceEditor> MakePanelEditor(DevicePlugin& plugin, PanelEditor::LayoutFunc layout);

}  // namespace qm
