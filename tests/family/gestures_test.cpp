// Every device's panel in a real editor window, under random mouse gestures: clicks, double
// clicks, right clicks and drags in every direction, with and without modifier keys, some of them
// leaving the panel. No script may raise an error, while handling a gesture or while painting,
// and every edit a gesture begins is ended when the button comes up. The panel lives in this
// process, since its scripts' errors cannot be seen through a module's boundary.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "framework/script/script_heap.h"
#include "platform/graphics/editor_view.h"
#include "tests/family/family.h"
#include "tests/family/panels.h"
#include "tests/platform/graphics/test_display.h"

namespace qm::family {
namespace {

using namespace vst3;

// Counts the edits that are open, by parameter, and notes any end without its begin.
struct EditBalance final : IComponentHandler {
  tresult queryInterface(const TUID, void** obj) override { return *obj = nullptr, kNoInterface; }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult beginEdit(ParamID id) override {
    ++open[id];
    ++begins;
    return kResultOk;
  }
  tresult performEdit(ParamID, ParamValue) override { return kResultOk; }
  tresult endEdit(ParamID id) override {
    if (--open[id] < 0) unmatched += "end " + std::to_string(id) + " without a begin; ";
    return kResultOk;
  }
  tresult restartComponent(int32) override { return kResultOk; }
  std::string StillOpen() const {
    std::string list;
    for (const auto& [id, count] : open)
      if (count > 0) list += std::to_string(id) + " ";
    return list;
  }
  std::map<ParamID, int> open;
  std::string unmatched;
  int begins = 0;
};

struct Frame final : IPlugFrame {
  tresult queryInterface(const TUID, void** obj) override { return *obj = nullptr, kNoInterface; }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult resizeView(IPlugView* view, ViewRect* r) override { return view->onSize(r); }
};

class FamilyGestures : public ::testing::TestWithParam<Panel> {};

TEST_P(FamilyGestures, RandomGesturesRaiseNoScriptErrorAndLeaveNoEditOpen) {
  QM_REQUIRE_DISPLAY();
  const char* const name = GetParam().name;
  static std::string device;
  device = name;
  ScriptHeap::SetErrorObserver([](std::string_view label, std::string_view e) {
    ADD_FAILURE() << device << ": script error in " << label << ": " << e;
  });
  DevicePlugin* plugin = GetParam().make();
  ASSERT_TRUE(plugin->Started()) << name;
  EditBalance edits;
  Frame frame;
  plugin->setComponentHandler(&edits);
  auto* view = static_cast<EditorView*>(plugin->createView("editor"));
  ASSERT_TRUE(view) << name << ": no editor";
  ViewRect size{};
  view->getSize(&size);
  test::ParentWindow parent(size.Width(), size.Height());
  view->setFrame(&frame);
  ASSERT_EQ(kResultOk, view->attached(parent.Handle(), test::ParentWindow::PlatformType())) << name;
  IGraphics& g = *view->Graphics();
  const float w = static_cast<float>(g.Width()), h = static_cast<float>(g.Height());

  Random random(std::hash<std::string>{}(name));
  double clock = 10.0;
  for (int gesture = 0; gesture < 300; ++gesture) {
    const float x = static_cast<float>(random.Unit()) * w, y = static_cast<float>(random.Unit()) * h;
    IMouseMod mod{.L = true};
    mod.S = random.Below(6) == 0, mod.C = random.Below(8) == 0, mod.A = random.Below(10) == 0;
    const int kind = random.Below(5);
    if (kind == 3) mod = {.R = true};
    // Taps one after another land within the double-click time now and then.
    clock += kind == 1 ? 0.1 : 1.0;
    g.OnMouseDown(x, y, mod, clock);
    float ex = x, ey = y;
    if (kind >= 2) {
      // A drag, sometimes well past the panel's edges.
      const float dx = static_cast<float>(random.Unit() - 0.5) * w * (kind == 4 ? 2.f : 0.3f);
      const float dy = static_cast<float>(random.Unit() - 0.5) * h * (kind == 4 ? 2.f : 0.3f);
      for (int step = 1; step <= 10; ++step) {
        ex = x + dx * static_cast<float>(step) / 10.f, ey = y + dy * static_cast<float>(step) / 10.f;
        g.OnMouseMove(ex, ey, mod, clock += 0.015);
      }
    }
    g.OnMouseUp(ex, ey, {});
    if (kind == 4) g.OnMouseLeave();
    plugin->OnIdle();
    EXPECT_EQ("", edits.StillOpen()) << name << ": gesture " << gesture << " (kind " << kind << " at " << x
                                     << ", " << y << ") leaves edits open";
    if (gesture % 50 == 0) view->Window()->WithContext([&] { g.DrawFrame(); });
  }
  EXPECT_EQ("", edits.unmatched) << name;
  EXPECT_GT(edits.begins, 0) << name << ": no gesture edited anything";
  for (int i = 0; i < plugin->NParams(); ++i) {
    const double v = plugin->GetParam(i)->GetNormalized();
    EXPECT_TRUE(v >= 0.0 && v <= 1.0) << name << ": parameter " << i << " at " << v;
  }

  view->removed();
  view->release();
  ScriptHeap::SetErrorObserver(nullptr);
  plugin->release();
}

INSTANTIATE_TEST_SUITE_P(Devices, FamilyGestures, ::testing::ValuesIn(kPanels), PanelName);

}  // namespace
}  // namespace qm::family
