#include <gtest/gtest.h>

#include <functional>

#include "framework/controls/draw_hook.h"
#include "framework/controls/fold_button.h"
#include "framework/controls/panel_box.h"
#include "framework/controls/strip_badge.h"
#include "framework/controls/text_box.h"
#include "tests/platform/graphics/test_display.h"

namespace qm {
namespace {

using test::TestWindow;

TEST(PanelBoxSnap, EdgesMoveOntoDevicePixels) {
  struct Case {
    float edge, scale, offset, expected;
  };
  for (const Case& c : {Case{0.3f, 1.25f, 0.f, 0.f}, Case{0.4f, 1.25f, 0.f, 0.8f}, Case{100.3f, 1.25f, 0.f, 100.f},
                        Case{5.f, 2.f, 0.5f, 5.25f}, Case{3.3f, 0.f, 0.f, 3.3f}})
    EXPECT_FLOAT_EQ(SnapToDevicePixel(c.edge, c.scale, c.offset), c.expected) << c.edge << " at " << c.scale;
}

TEST(StripBadgeLetters, FollowTheStripAndTheStereoMode) {
  int mode = 0;
  StripBadge first({0, 0, 10, 10}, 0, [&] { return mode; });
  StripBadge second({0, 0, 10, 10}, 1, [&] { return mode; });
  EXPECT_STREQ(first.Letter(), "L");
  EXPECT_STREQ(second.Letter(), "R");
  mode = 4 | 2;
  EXPECT_STREQ(first.Letter(), "M");
  EXPECT_STREQ(second.Letter(), "S");
  EXPECT_TRUE(first.GetIgnoreMouse());
  StripBadge unbound({0, 0, 10, 10}, 0, nullptr);
  EXPECT_THROW(unbound.Letter(), std::bad_function_call);
}

TEST(FoldButtonBehaviour, ClickHoverTooltipAndChevron) {
  bool open = true;
  int clicks = 0;
  FoldButton b({100, 10, 120, 26}, [&] { return open; }, [&] { ++clicks; open = !open; });
  EXPECT_EQ(b.GetTooltip(), "Show / hide the second strip");
  EXPECT_FALSE(b.GetIgnoreMouse());
  float up[6], down[6];
  b.Chevron(true, up);
  b.Chevron(false, down);
  EXPECT_NEAR(up[4] - up[0], 9.984f, 1e-4f);  // f = 0.24 x 16 = 3.84
  EXPECT_LT(up[3], up[1]);                     // tip above the ends: points up
  EXPECT_GT(down[3], down[1]);
  b.ClearDirty();
  b.OnMouseDown(110, 18, {});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b.IsDirty());
  b.ClearDirty();
  b.OnMouseOver(110, 18, {});
  EXPECT_TRUE(b.GetMouseIsOver());
  EXPECT_TRUE(b.IsDirty());
  b.ClearDirty();
  b.OnMouseOut();
  EXPECT_FALSE(b.GetMouseIsOver());
  EXPECT_TRUE(b.IsDirty());
  FoldButton unbound({0, 0, 10, 10}, nullptr, nullptr);
  EXPECT_THROW(unbound.OnMouseDown(1, 1, {}), std::bad_function_call);
}

class ControlsDrawing : public ::testing::Test {
 protected:
  void SetUp() override { QM_REQUIRE_DISPLAY(); }
  // Leftmost and rightmost columns of row band [y0, y1) brighter than the background.
  static std::pair<int, int> LitSpan(TestWindow& w, int y0, int y1) {
    int lo = 1 << 20, hi = -1;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < w.FrameWidth(); ++x)
        if (w.Pixel(x, y).g > 128) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return {lo, hi};
  }
};

TEST_F(ControlsDrawing, PanelBoxFillsOutlinesAndRounds) {
  TestWindow w(100, 60);
  ASSERT_TRUE(w.Open());
  w.Graphics().AttachControl(new PanelBox({0, 0, 50, 60}, {1, 0, 0, 1}, 0.f, 2.f, {0, 0, 1, 1}, true));
  w.Graphics().AttachControl(new PanelBox({60, 10, 100, 50}, {0, 1, 0, 1}, 10.f, 0.f, {0, 0, 0, 1}, true));
  w.Render();
  EXPECT_EQ(w.Pixel(25, 30).r, 255);
  EXPECT_EQ(w.Pixel(25, 30).b, 0);
  EXPECT_GT(w.Pixel(49, 30).b, 200);  // the outline over the right edge
  EXPECT_EQ(w.Pixel(80, 30).g, 255);
  EXPECT_LT(w.Pixel(61, 11).g, 60);  // a radius of 10 cuts the corner, snap or not
}

TEST_F(ControlsDrawing, TextBoxAlignsInsideItsInset) {
  TestWindow w(200, 80);
  ASSERT_TRUE(w.Open());
  const IColor green{0, 1, 0, 1};
  w.Graphics().AttachControl(new TextBox({0, 0, 200, 20}, "QUILLMERE", 14, green, true, 3));  // counts as left
  w.Graphics().AttachControl(new TextBox({0, 20, 200, 40}, "QUILLMERE", 14, green, false, 1));
  w.Graphics().AttachControl(new TextBox({0, 40, 200, 60}, "QUILLMERE", 14, green, false, 2));
  w.Render();
  const auto left = LitSpan(w, 0, 20), centre = LitSpan(w, 20, 40), right = LitSpan(w, 40, 60);
  EXPECT_GE(left.first, 2);
  EXPECT_LE(left.first, 4);
  EXPECT_NEAR((centre.first + centre.second) / 2.0, 100.0, 3.0);
  EXPECT_LE(right.second, 198);
  EXPECT_GE(right.second, 195);
  EXPECT_GT(left.second - left.first, right.second - right.first);  // bold is wider
}

TEST_F(ControlsDrawing, DrawHookCallsItsFunctionInTheFrame) {
  TestWindow w(40, 40);
  ASSERT_TRUE(w.Open());
  int calls = 0;
  IGraphics* seen = nullptr;
  auto* hook = static_cast<DrawHook*>(w.Graphics().AttachControl(new DrawHook({0, 0, 1, 1}, [&](IGraphics& g) {
    ++calls;
    seen = &g;
  })));
  EXPECT_TRUE(hook->GetIgnoreMouse());
  EXPECT_EQ(hook->GetTag(), -1);
  w.Render();
  hook->SetDirty(false);
  w.Render();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(seen, &w.Graphics());
}

TEST_F(ControlsDrawing, BadgesDrawTheirInk) {
  TestWindow w(60, 30);
  ASSERT_TRUE(w.Open());
  w.Graphics().AttachControl(new StripBadge({0, 0, 30, 30}, 0, [] { return 0; }));
  auto* fold = static_cast<FoldButton*>(
      w.Graphics().AttachControl(new FoldButton({30, 0, 60, 30}, [] { return false; }, [] {})));
  w.Render();
  const auto inkIn = [&](int x0, int x1) {
    int n = 0;
    for (int y = 4; y < 26; ++y)
      for (int x = x0; x < x1; ++x) {
        const auto p = w.Pixel(x, y);
        n += p.r > 200 && p.g > 140 && p.g < 230 && p.b < 140;
      }
    return n;
  };
  EXPECT_GT(inkIn(4, 26), 10);   // the letter
  EXPECT_GT(inkIn(34, 56), 10);  // the chevron
  const int outlineBefore = w.Pixel(45, 0).r;
  fold->OnMouseOver(45, 10, {});
  w.Render();
  EXPECT_GT(w.Pixel(45, 0).r, outlineBefore);
}

}  // namespace
}  // namespace qm
