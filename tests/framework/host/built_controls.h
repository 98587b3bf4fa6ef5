#pragma once
// Holds an editor's built controls, in attachment order, against a table of the rows a layout must
// build: every rectangle, colour and text of the plain controls, and of each scripted control
// its script, argument list, ui group, visible rectangle, strip snippet, mouse, small-fills
// flag and skip rectangles. The first row that differs fails with its number and what differs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/draw_hook.h"
#include "framework/controls/fold_button.h"
#include "framework/controls/panel_box.h"
#include "framework/controls/strip_badge.h"
#include "framework/controls/text_box.h"
#include "framework/host/editor_panel.h"
#include "framework/jsui/jsui_control.h"
#include "platform/graphics/graphics.h"

namespace qm::test {

struct BuiltControlRow {
  enum Kind { kBox, kScript, kText, kBadge, kFold, kHook };
  Kind kind;
  IRECT bounds;
  // A scripted control: a global that only its script defines, the argument list as the layout
  // gives it, its ui group, its visible rectangle (empty: the bounds), its strip snippet ("" for
  // none), whether it ignores the mouse, and its skip rectangles in editor coordinates.
  const char* script = "";
  const char* args = "[]";
  int ui = -1;
  IRECT visible{};
  const char* snippet = "";
  bool ignoresMouse = false;
  bool keepSmallFills = true;
  std::vector<IRECT> skips;
  // A box: fill, corner radius, outline width and colour (unread without an outline), pixel snap.
  IColor fill{};
  float radius = 0, outlineWidth = 0;
  IColor outline{0, 0, 0, 1};
  bool snap = true;
  // A text: its words, size, colour, weight and alignment (0 left, 1 centre, 2 right).
  const char* text = "";
  float size = 0;
  IColor colour{};
  bool bold = false;
  int align = 0;
  // A strip badge: its strip.
  int strip = 0;
};

inline std::string RectText(const IRECT& r) {
  return std::to_string(r.L) + ", " + std::to_string(r.T) + ", " + std::to_string(r.R) + ", " + std::to_string(r.B);
}
inline bool SameRect(const IRECT& a, const IRECT& b) { return a.L == b.L && a.T == b.T && a.R == b.R && a.B == b.B; }
inline bool SameColour(const IColor& a, const IColor& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

inline int UiGroupOf(PanelEditor& editor, const JsuiControl* c) {
  const auto& groups = editor.Groups().mJsuiByUi;
  for (size_t ui = 0; ui < groups.size(); ++ui)
    for (const JsuiControl* member : groups[ui])
      if (member == c) return static_cast<int>(ui);
  return -1;
}

inline std::string EvalInHeap(JsuiControl& c, const std::string& js) {
  std::string r;
  c.Heap().EvalToString(js, r);
  return r;
}

// Checks the controls of `g` from index `first` on against `rows`, one control per row.
inline void ExpectBuiltControls(IGraphics& g, PanelEditor& editor, int first, const std::vector<BuiltControlRow>& rows) {
  ASSERT_GE(g.NControls(), first + static_cast<int>(rows.size())) << "fewer controls than rows";
  for (size_t i = 0; i < rows.size(); ++i) {
    const BuiltControlRow& row = rows[i];
    IControl* control = g.GetControl(first + static_cast<int>(i));
    SCOPED_TRACE("row " + std::to_string(i + 1) + " at " + RectText(row.bounds));
    switch (row.kind) {
      case BuiltControlRow::kScript: {
        auto* c = dynamic_cast<JsuiControl*>(control);
        ASSERT_NE(nullptr, c) << "not a scripted control";
        EXPECT_TRUE(SameRect(row.bounds, c->FullRect())) << RectText(c->FullRect());
        const IRECT visible = row.visible.W() > 0 ? row.visible : row.bounds;
        EXPECT_TRUE(SameRect(visible, c->GetRECT())) << "visible " << RectText(c->GetRECT());
        EXPECT_EQ("function", EvalInHeap(*c, std::string("typeof ") + row.script)) << "script " << row.script;
        EXPECT_EQ(EvalInHeap(*c, std::string("JSON.stringify(") + row.args + ")"),
                  EvalInHeap(*c, "JSON.stringify(jsarguments.slice(1))"));
        EXPECT_EQ(row.ui, UiGroupOf(editor, c));
        EXPECT_EQ(row.snippet, c->mPendingScript);
        EXPECT_EQ(row.ignoresMouse, c->GetIgnoreMouse());
        EXPECT_EQ(row.keepSmallFills, c->mKeepSmallFills);
        EXPECT_FALSE(c->mDrawDirect);
        ASSERT_EQ(row.skips.size(), c->mSkipRects.size());
        for (size_t k = 0; k < row.skips.size(); ++k) {
          const IRECT& s = row.skips[k];
          const IRECT local{s.L - row.bounds.L, s.T - row.bounds.T, s.R - row.bounds.L, s.B - row.bounds.T};
          EXPECT_TRUE(SameRect(local, c->mSkipRects[k])) << "skip " << k << ": " << RectText(c->mSkipRects[k]);
        }
        EXPECT_EQ("", c->LastError());
        break;
      }
      case BuiltControlRow::kBox: {
        auto* b = dynamic_cast<PanelBox*>(control);
        ASSERT_NE(nullptr, b) << "not a box";
        EXPECT_TRUE(SameRect(row.bounds, b->GetRECT())) << RectText(b->GetRECT());
        EXPECT_TRUE(SameColour(row.fill, b->mFill));
        EXPECT_EQ(row.radius, b->mCornerRadius);
        EXPECT_EQ(row.outlineWidth, b->mOutlineWidth);
        if (row.outlineWidth > 0) {
          EXPECT_TRUE(SameColour(row.outline, b->mOutline));
        }
        EXPECT_EQ(row.snap, b->mPixelSnap);
        break;
      }
      case BuiltControlRow::kText: {
        auto* t = dynamic_cast<TextBox*>(control);
        ASSERT_NE(nullptr, t) << "not a text";
        EXPECT_TRUE(SameRect(row.bounds, t->GetRECT())) << RectText(t->GetRECT());
        EXPECT_EQ(row.text, t->mText);
        EXPECT_EQ(row.size, t->mSize);
        EXPECT_TRUE(SameColour(row.colour, t->mColor));
        EXPECT_EQ(row.bold, t->mBold);
        EXPECT_EQ(row.align, t->mAlign);
        break;
      }
      case BuiltControlRow::kBadge: {
        auto* s = dynamic_cast<StripBadge*>(control);
        ASSERT_NE(nullptr, s) << "not a strip badge";
        EXPECT_TRUE(SameRect(row.bounds, s->GetRECT())) << RectText(s->GetRECT());
        EXPECT_EQ(row.strip, s->mStrip);
        break;
      }
      case BuiltControlRow::kFold:
        ASSERT_NE(nullptr, dynamic_cast<FoldButton*>(control)) << "not the fold button";
        EXPECT_TRUE(SameRect(row.bounds, control->GetRECT())) << RectText(control->GetRECT());
        break;
      case BuiltControlRow::kHook:
        ASSERT_NE(nullptr, dynamic_cast<DrawHook*>(control)) << "not the draw hook";
        EXPECT_TRUE(SameRect(row.bounds, control->GetRECT())) << RectText(control->GetRECT());
        break;
    }
  }
}

}  // namespace qm::test
