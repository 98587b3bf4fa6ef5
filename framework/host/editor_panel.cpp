/*
 * Builds a device's panel from its layout and ties the controls to the plug-in. A layout runs
 * between BeginLayout and EndLayout: controls are attached and registered first, then group
 * visibility, fold state and script history are applied to them. Messages from a control's script
 * go to the runtime, while mouse presses on it open and close parameter batches. The editor object
 * stays with the plug-in while views come and go, so the state in mGroups and mWindow outlasts a
 * single window.
 */
#include "framework/host/editor_panel.h"

#include <cmath>

#include "framework/controls/draw_hook.h"
#include "framework/controls/fold_button.h"
#include "framework/controls/panel_box.h"
#include "framework/controls/strip_badge.h"
#include "framework/controls/text_box.h"
#include "framework/host/device_plugin.h"
#include "framework/host/runtime_bridge.h"
#include "framework/jsui/jsui_control.h"
#include "platform/graphics/fonts.h"

namespace qm {
namespace {

constexpr const char* kMakerPrint = "QUILLMERE";
constexpr float kMakerSize = 7.5f;
constexpr IColor kMakerInk{0.79f, 0.64f, 0.41f, 0.9f};
constexpr int kCentred = 1;

EditorGeometry GeometryOf(const DeviceDescriptor& d) {
  EditorGeometry g;
  g.width = d.editorWidth;
  g.height = d.editorHeight;
  g.stripHeight = d.stripHeight;
  g.twoStrip = d.twoStrip;
  g.initialScale = d.initialDrawScale;
  return g;
}

UiGroupTables TablesOf(const DeviceDescriptor& d) {
  return {d.uiGroupNames, d.uiGroupHidden, d.uiAlwaysDisabled, d.uiLinkDisabled, d.twoStrip};
}

}  // namespace

// The callbacks capture this, so the editor must stay at one address. A single-strip device gives
// the window an empty view-mode function instead of one that returns 0.
PanelEditor::PanelEditor(DevicePlugin& plugin, LayoutFunc layout)
    : mPlugin(plugin),
      mLayout(layout),
      mBatch(*this),
      mGroups(TablesOf(plugin.Descriptor()), [this] { return GetViewMode(); }),
      mWindow(GeometryOf(plugin.Descriptor()),
              plugin.Descriptor().twoStrip ? std::function<int()>([this] { return GetViewMode(); }) : nullptr, mGroups,
              mBatch) {
  // Made before the patch boots, so that its __uiShow calls act on initialised flags.
  mGroups.CopyInitialHidden();
}

PanelEditor::~PanelEditor() {
  // The host holds a reference to the view and may keep it longer than the plug-in keeps the
  // editor; detaching stops the view from calling a destroyed delegate.
  if (mView) mView->DetachDelegate();
}

int PanelEditor::GetViewMode() const {
  const DeviceDescriptor& d = mPlugin.Descriptor();
  if (!d.twoStrip) return 0;
  // An index of -1 or one beyond the parameters reads as off, so a rule may leave entries unset.
  const auto on = [&](int index) { return index >= 0 && index < mPlugin.NParams() && mPlugin.GetParam(index)->Value() > 0.5; };
  const ViewModeRule& rule = d.viewModeRule;
  const bool midSide = on(rule.midSideParam);
  // The separate link parameter counts only while mid/side is on and one is named. With mid/side
  // at 1, linkedParamMidSide at -1 and linkedParam at 0, the result is kViewMidSide alone.
  const int linkParam = midSide && rule.linkedParamMidSide >= 0 ? rule.linkedParamMidSide : rule.linkedParam;
  return (on(linkParam) ? EditorWindow::kViewLinked : 0) | (midSide ? EditorWindow::kViewMidSide : 0);
}

// One view is served at a time: an earlier one that the host still holds is detached before the
// new one takes its place. mView is a plain pointer that owns nothing.
vst3::IPlugView* PanelEditor::CreateView() {
  if (mView) mView->DetachDelegate();
  mView = new EditorView(this);
  return mView;
}

void PanelEditor::OnViewDestroyed(EditorView* view) {
  // A replaced view can be destroyed after its successor was made, and must not clear the pointer
  // to that successor.
  if (mView == view) mView = nullptr;
}

void PanelEditor::LayoutGraphics(IGraphics& g) {
  // Set before the layout runs, because EndLayout already calls on the window to update the fold.
  mWindow.SetGraphics(&g);
  if (mLayout) mLayout(*this, g);
}

// Works out the size without an open window. A base of 800 by 600 at an initial scale of 1.25 and
// a screen scale of 1.5 gives 1500 by 1125. Only linked strips with the second one closed use the
// folded height.
void PanelEditor::ClosedViewSize(float screenScale, int& width, int& height) const {
  const EditorGeometry& geo = mWindow.Geometry();
  const bool folded = geo.twoStrip && (GetViewMode() & EditorWindow::kViewLinked) && !mWindow.mSecondStripOpen;
  const float s = geo.initialScale * screenScale;
  width = static_cast<int>(std::lround(geo.width * s));
  height = static_cast<int>(std::lround((folded ? geo.stripHeight : geo.height) * s));
}

void PanelEditor::OnRunLoop(vst3::IRunLoop* loop, bool available) {
  if (available) mPlugin.OfferRunLoop(loop);
  else mPlugin.WithdrawRunLoop(loop);
}

void PanelEditor::EndParamEdit(int index) { mPlugin.EndInformHostOfParamChange(index); }

bool PanelEditor::BeginLayout(IGraphics& g) {
  // Graphics that already hold controls are left alone, otherwise a repeated layout would attach
  // everything twice.
  if (g.NControls() > 0) return false;
  RegisterPanelFonts(g);
  mGroups.OnUIClose();
  // The lists must have their size before AddJsui registers controls in them.
  mGroups.SizeLists();
  return true;
}

JsuiControl* PanelEditor::AddJsui(IGraphics& g, const JsuiSpec& spec) {
  auto* c = new JsuiControl(spec.bounds, spec.script, spec.args);
  c->SetVisibleRect(spec.visible.Empty() ? spec.bounds : spec.visible);
  c->mDrawDirect = spec.drawDirect;
  const int ui = spec.ui;
  // The runtime is looked up on each message instead of being captured, since a device without a
  // patch has none.
  c->SetOutletFunc([this, ui](const char* json) {
    if (RuntimeBridge* rt = mPlugin.Runtime()) rt->JsuiOutlet(ui, json);
  });
  // Press and release bracket one gesture, so the parameters a script changes in between belong to
  // one batch.
  c->SetMouseDownFunc([this] { mBatch.BeginParamBatch(); });
  c->SetMouseUpFunc([this] { mBatch.EndParamBatch(); });
  if (spec.ignoreMouse) c->SetIgnoreMouse(true);
  if (spec.strip >= 0) c->SetStrip(spec.strip, spec.stripSnippet);
  c->mKeepSmallFills = spec.keepSmallFills;
  for (const IRECT& r : spec.skipRects) c->AddSkipRect(r);
  g.AttachControl(c);
  mGroups.Add(ui, c);
  // The patch can hide a group while no window is open; the flag kept in mGroups makes the new
  // control start hidden. The range check lets a control carry an index that belongs to no group.
  if (ui >= 0 && ui < mGroups.Count() && mGroups.mUiHidden[static_cast<size_t>(ui)]) c->Hide(true);
  return c;
}

StripBadge* PanelEditor::AddStripBadge(IGraphics& g, const IRECT& bounds, int strip) {
  // The badge asks for the view mode through a function, so it can follow later changes of the
  // link and mid/side parameters.
  auto* b = new StripBadge(bounds, strip, [this] { return mWindow.ViewModeFunc(); });
  g.AttachControl(b);
  mGroups.AddBadge(b);
  return b;
}

FoldButton* PanelEditor::AddFoldButton(IGraphics& g, const IRECT& bounds) {
  auto* b = new FoldButton(bounds, [this] { return mWindow.IsOpenFunc(); }, [this] { mWindow.ToggleOpenFunc(); });
  g.AttachControl(b);
  mWindow.mFoldButton = b;
  return b;
}

DrawHook* PanelEditor::AddDrawHook(IGraphics& g) {
  // The control covers a single unit because only its draw callback matters: it gives the window a
  // moment with live graphics to prerender the hidden strip.
  auto* h = new DrawHook({0, 0, 1, 1}, [this](IGraphics& gr) { mWindow.PrerenderHiddenStrip(gr); });
  g.AttachControl(h);
  mWindow.mDrawHook = h;
  return h;
}

TextBox* PanelEditor::AddMakerName(IGraphics& g, const IRECT& bounds) {
  auto* t = new TextBox(bounds, kMakerPrint, kMakerSize, kMakerInk, true, kCentred);
  g.AttachControl(t);
  return t;
}

// Controls are attached in table order. A badge row uses only its bounds and strip number, and a
// hook row uses neither.
void PanelEditor::AddRows(IGraphics& g, std::span<const LayoutRow> rows) {
  for (const LayoutRow& row : rows) {
    const IRECT& bounds = row.spec.bounds;
    switch (row.kind) {
      case LayoutRow::Kind::kBox:
        g.AttachControl(
            new PanelBox(bounds, row.box.fill, 0.f, row.box.outlineWidth, row.box.outline, row.box.pixelSnap));
        break;
      case LayoutRow::Kind::kScript: AddJsui(g, row.spec); break;
      case LayoutRow::Kind::kMakerName: AddMakerName(g, bounds); break;
      case LayoutRow::Kind::kBadge: AddStripBadge(g, bounds, row.spec.strip); break;
      case LayoutRow::Kind::kFold: AddFoldButton(g, bounds); break;
      case LayoutRow::Kind::kHook: AddDrawHook(g); break;
    }
  }
}

void PanelEditor::LayOutRows(IGraphics& g, std::span<const LayoutRow> rows) {
  if (!BeginLayout(g)) return;
  constexpr IColor kBlack{0, 0, 0, 1};
  const IRECT window{0, 0, static_cast<float>(g.Width()), static_cast<float>(g.Height())};
  // The black background is attached ahead of the rows, so it lies beneath them.
  g.AttachControl(new PanelBox(window, kBlack, 0.f, 0.f, kBlack, false));
  AddRows(g, rows);
  EndLayout(g);
}

// Has to follow the last added control, since visibility, fold and history act on the controls
// present at this point. History comes last, when the panel is otherwise complete.
void PanelEditor::EndLayout(IGraphics& g) {
  g.AttachCornerResizer(EditorWindow::kMinScale, EditorWindow::kMaxScale);
  mGroups.ApplyGroupVisibility();
  mWindow.UpdateFold();
  ReplayHistory();
}

void PanelEditor::ReplayHistory() {
  RuntimeBridge* rt = mPlugin.Runtime();
  if (!rt) return;
  // Newly made script controls know nothing of earlier messages, so the runtime's record for each
  // is played back. Returning false for an empty record tells the groups there is nothing to
  // replay for that control.
  mGroups.ReplayHistory([rt](int ui, std::string& history) {
    history = rt->JsuiHistory(ui);
    return !history.empty();
  });
}

// DeviceDescriptor::makeEditor takes only the plug-in, so a device's own maker function calls this
// one and adds its layout.
std::unique_ptr<DeviceEditor> MakePanelEditor(DevicePlugin& plugin, PanelEditor::LayoutFunc layout) {
  return std::make_unique<PanelEditor>(plugin, layout);
}

}  // namespace qm
