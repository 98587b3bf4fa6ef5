#pragma once
// Test support for editors opened in a real window: the host's side of the view (a component
// handler that logs the edits, a frame that grants every resize) and a fixture that opens a
// plug-in's editor in a parent window and drives it with mouse events.

#include <gtest/gtest.h>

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

// The host's component handler: logs "begin N", "value N" (once for a run of values) and "end N".
struct EditLog final : vst3::IComponentHandler {
  vst3::tresult queryInterface(const vst3::TUID, void** obj) override { return *obj = nullptr, vst3::kNoInterface; }
  vst3::uint32 addRef() override { return 1; }
  vst3::uint32 release() override { return 1; }
  vst3::tresult beginEdit(vst3::ParamID id) override {
    return log.push_back("begin " + std::to_string(id)), vst3::kResultOk;
  }
  vst3::tresult performEdit(vst3::ParamID id, vst3::ParamValue) override {
    if (log.empty() || log.back() != "value " + std::to_string(id)) log.push_back("value " + std::to_string(id));
    return vst3::kResultOk;
  }
  vst3::tresult endEdit(vst3::ParamID id) override {
    return log.push_back("end " + std::to_string(id)), vst3::kResultOk;
  }
  vst3::tresult restartComponent(vst3::int32) override { return vst3::kResultOk; }
  std::vector<std::string> log;
};

// The host's frame around a view: grants every size the view asks for.
struct Frame final : vst3::IPlugFrame {
  vst3::tresult queryInterface(const vst3::TUID, void** obj) override { return *obj = nullptr, vst3::kNoInterface; }
  vst3::uint32 addRef() override { return 1; }
  vst3::uint32 release() override { return 1; }
  vst3::tresult resizeView(vst3::IPlugView* view, vst3::ViewRect* r) override { return view->onSize(r); }
};

// A device's panel editor open in a parent window for the whole test; any script error fails the
// test. A device's fixture calls Open() from its SetUp, naming the folder its pictures go to.
template <class Plugin>
class PanelInWindow : public ::testing::Test {
 protected:
  void Open(int width, int height, Plugin* made, std::string pictureFolder) {
    shotFolder = std::move(pictureFolder);
    ScriptHeap::SetErrorObserver([](std::string_view label, std::string_view e) {
      ADD_FAILURE() << "script error in " << label << ": " << e;
    });
    parent = std::make_unique<ParentWindow>(width, height);
    plugin = made;
    ASSERT_TRUE(plugin->Started());
    plugin->setComponentHandler(&edits);
    view = static_cast<EditorView*>(plugin->createView("editor"));
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(parent->Handle(), ParentWindow::PlatformType()), vst3::kResultOk);
  }
  void TearDown() override {
    if (view) {
      view->removed();
      view->release();
    }
    ScriptHeap::SetErrorObserver(nullptr);
    if (plugin) plugin->release();
    parent.reset();
  }

  IGraphics& G() { return *view->Graphics(); }
  PanelEditor& Editor() { return *static_cast<PanelEditor*>(plugin->Editor()); }
  const std::vector<JsuiControl*>& Group(int ui) { return Editor().Groups().mJsuiByUi[static_cast<size_t>(ui)]; }
  static std::string Eval(JsuiControl* c, const char* js) {
    std::string r;
    c->Heap().EvalToString(js, r);
    return r;
  }
  void Idle(int passes = 1) {
    for (int i = 0; i < passes; ++i) plugin->OnIdle();
  }
  void SetFromHost(int index, double value) {
    plugin->GetParam(index)->Set(value);
    Idle();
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
  double Value(int index) { return plugin->GetParam(index)->Value(); }
  // Draws the whole editor, saves it in the picture folder and checks that no control's script
  // failed meanwhile.
  void Shot(const char* name) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    view->Window()->WithContext([&] {
      G().InvalidateAll();
      G().DrawFrame();
      pixels = G().ReadFrame(w, h);
    });
    std::filesystem::create_directories(shotFolder);
    EXPECT_TRUE(WritePng(shotFolder + "/" + name + ".png", pixels, w, h)) << name;
    for (const auto& list : Editor().Groups().mJsuiByUi)
      for (JsuiControl* c : list) EXPECT_EQ(c->LastError(), "") << name;
  }

  std::unique_ptr<ParentWindow> parent;
  Plugin* plugin = nullptr;
  EditorView* view = nullptr;
  EditLog edits;
  Frame frame;
  double mClock = 10.0;
  std::string shotFolder;
};

}  // namespace qm::test
