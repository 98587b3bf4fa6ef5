// The panel as its layout builds it, without a window: the background boxes and the 58 scripted
// controls in creation order, held row by row against the panel's table (rectangle, script,
// argument list, ui index, mouse).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "devices/tessaly/plugin/tessaly.h"
#include "framework/controls/panel_box.h"
#include "framework/host/editor_panel.h"
#include "framework/jsui/jsui_control.h"
#include "platform/graphics/graphics.h"
#include "tests/framework/host/plugin_test_host.h"

namespace qm::tessaly {
namespace {

// A script is known by a function of its own interface.
constexpr const char* kPlate =
    "typeof paint === 'function' && typeof onclick === 'undefined' && typeof pos === 'undefined'";
// The plate's test above also demands that `pos` is undefined, so no control can pass as both
// plate and meter.
constexpr const char* kMeter = "typeof pos === 'function'";
constexpr const char* kKnob = "typeof snap === 'function'";
constexpr const char* kKey = "typeof onidle === 'function'";

// What the layout must produce for one control. `script` is not a source text but a JavaScript
// condition that must evaluate to true inside the control.
struct Row {
  int ui;
  const char* script;
  IRECT rect;
  // JavaScript array text that is evaluated before it is compared, so spacing and spellings such
  // as `0.0` for `0` make no difference.
  std::string args;
};

// Seventeen significant digits bring a double back exactly when the text is parsed; fewer could
// make a computed scale point differ from the control's. The longest result is 24 characters, so
// 32 bytes suffice.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// A frequency knob: 25 unlabelled points from min to max on a logarithmic scale.
std::string Frequency(double min, double max, double initial) {
  // Three separate strings, because the argument list wants all labels first, then all values,
  // then all angles, in equal number. Each item brings its own leading comma, so the pieces can be
  // joined as they are.
  std::string labels, values, angles;
  for (int k = 0; k <= 24; ++k) {
    labels += ", \"_\"";
    // Equal ratios between neighbours, rounded to four decimals. From 10 to 500 the middle point,
    // k = 12, is 10 x sqrt(50) = 70.7107, while k = 0 and k = 24 give the two ends.
    values += ", " + Number(std::round(min * std::pow(max / min, k / 24.0) * 1e4) / 1e4);
    // Runs from -135 at k = 0 through 0 at k = 12 to 135 at k = 24.
    angles += ", " + Number(-135 + 11.25 * k);
  }
  return "[\"advv\", 13, \"cont\", " + Number(initial) + ", \"hz\", 25" + labels + values + angles + "]";
}

// Row order is part of the expectation: each row's position must equal its ui. Nine rows for the
// head (0 to 8), 21 for section a (9 to 29), 21 for section b (30 to 50) and seven for the centre
// (51 to 57) make 58.
std::vector<Row> Table() {
  const std::string mini = R"(["mini", 9, "cont", 0.0, "db", 3, "_", "_", "_", -20, 0, 20, -135, 0, 135])";
  const std::string teal = R"(["teal", "toggle", 0, "_"])";
  // Threshold and make-up share this scale and differ only in the initial value, passed as text so
  // that it can be spliced in directly.
  const auto threshold = [](const char* initial) {
    return std::string(R"(["big", 21, "cont", )") + initial +
           R"(, "db", 5, "_-20", "_", "_0", "_", "_+20", -20, -10, 0, 10, 20, -135.0, -67.5, 0.0, 67.5, 135.0])";
  };
  const auto satKnob = [](const char* initial) {
    return std::string(R"(["advv", 13, "cont", )") + initial + R"(, "pct", 2, "_", "_", 0, 100, -135, 135])";
  };
  std::vector<Row> rows = {
      {0, kPlate, {0, 0, 560, 720}, "[]"},
      {1, kMeter, {20, 52, 230, 164}, R"(["L"])"},
      {2, kMeter, {330, 52, 540, 164}, R"(["R"])"},
      {3, kKnob, {235, 6, 265, 36}, mini},
      {4, kKey, {274, 15, 286, 27}, teal},
      {5, kKnob, {295, 6, 325, 36}, mini},
      {6, kKey, {361, 13, 411, 29}, R"(["flat", "cycle", 3, "HQ OFF|HQ 2X|HQ 4X"])"},
      {7, kKey, {423, 13, 469, 29}, R"(["flat", "toggle", 0, "BYPASS"])"},
      {8, kKey, {493, 13, 539, 29}, R"(["amber", "toggle", 0, "ADV"])"},
  };
  // Kept apart from `rows` so that it can be appended once as it stands and once shifted.
  const std::vector<Row> sectionA = {
      {9, kKnob, {15, 175, 113, 257}, threshold("10.0")},
      {10, kKnob, {133, 175, 231, 257}, threshold("0.0")},
      {11, kKey, {116, 207, 130, 221}, teal},
      {12,
       kKnob,
       {15, 263, 113, 345},
       R"(["big", 21, "step", 3.0, "none", 6, "_.1", "_.3", "_1", "_3", "_10", "_30", -125.0, -75.0, -25.0, 25.0, 75.0, 125.0])"},
      {13,
       kKnob,
       {133, 263, 231, 345},
       R"(["big", 21, "step", 1.0, "none", 6, "_.1", "_.2", "_.4", "_.8", "_1.6", "_AUTO", -125.0, -75.0, -25.0, 25.0, 75.0, 125.0])"},
      {14, kKey, {101.5f, 329.5f, 114.5f, 342.5f}, teal},
      {15, kKey, {219.5f, 329.5f, 232.5f, 342.5f}, teal},
      {16,
       kKnob,
       {15, 351, 113, 433},
       R"(["big", 21, "step", 3, "none", 7, "_1.5", "_2", "_3", "_4", "_5", "_10", "_20", -135.0, -90.0, -45.0, 0.0, 45.0, 90.0, 135.0])"},
      {17,
       kKnob,
       {133, 351, 231, 433},
       R"(["big", 21, "cont", 100.0, "pct", 2, "_DRY", "_WET", 0, 100, -135, 135])"},
      {18, kKey, {105, 421, 145, 443}, R"(["amber", "toggle", 0, "IN"])"},
      {19, kKnob, {65, 515, 107, 565}, Frequency(10, 500, 10.0)},
      {20, kKnob, {105, 515, 147, 565}, Frequency(150, 5000, 2500.0)},
      {21,
       kKnob,
       {145, 515, 187, 565},
       R"(["advv", 13, "cont", 0.0, "db", 3, "_", "_", "_", -12, 0, 12, -135, 0, 135])"},
      {22, kKnob, {185, 515, 227, 565}, Frequency(1000, 20000, 20000.0)},
      {23, kKey, {30, 526, 46, 542}, R"(["tealv", "toggle", 0, "_"])"},
      {24, kKnob, {65, 639, 107, 689}, satKnob("100.0")},
      {25, kKnob, {105, 639, 147, 689}, satKnob("50.0")},
      {26, kKnob, {145, 639, 187, 689}, satKnob("0.0")},
      {27,
       kKnob,
       {185, 639, 227, 689},
       R"(["advv", 13, "cont", 0.0, "tone", 3, "_", "_", "_", -10, 0, 10, -135, 0, 135])"},
      {28, kKey, {20, 642, 56, 658}, R"(["flatv", "cycle", 2, "OFF|ON"])"},
      {29, kKey, {20, 666, 56, 682}, R"(["flatv", "cycle", 2, "PRE|POST"])"},
  };
  rows.insert(rows.end(), sectionA.begin(), sectionA.end());
  // Section b: the same controls 310 pixels to the right, at ui + 21.
  for (Row r : sectionA) {
    // `r` is a copy, so section a stays untouched. The first threshold, ui 9 spanning x 15 to 113,
    // becomes ui 30 spanning 325 to 423; top and bottom stay the same. The half-pixel edges
    // survive the shift exactly, for instance 101.5 to 411.5.
    r.ui += 21;
    r.rect.L += 310;
    r.rect.R += 310;
    rows.push_back(r);
  }
  const std::vector<Row> centre = {
      {51, kKey, {260, 137, 300, 159}, R"(["amber", "radio", 0, "MN"])"},
      {52, kKey, {260, 179, 300, 201}, R"(["amber", "radio", 1, "ST"])"},
      {53, kKey, {260, 221, 300, 243}, R"(["amber", "radio", 2, "MS"])"},
      {54, kKey, {272, 292, 288, 308}, teal},
      {55,
       kKnob,
       {255, 342, 305, 398},
       R"(["adv", 15, "cont", 0.0, "bal", 3, "_M", "_", "_S", -100, 0, 100, -135, 0, 135])"},
      {56,
       kKnob,
       {255, 422, 305, 478},
       R"(["adv", 15, "cont", 100.0, "pct", 3, "_0", "_100", "_150", 0, 100, 150, -135, 45, 135])"},
      {57,
       kKnob,
       {255, 594, 305, 650},
       R"(["adv", 15, "cont", 0.0, "db", 3, "_-12", "_0", "_+12", -12, 0, 12, -135, 0, 135])"},
  };
  rows.insert(rows.end(), centre.begin(), centre.end());
  return rows;
}

// Evaluates in the control's own heap, so the answer reflects the script and the arguments that
// this very control was given.
std::string Eval(JsuiControl& c, const std::string& js) {
  std::string r;
  c.Heap().EvalToString(js, r);
  return r;
}

// A fatal check here leaves only this helper, not the calling test, which goes on to the controls.
// The cast yields null for a missing control as well as for one of another type.
void ExpectBox(IControl* made, const IColor& fill) {
  auto* box = dynamic_cast<PanelBox*>(made);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->GetRECT() == (IRECT{0, 0, 560, 720}));
  EXPECT_FLOAT_EQ(fill.r, box->mFill.r);
  EXPECT_FLOAT_EQ(fill.g, box->mFill.g);
  EXPECT_FLOAT_EQ(fill.b, box->mFill.b);
  EXPECT_FLOAT_EQ(fill.a, box->mFill.a);
  EXPECT_EQ(0.f, box->mCornerRadius);
  EXPECT_EQ(0.f, box->mOutlineWidth);
  EXPECT_FALSE(box->mPixelSnap);
}

class TessalyLayout : public test::PluginInProcess<Tessaly> {
 protected:
  // A fatal failure inside Start would by itself only return from Start. The wrapper ends SetUp
  // too, and GoogleTest then skips the test body, which would otherwise use a plug-in that hadn't
  // started.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(new Tessaly())); }
  // The cast is unchecked and relies on the plug-in's editor being a PanelEditor.
  PanelEditor& Editor() { return *static_cast<PanelEditor*>(plug->Editor()); }
};

TEST_F(TessalyLayout, EveryControlIsBuiltAsItsRowOfTheTable) {
  IGraphics g(560, 720);
  Editor().LayoutGraphics(g);
  const std::vector<Row> table = Table();
  ASSERT_EQ(58u, table.size());
  // The two background boxes come first, so the control for row i sits at index 2 + i.
  ASSERT_EQ(2 + 58, g.NControls());
  ExpectBox(g.GetControl(0), {0, 0, 0, 1});
  ExpectBox(g.GetControl(1), {0.12f, 0.12f, 0.13f, 1.f});
  const auto& groups = Editor().Groups().mJsuiByUi;
  ASSERT_EQ(58u, groups.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const Row& row = table[i];
    SCOPED_TRACE("ui " + std::to_string(row.ui));
    // The loop uses i as table position, control offset and group index alike, which holds only
    // while the table is in ui order. A row out of place stops the test here instead of causing
    // misleading mismatches below.
    ASSERT_EQ(static_cast<int>(i), row.ui);
    auto* c = dynamic_cast<JsuiControl*>(g.GetControl(2 + static_cast<int>(i)));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->FullRect() == row.rect);
    EXPECT_TRUE(c->GetRECT() == row.rect);
    EXPECT_EQ("true", Eval(*c, row.script));
    // Both sides pass through the control's own JSON.stringify, which settles number spelling:
    // `-135.0` and `-135` come out the same. The control's list starts with the name `jsui`, so
    // that is put in front of the row's arguments.
    EXPECT_EQ(Eval(*c, "JSON.stringify(['jsui'].concat(" + row.args + "))"),
              Eval(*c, "JSON.stringify(jsarguments)"));
    // Fatal, because the next check reads the first element.
    ASSERT_EQ(1u, groups[i].size());
    EXPECT_EQ(c, groups[i][0]);
    // Only the plate and the two meters, ui 0 to 2, ignore the mouse; every knob and key must
    // accept it.
    EXPECT_EQ(row.ui <= 2, c->GetIgnoreMouse());
    EXPECT_FALSE(c->mDrawDirect);
    EXPECT_TRUE(c->mSkipRects.empty());
    EXPECT_EQ("", c->LastError());
  }
}

}  // namespace
}  // namespace qm::tessaly
