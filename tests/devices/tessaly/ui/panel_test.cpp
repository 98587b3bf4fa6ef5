// The whole editor of the plug-in in a real window: 58 scripted controls brought up to date from
// the patch, the threshold drag of the linked sections, the plate and meters that take no
// gesture, the mode shown on the panel, and a freely turned attack that survives a reopening.
// Every look is painted, so that a script error while painting fails the test; with
// QM_TESSALY_SHOTS naming a folder, the pictures are saved there.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "devices/tessaly/plugin/tessaly.h"
#include "framework/host/editor_panel.h"
#include "framework/jsui/jsui_control.h"
#include "platform/graphics/png_writer.h"
#include "tests/framework/host/editor_test_host.h"

namespace qm::tessaly {
namespace {

using namespace vst3;

// The editor opened and closed as each test needs; only the brackets of a gesture are logged.
class TessalyPanel : public test::PanelHost<Tessaly> {
 protected:
  void SetUp() override {
    QM_REQUIRE_DISPLAY();
    edits.values = false;
    ASSERT_NO_FATAL_FAILURE(Start(700, 900, new Tessaly()));
    plugin->OnIdle();
  }
};

TEST_F(TessalyPanel, OpensUpToDateWithOneControlPerGroup) {
  EditorView* view = OpenView();
  IGraphics& g = *view->Graphics();
  EXPECT_EQ(560, g.Width());
  EXPECT_EQ(720, g.Height());
  const auto& groups = Editor().Groups().mJsuiByUi;
  ASSERT_EQ(58u, groups.size());
  for (const auto& group : groups) EXPECT_EQ(1u, group.size());
  EXPECT_EQ("10", Eval(9, "_v"));
  EXPECT_EQ("1", Eval(12, "_snap"));
  EXPECT_EQ("0", Eval(55, "_act"));
  EXPECT_EQ("L", Eval(1, "MARK"));
  EXPECT_EQ("R", Eval(2, "MARK"));
  EXPECT_EQ("1", Eval(52, "_v"));
  CloseView(view);
  view = OpenView();
  EXPECT_EQ(58u, Editor().Groups().mJsuiByUi.size());
  for (const auto& group : Editor().Groups().mJsuiByUi) EXPECT_EQ(1u, group.size());
  CloseView(view);
}

TEST_F(TessalyPanel, ADragOnTheThresholdMovesBothLinkedSections) {
  EditorView* view = OpenView();
  IGraphics& g = *view->Graphics();
  g.OnMouseDown(64, 216, {.L = true}, 1.0);
  for (int dy = 10; dy <= 50; dy += 10) g.OnMouseMove(64, 216 + dy, {.L = true}, 1.0 + dy * 0.01);
  g.OnMouseUp(64, 266, {});
  EXPECT_EQ(0.0, Value(kThresh));
  EXPECT_EQ(0.0, Value(kSectionParamCount + kThresh));
  EXPECT_EQ((std::vector<std::string>{"begin 0", "begin 21", "end 0", "end 21"}), edits.log);
  EXPECT_EQ("0", Eval(30, "_v"));

  // The plate and the meters take no gesture.
  edits.log.clear();
  for (const auto& [x, y] : {std::pair{280, 560}, std::pair{100, 100}, std::pair{420, 120}}) {
    g.OnMouseDown(float(x), float(y), {.L = true}, 3.0);
    g.OnMouseUp(float(x), float(y), {});
  }
  EXPECT_TRUE(edits.log.empty());
  CloseView(view);
}

TEST_F(TessalyPanel, TheModeShowsOnMetersAndBalanceAndAFreeAttackKeepsItsValue) {
  EditorView* view = OpenView();
  SetFromHost(kMode, 2);
  EXPECT_EQ("M", Eval(1, "MARK"));
  EXPECT_EQ("S", Eval(2, "MARK"));
  EXPECT_EQ("1", Eval(55, "_act"));
  EXPECT_EQ("true", Eval(53, "isOn()"));
  EXPECT_EQ(1.0, Value(kLink));  // the host's Mode leaves the link alone

  SetFromHost(kAtkMod, 1);
  SetFromHost(kAttack, 2.4);
  EXPECT_EQ("2.4", Eval(12, "_v"));
  CloseView(view);
  view = OpenView();
  EXPECT_EQ("2.4", Eval(12, "_v"));
  SetFromHost(kAtkMod, 0);
  EXPECT_EQ("2", Eval(12, "_v"));
  EXPECT_EQ(2.4, Value(kAttack));
  SetFromHost(kAtkMod, 1);
  EXPECT_EQ("2.4", Eval(12, "_v"));
  CloseView(view);
}

// Where a key's cap shows its state on the screen, clear of its label and its edge.
struct KeySpot {
  int x, y;
};
constexpr KeySpot kHqSpot{366, 21}, kListenSpot{38, 538}, kStereoSpot{264, 196}, kMidSideSpot{264, 238};
bool Amber(test::Rgba p) {
  return p.r > 150 && p.b < 90;
}
bool Grey(test::Rgba p) {
  return std::abs(int(p.r) - int(p.b)) < 30 && p.g < 150;
}
bool Teal(test::Rgba p) {
  return p.g > 150 && p.r < 120;
}
bool Violet(test::Rgba p) {
  return p.b > p.r + 40 && p.b > p.g + 60;
}

// The panel in each of its looks, for a person to judge: the defaults; mid/side with the balance
// knob active, unlinked sections and the saturation on; both meters under compression with the
// threshold knobs' value plates up; HQ, bypass and listen keys lit. The keys' caps on the screen
// show each look's state.
TEST_F(TessalyPanel, EveryLookPaints) {
  const char* dir = std::getenv("QM_TESSALY_SHOTS");
  const auto save = [&](test::TestWindow& w, const char* name) {
    if (dir) {
      EXPECT_TRUE(w.SavePng((std::string(dir) + "/" + name + ".png").c_str()));
    }
  };
  test::TestWindow window(560, 720, 1.0f);
  ASSERT_TRUE(window.Open());
  const auto start = std::chrono::steady_clock::now();
  Editor().LayoutGraphics(window.Graphics());
  window.Render();
  std::printf("first picture in %.0f ms\n",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  const auto shot = [&](const char* name) {
    for (int i = 0; i < 3; ++i) {
      plugin->OnIdle();
      window.Render();
    }
    save(window, name);
  };
  shot("defaults");
  EXPECT_TRUE(Amber(window.Pixel(kStereoSpot.x, kStereoSpot.y))) << "the stereo mode key is lit";
  EXPECT_TRUE(Grey(window.Pixel(kMidSideSpot.x, kMidSideSpot.y)));
  EXPECT_LT(window.Pixel(kHqSpot.x, kHqSpot.y).g, 60) << "HQ off: the dark plate";
  EXPECT_TRUE(Grey(window.Pixel(kListenSpot.x, kListenSpot.y)));
  SetFromHost(kMode, 2);
  SetFromHost(kLink, 0);
  SetFromHost(kSectionParamCount + kThresh, -12);
  SetFromHost(kSaturation, 1);
  SetFromHost(kBalance, 40);
  SetFromHost(kSectionParamCount + kRelease, 5);
  SetFromHost(kAtkMod, 1);
  SetFromHost(kAttack, 2.4);
  shot("mid_side");
  EXPECT_TRUE(Amber(window.Pixel(kMidSideSpot.x, kMidSideSpot.y))) << "the mid/side key is lit";
  EXPECT_TRUE(Grey(window.Pixel(kStereoSpot.x, kStereoSpot.y)));
  SetFromHost(kHq, 2);
  SetFromHost(kBypass, 1);
  SetFromHost(kScListen, 1);
  SetFromHost(kAdvanced, 0);
  SetFromHost(kSatPosition, 0);
  plugin->OnIdle();
  Control(1)->CallFunction("pos", "[-7.5]");
  Control(2)->CallFunction("pos", "[-16]");
  Control(9)->CallFunction("onclick", "[49, 41, 1, 0, 0, 0, 0, 0]");
  Control(9)->CallFunction("ondrag", "[49, 41, 0, 0, 0]");
  Control(30)->CallFunction("onclick", "[49, 41, 1, 0, 0, 0, 0, 0]");
  Control(30)->CallFunction("ondrag", "[49, 41, 0, 0, 0]");
  window.Render();
  save(window, "keys_and_meters");
  EXPECT_TRUE(Teal(window.Pixel(kHqSpot.x, kHqSpot.y))) << "HQ 4X fills its key";
  EXPECT_TRUE(Violet(window.Pixel(kListenSpot.x, kListenSpot.y))) << "listen lights in violet";
}

}  // namespace
}  // namespace qm::tessaly
