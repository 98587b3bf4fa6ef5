#include <cmath>
#include <string>

#include "embedded/panel_fixtures.h"
#include "platform/graphics/graphics.h"
#include "tests/framework/jsui/jsui_fixture.h"

namespace qm::test {
namespace {

const std::string kKnob(embedded::panel_fixtures::knob_js);

class PanelHelpers : public JsuiTest {
 protected:
  // The knob sends what the shared drag gives; outlet values are collected.
  JsuiControl& Knob() {
    if (!mKnob) {
      mKnob = std::make_unique<JsuiControl>(IRECT(0, 0, 120, 120), kKnob.c_str(), "[]");
      mKnob->SetOutletFunc([this](const char* t) { sent.emplace_back(t); });
      EXPECT_EQ(mKnob->LastError(), "");
    }
    return *mKnob;
  }
  std::unique_ptr<JsuiControl> mKnob;
  std::vector<std::string> sent;
};

TEST_F(PanelHelpers, DragFollowsTheDistanceFromTheClickPoint) {
  JsuiControl& k = Knob();
  k.OnMouseDown(60, 100, {.L = true});
  k.OnMouseDrag(60, 48, 0, -52, {.L = true});  // 52 px up of 200 for the range of 10
  k.OnMouseDrag(60, 48, 0, 0, {.L = true, .S = true});  // fine: the whole distance rescaled
  k.OnMouseUp(60, 48, {});
  EXPECT_EQ(sent, (std::vector<std::string>{"[7.6]", "[5.433333333333334]"}));
}

TEST_F(PanelHelpers, AResetGoesOnFromTheDefaultAndThePointer) {
  JsuiControl& k = Knob();
  Eval(k, "msg_float(9)");
  // Alt-click resets; one pixel of movement before the release stays near the default instead
  // of jumping back to 9.
  k.OnMouseDown(60, 100, {.L = true, .A = true});
  k.OnMouseDrag(60, 99, 0, -1, {.L = true, .A = true});
  k.OnMouseUp(60, 99, {});
  EXPECT_EQ(sent, (std::vector<std::string>{"[5]", "[5.05]"}));
  // A double click does the same.
  sent.clear();
  Eval(k, "msg_float(2)");
  k.OnMouseDown(60, 50, {.L = true});
  k.OnMouseUp(60, 50, {});
  k.OnMouseDblClick(60, 50, {.L = true});
  k.OnMouseDrag(60, 51, 0, 1, {.L = true});
  EXPECT_EQ(sent, (std::vector<std::string>{"[5]", "[4.95]"}));
}

TEST_F(PanelHelpers, ThePlateHidesAfterTheLastTouch) {
  JsuiControl& k = Knob();
  Eval(k, "var T = 1000; __now = function () { return T; };");
  k.OnMouseDown(60, 60, {.L = true});
  k.OnMouseUp(60, 60, {});
  EXPECT_EQ(Eval(k, "_plate.shown"), "1");
  Eval(k, "T = 1899");
  k.Tick();
  EXPECT_EQ(Eval(k, "_plate.shown"), "1");
  Eval(k, "T = 1900");
  k.Tick();
  EXPECT_EQ(Eval(k, "_plate.shown"), "0");
  EXPECT_TRUE(k.mDirty);
}

TEST_F(PanelHelpers, HashIsTheFixedScatter) {
  JsuiControl& k = Knob();
  const double q = std::sin(78.233) * 43758.5453;
  EXPECT_NEAR(std::stod(Eval(k, "hash(0)")), q - std::floor(q), 1e-12);
  EXPECT_EQ(Eval(k, "hash(17) === hash(17)"), "true");
}

TEST_F(PanelHelpers, TrackedTextSpacesAndAnchorsTheLine) {
  QM_REQUIRE_DISPLAY();
  TestWindow w(200, 40);
  ASSERT_TRUE(w.Open());
  auto* c = static_cast<JsuiControl*>(w.Graphics().AttachControl(new JsuiControl(
      {0, 0, 200, 40},
      (kKnob + "; var out; function paint() { mgraphics.set_font_size(20);"
               " var plain = mgraphics.text_measure('A')[0] + mgraphics.text_measure('V')[0];"
               " out = [plain, trackedText('AV', 100, 30, 4, 0.5)]; }")
          .c_str(),
      "[]")));
  w.Render();
  const double plain = std::stod(Eval(*c, "out[0]"));
  EXPECT_NEAR(std::stod(Eval(*c, "out[1][1]")), plain + 4, 1e-9);
  EXPECT_NEAR(std::stod(Eval(*c, "out[1][0]")), 100 - (plain + 4) / 2, 1e-9);
}

TEST_F(PanelHelpers, TheTestPanelDraws) {
  QM_REQUIRE_DISPLAY();
  TestWindow w(240, 140, 2.f);
  ASSERT_TRUE(w.Open());
  auto* k = static_cast<JsuiControl*>(w.Graphics().AttachControl(new JsuiControl({0, 0, 240, 140}, kKnob.c_str(), "[]")));
  k->OnMouseDown(120, 80, {.L = true});
  k->OnMouseDrag(120, 60, 0, -20, {.L = true});
  w.Render();
  EXPECT_EQ(k->LastError(), "");
  // The plate is dark grey, the knob's pointer light, the value plate's edge amber.
  const Rgba plate = w.Pixel(2 * 60, 2 * 130);
  EXPECT_NEAR(plate.r, 41, 12);
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR")) w.SavePng((std::string(dir) + "/test_panel.png").c_str());
}

}  // namespace
}  // namespace qm::test
