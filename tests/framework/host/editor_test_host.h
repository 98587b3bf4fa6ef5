#pragma once
// Test support for editors opened in a real window: the host's side of the view (a component
// handler that logs the edits, a frame that grants every resize), a fixture that starts a
// plug-in with a parent window for its editor, one that keeps the editor open there and drives it
// with mouse events, and a screenshot of an open editor.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/host/editor_panel.h"
#include "framework/jsui/jsui_control.h"
#include "platform/graphics/editor_view.h"
#include "platform/graphics/png_writer.h"
#include "tests/platform/graphics/test_display.h"

namespace qm::test {

// The host's component handler: logs "begin N", "value N" (once for a run of values) and "end N";
// with `values` off, only the brackets of each gesture.
struct EditLog final : vst3::IComponentHandler {
  vst3::tresult queryInterface(const vst3::TUID, void** obj) override { return *obj = nullptr, vst3::kNoInterface; }
  vst3::uint32 addRef() override { return 1; }
  vst3::uint32 release() override { return 1; }
  vst3::tresult beginEdit(vst3::ParamID id) override {
    return log.push_back("begin " + std::to_string(id)), vst3::kResultOk;
  }
  vst3::tresult performEdit(vst3::ParamID id, vst3::ParamValue) override {
    if (values && (log.empty() || log.back() != "value " + std::to_string(id))) log.push_back("value " + std::to_string(id));
    return vst3::kResultOk;
  }
  vst3::tresult endEdit(vst3::ParamID id) override {
    return log.push_back("end " + std::to_string(id)), vst3::kResultOk;
  }
  vst3::tresult restartComponent(vst3::int32) override { return vst3::kResultOk; }
  std::vector<std::string> log;
  bool values = true;
};

// The host's frame around a view: grants every size the view asks for, and logs each.
struct Frame final : vst3::IPlugFrame {
  vst3::tresult queryInterface(const vst3::TUID, void** obj) override { return *obj = nullptr, vst3::kNoInterface; }
  vst3::uint32 addRef() override { return 1; }
  vst3::uint32 release() override { return 1; }
  vst3::tresult resizeView(vst3::IPlugView* view, vst3::ViewRect* r) override {
    sizes.emplace_back(r->Width(), r->Height());
    return view->onSize(r);
  }
  std::vector<std::pair<int, int>> sizes;
};

// A device's plug-in, started, with a parent window in which a test opens and closes the editor
// as often as it likes; any script error fails the test. A device's fixture calls Start() from
// its SetUp.
template <class Plugin>
class PanelHost : public ::testing::Test {
 protected:
  void Start(int width, int height, Plugin* made) {
    ScriptHeap::SetErrorObserver([](std::string_view label, std::string_view e) {
      ADD_FAILURE() << "script error in " << label << ": " << e;
    });
    parent = std::make_unique<ParentWindow>(width, height);
    plugin = made;
    ASSERT_TRUE(plugin->Started());
    plugin->setComponentHandler(&edits);
  }
  void TearDown() override {
    ScriptHeap::SetErrorObserver(nullptr);
    if (plugin) plugin->release();
    parent.reset();
  }

  // The editor's view, attached to the parent window as the host does it.
  EditorView* OpenView() {
    auto* view = static_cast<EditorView*>(plugin->createView("editor"));
    view->setFrame(&frame);
    EXPECT_EQ(view->attached(parent->Handle(), ParentWindow::PlatformType()), vst3::kResultOk);
    return view;
  }
  static void CloseView(EditorView* view) {
    view->removed();
    view->release();
  }

  PanelEditor& Editor() { return *static_cast<PanelEditor*>(plugin->Editor()); }
  const std::vector<JsuiControl*>& Group(int ui) { return Editor().Groups().mJsuiByUi[static_cast<size_t>(ui)]; }
  // The first control of a group.
  JsuiControl* Control(int ui) { return Group(ui).front(); }
  static std::string Eval(JsuiControl* c, const char* js) {
    std::string r;
    c->Heap().EvalToString(js, r);
    return r;
  }
  std::string Eval(int ui, const char* js) { return Eval(Control(ui), js); }
  double Value(int index) { return plugin->GetParam(index)->Value(); }
  // A value the host sets, then the idle pass that shows it.
  void SetFromHost(int index, double value) {
    plugin->GetParam(index)->Set(value);
    plugin->OnIdle();
  }

  std::unique_ptr<ParentWindow> parent;
  Plugin* plugin = nullptr;
  EditLog edits;
  Frame frame;
};

// Lets the view's window take its events for about `seconds`.
inline void TakeEvents(EditorView& view, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do view.Window()->Process(0.005);
  while (std::chrono::steady_clock::now() < end);
}

// Draws the whole editor of `view`, saves it as `folder`/`name`.png and checks that no control's
// script failed meanwhile.
inline void SaveShot(EditorView& view, PanelEditor& editor, const std::string& folder, const char* name) {
  IGraphics& g = *view.Graphics();
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  view.Window()->WithContext([&] {
    g.InvalidateAll();
    g.DrawFrame();
    pixels = g.ReadFrame(w, h);
  });
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WritePng(folder + "/" + name + ".png", pixels, w, h)) << name;
  for (const auto& list : editor.Groups().mJsuiByUi)
    for (JsuiControl* c : list) EXPECT_EQ(c->LastError(), "") << name;
}

// The editor open in the parent window for the whole test, driven by mouse events. A device's
// fixture calls Open() from its SetUp, naming the folder its pictures go to.
template <class Plugin>
class PanelInWindow : public PanelHost<Plugin> {
 protected:
  void Open(int width, int height, Plugin* made, std::string pictureFolder) {
    shotFolder = std::move(pictureFolder);
    ASSERT_NO_FATAL_FAILURE(this->Start(width, height, made));
    view = this->OpenView();
    ASSERT_FALSE(this->HasFailure());
  }
  void TearDown() override {
    if (view) this->CloseView(view);
    PanelHost<Plugin>::TearDown();
  }

  IGraphics& G() { return *view->Graphics(); }
  void Idle(int passes = 1) {
    for (int i = 0; i < passes; ++i) this->plugin->OnIdle();
  }
  void Click(float x, float y, IMouseMod mod = {.L = true}) {
    G().OnMouseDown(x, y, mod, mClock += 1.0);
    G().OnMouseUp(x, y, {});
    Idle();
  }
  void Drag(float x, float y0, float y1, IMouseMod mod = {.L = true}) {
    G().OnMouseDown(x, y0, mod, mClock += 1.0);
    for (int step = 1; step <= 8; ++step) G().OnMouseMove(x, y0 + (y1 - y0) * step / 8.f, mod, mClock += 0.02);
    G().OnMouseUp(x, y1, {});
    Idle();
  }
  // Draws the whole editor, saves it in the picture folder and checks that no control's script
  // failed meanwhile.
  void Shot(const char* name) { SaveShot(*view, this->Editor(), shotFolder, name); }

  EditorView* view = nullptr;
  double mClock = 10.0;
  std::string shotFolder;
};

}  // namespace qm::test
