// The compressor's panel as its layout builds it, without a window: every control in creation
// order, held row by row against the panel's table (kind, rectangle, visible part, script and
// argument list, ui index, strip, skip areas, the plain controls' settings).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/corvin/plugin/corvin.h"
#include "framework/controls/draw_hook.h"
#include "framework/controls/fold_button.h"
#include "framework/controls/panel_box.h"
#include "framework/controls/strip_badge.h"
#include "framework/controls/text_box.h"
#include "framework/host/editor_panel.h"
#include "framework/jsui/jsui_control.h"
#include "platform/graphics/graphics.h"
#include "tests/framework/host/plugin_test_host.h"

namespace qm::corvin {
namespace {

// The kind of control a row expects; it picks the case of the test's switch, which decides the
// class the control must cast to and which fields of the row are read.
enum class Is { kBox, kScript, kText, kBadge, kFold, kHook };
// A script is known by a function of its own interface.
constexpr const char* kPlate = "typeof paint === 'function' && typeof onclick === 'undefined'";
// Each such expression runs inside the control's own script and must give "true".
constexpr const char* kField = "typeof gr === 'function'";
constexpr const char* kKnob = "typeof ondblclick === 'function'";
constexpr const char* kSwitch = "typeof ms === 'function'";

// One expected control. Table fills rows with designated initialisers, which C++ accepts only in
// declaration order, so moving a field here means reordering the rows that name it.
struct Row {
  Is is;
  IRECT bounds;
  IColor fill{};            // boxes
  bool snapped = true;      // boxes
  const char* script = "";  // scripts: how the script is known
  const char* args = "[]";
  // A script row must set this: the test asserts that it is at least 0 before using it as an
  // index.
  int ui = -1;
  IRECT visible{};  // empty: the bounds
  bool direct = false;
  bool ignoresMouse = false;
  // On a script row, -1 means that the script must not see a __STRIP global at all, which is
  // different from strip 0.
  int strip = -1;  // scripts with a strip, badges
  const char* snippet = "";
  std::vector<IRECT> skips;  // panel coordinates
};

constexpr IColor kStripFill{0.12f, 0.12f, 0.13f, 1.f};
// The argument lists are JavaScript array literals. The test evaluates them in the control's
// engine, so 52.0 here and 52 in the control come out as the same text.
constexpr const char* kBig = R"(["big", 52.0, 0, 10.5, 5])";
constexpr const char* kSmall = R"(["small", 11, 0, 100, 100])";
constexpr const char* kScrewHr = R"(["screw", 7, 4, 28, 16, 7])";
constexpr const char* kScrewSth = R"(["screw", 7, -10, 10, 0, 41])";
constexpr const char* kBat = R"(["bat", 36])";
constexpr const char* kSnippet = "_tab = __STRIP;";
// Skip areas are compared index by index, so their order counts as well as their values.
const std::vector<IRECT> kABC = {{866, 181, 928, 217}, {1316, 169, 1456, 209}, {1340, 209, 1456, 338}};
const std::vector<IRECT> kDEF = {{1290, 169, 1378, 338}, {1360, 281, 1392, 305}, {1360, 177, 1410, 193}};

// A box in the strip colour with pixel snapping left on. The black, unsnapped backdrop is
// therefore written out in full in Table.
Row Box(IRECT r) {
  return {.is = Is::kBox, .bounds = r, .fill = kStripFill};
}
Row Script(IRECT r, const char* script, const char* args, int ui) {
  return {.is = Is::kScript, .bounds = r, .script = script, .args = args, .ui = ui};
}
// Takes and returns the row by value, so it nests with Script and Skips. It sets the snippet
// together with the strip; a row that has one without the other must undo this afterwards.
Row Strip(Row row, int strip) {
  row.strip = strip;
  row.snippet = kSnippet;
  return row;
}
Row Skips(Row row, std::vector<IRECT> skips) {
  row.skips = std::move(skips);
  return row;
}

// Built once, on the first call, and returned by reference. A row's position is its meaning: row i
// is compared with control i, so a control added in the middle of the layout needs its row at the
// same place.
const std::vector<Row>& Table() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> t = {
        {.is = Is::kBox, .bounds = {0, 0, 1456, 338}, .fill = {0, 0, 0, 1}, .snapped = false},
        Box({0, 0, 1456, 169}),
        {.is = Is::kScript, .bounds = {0, 0, 1456, 169}, .script = kPlate, .ui = 0, .ignoresMouse = true},
        Script({48, 0, 760, 169}, kField, "[]", 1),
        Script({764, 30, 880, 146}, kKnob, kBig, 2),
        Script({914, 30, 1030, 146}, kKnob, kBig, 3),
        Script({1064, 30, 1180, 146}, kKnob, kBig, 4),
        Script({1198, 30, 1314, 146}, kKnob, kBig, 5),
        Strip(Script({885, 20, 909, 156}, kSwitch, kBat, 6), 0),
        Strip(Script({1035, 20, 1059, 156}, kSwitch, kBat, 7), 0),
        Strip(Script({1330, 26, 1364, 76}, kSwitch, R"(["rocker"])", 8), 0),
        // The stereo block serves both strips and keeps the tab it shows: strip 0, no snippet.
        [] {
          Row r = Strip(Script({1400, 33, 1450, 137}, kSwitch, R"(["ear"])", 9), 0);
          r.snippet = "";
          return r;
        }(),
        Script({1300, 88, 1344, 134}, kKnob, kSmall, 10),
        Script({1333, 92, 1369, 132}, kKnob, kScrewHr, 11),
        Script({1361, 92, 1397, 132}, kKnob, kScrewSth, 12),
        {.is = Is::kText, .bounds = {60, 104, 200, 115}},
        Box({0, 169, 1338, 338}),
        {.is = Is::kScript,
         .bounds = {0, 169, 1456, 338},
         .script = kPlate,
         .ui = 13,
         .visible = {0, 169, 1338, 338},
         .ignoresMouse = true,
         .skips = kABC},
        Skips(Script({48, 169, 760, 338}, kField, "[]", 14), kABC),
        Skips(Script({764, 199, 880, 315}, kKnob, kBig, 15), kABC),
        Skips(Script({914, 199, 1030, 315}, kKnob, kBig, 16), kABC),
        Skips(Script({1064, 199, 1180, 315}, kKnob, kBig, 17), kABC),
        Skips(Script({1198, 199, 1314, 315}, kKnob, kBig, 18), kABC),
        Skips(Strip(Script({885, 189, 909, 325}, kSwitch, kBat, 19), 1), kABC),
        Skips(Strip(Script({1035, 189, 1059, 325}, kSwitch, kBat, 20), 1), kABC),
        [] {
          // The knob's bounds run to 1344, but its visible part ends at 1338, where the box of the
          // right-hand block begins.
          Row r = Skips(Script({1300, 257, 1344, 303}, kKnob, kSmall, 23), kABC);
          r.visible = {1300, 257, 1338, 303};
          return r;
        }(),
        {.is = Is::kText, .bounds = {60, 273, 200, 284}},
        Box({1338, 169, 1456, 338}),
        {.is = Is::kScript,
         .bounds = {0, 169, 1456, 338},
         .script = kPlate,
         .ui = 0,
         .visible = {1338, 169, 1456, 338},
         .direct = true,
         .ignoresMouse = true,
         .skips = kDEF},
        {.is = Is::kBadge, .bounds = {95, 20, 121, 38}, .strip = 0},
        {.is = Is::kBadge, .bounds = {95, 189, 121, 207}, .strip = 1},
        {.is = Is::kFold, .bounds = {125, 20, 147, 38}},
        {.is = Is::kHook, .bounds = {0, 0, 1, 1}},
    };
    return t;
  }();
  return rows;
}

// Evaluates in the control's own heap, so the expression sees that script's globals and functions.
// The result comes back as text, which is why numbers and booleans are compared as strings.
std::string Eval(JsuiControl& c, const std::string& js) {
  std::string r;
  c.Heap().EvalToString(js, r);
  return r;
}

void ExpectColor(const IColor& want, const IColor& got) {
  EXPECT_FLOAT_EQ(want.r, got.r);
  EXPECT_FLOAT_EQ(want.g, got.g);
  EXPECT_FLOAT_EQ(want.b, got.b);
  EXPECT_FLOAT_EQ(want.a, got.a);
}

// Compares whole rectangles and prints both on a mismatch. The failure is not fatal, so the
// remaining checks of the row still run.
void ExpectRect(const IRECT& want, const IRECT& got, const char* what) {
  EXPECT_TRUE(want == got) << what << ": want " << want.L << ", " << want.T << ", " << want.R << ", "
                           << want.B << "; got " << got.L << ", " << got.T << ", " << got.R << ", " << got.B;
}

class CorvinLayout : public test::PluginInProcess<Corvin> {
 protected:
  // A fatal failure inside Start only returns from Start; the wrapper passes it on to SetUp, and
  // the test body is then skipped.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(new Corvin(kDescriptor, kParams, kDspParams))); }
  // The cast is unchecked and relies on this device's editor being a PanelEditor.
  PanelEditor& Editor() { return *static_cast<PanelEditor*>(plug->Editor()); }
};

TEST_F(CorvinLayout, EveryControlIsBuiltAsItsRowOfTheTable) {
  IGraphics g(1456, 338);
  Editor().LayoutGraphics(g);
  const std::vector<Row>& table = Table();
  // Fatal, because the loop below fetches a control for each row by index.
  ASSERT_EQ(static_cast<int>(table.size()), g.NControls());
  const auto& groups = Editor().Groups().mJsuiByUi;
  ASSERT_EQ(26u, groups.size());
  // For each ui index, how many of its controls have been met so far. Index 0 occurs twice: the
  // upper plate must be element 0 of its group and the directly drawn plate element 1.
  std::vector<size_t> inGroup(groups.size(), 0);

  for (size_t i = 0; i < table.size(); ++i) {
    const Row& row = table[i];
    IControl* made = g.GetControl(static_cast<int>(i));
    SCOPED_TRACE("row " + std::to_string(i + 1));
    switch (row.is) {
      case Is::kBox: {
        auto* box = dynamic_cast<PanelBox*>(made);
        // The assertions on casts leave the whole test, so a control of the wrong kind is never
        // dereferenced and later rows are not examined.
        ASSERT_NE(box, nullptr);
        ExpectRect(row.bounds, box->GetRECT(), "bounds");
        ExpectColor(row.fill, box->mFill);
        ExpectColor({0, 0, 0, 1}, box->mOutline);
        EXPECT_EQ(0.f, box->mCornerRadius);
        EXPECT_EQ(0.f, box->mOutlineWidth);
        EXPECT_EQ(row.snapped, box->mPixelSnap);
        break;
      }
      case Is::kScript: {
        auto* c = dynamic_cast<JsuiControl*>(made);
        ASSERT_NE(c, nullptr);
        ExpectRect(row.bounds, c->FullRect(), "bounds");
        // FullRect is the area the script is laid out in, GetRECT the part that shows. For ui 13
        // the first runs to 1456 and the second stops at 1338.
        ExpectRect(row.visible.Empty() ? row.bounds : row.visible, c->GetRECT(), "visible");
        EXPECT_EQ("true", Eval(*c, row.script));
        // The script's arguments start with the name 'jsui', so it is put in front of the row's
        // list. Both sides pass through JSON.stringify in the same engine, which evens out number
        // formatting.
        EXPECT_EQ(Eval(*c, std::string("JSON.stringify(['jsui'].concat(") + row.args + "))"),
                  Eval(*c, "JSON.stringify(jsarguments)"));
        ASSERT_GE(row.ui, 0);
        const auto& group = groups[static_cast<size_t>(row.ui)];
        ASSERT_LT(inGroup[static_cast<size_t>(row.ui)], group.size());
        // The increment moves on to the group's next control, so this checks the order within a
        // group as well as membership.
        EXPECT_EQ(c, group[inGroup[static_cast<size_t>(row.ui)]++]) << "ui " << row.ui;
        EXPECT_EQ(row.direct, c->mDrawDirect);
        EXPECT_EQ(row.ignoresMouse, c->GetIgnoreMouse());
        // typeof is used because reading an undeclared global directly would throw.
        EXPECT_EQ(row.strip < 0 ? "undefined" : std::to_string(row.strip),
                  Eval(*c, "typeof __STRIP === 'undefined' ? 'undefined' : String(__STRIP)"));
        EXPECT_EQ(row.snippet, c->mPendingScript);
        ASSERT_EQ(row.skips.size(), c->mSkipRects.size());
        const IRECT& full = c->FullRect();
        for (size_t k = 0; k < row.skips.size(); ++k) {
          // The row's areas are in panel coordinates, the control's are relative to its full
          // rectangle. For ui 15 at (764, 199), the area {866, 181, 928, 217} becomes {102, -18,
          // 164, 18}; a negative edge lies outside the control and is kept unclipped.
          const IRECT& s = row.skips[k];
          ExpectRect({s.L - full.L, s.T - full.T, s.R - full.L, s.B - full.T}, c->mSkipRects[k], "skip");
        }
        EXPECT_EQ("", c->LastError());
        break;
      }
      case Is::kText: {
        auto* text = dynamic_cast<TextBox*>(made);
        ASSERT_NE(text, nullptr);
        ExpectRect(row.bounds, text->GetRECT(), "bounds");
        // Text, size, colour and alignment are fixed here and not in the row, since both text rows
        // share them.
        EXPECT_EQ("QUILLMERE", text->mText);
        EXPECT_EQ(7.5f, text->mSize);
        ExpectColor({0.79f, 0.64f, 0.41f, 0.9f}, text->mColor);
        EXPECT_TRUE(text->mBold);
        EXPECT_EQ(1, text->mAlign);
        break;
      }
      case Is::kBadge: {
        auto* badge = dynamic_cast<StripBadge*>(made);
        ASSERT_NE(badge, nullptr);
        ExpectRect(row.bounds, badge->GetRECT(), "bounds");
        EXPECT_EQ(row.strip, badge->mStrip);
        break;
      }
      case Is::kFold:
        ASSERT_NE(dynamic_cast<FoldButton*>(made), nullptr);
        ExpectRect(row.bounds, made->GetRECT(), "bounds");
        // The window must point to this very button, not merely to one of the same class.
        EXPECT_EQ(made, Editor().Window().mFoldButton);
        break;
      case Is::kHook:
        ASSERT_NE(dynamic_cast<DrawHook*>(made), nullptr);
        ExpectRect(row.bounds, made->GetRECT(), "bounds");
        EXPECT_TRUE(made->GetIgnoreMouse());
        break;
    }
  }
  // Groups 21, 22, 24 and 25 have no control; every other group holds exactly its rows.
  for (size_t ui = 0; ui < groups.size(); ++ui) EXPECT_EQ(inGroup[ui], groups[ui].size()) << "ui " << ui;
}

}  // namespace
}  // namespace qm::corvin
