/*
 * Exercises the small panel controls at three levels: plain method calls, pixels read back from a
 * rendered window, and the render calls NanoVG receives. The plain tests cover pixel snapping,
 * letters, callbacks and dirty flags. The pixel tests share a fixture that asks for a display
 * before each test. The render-call tests pass a control and a hand-written twin through the same
 * Calls helper, which records what each draws on one canvas, and SameCalls then compares the two
 * lists exactly. A change to a control's drawing therefore has to be made in its twin as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "nanovg.h"

#include "framework/controls/draw_hook.h"
#include "framework/controls/fold_button.h"
#include "framework/controls/panel_box.h"
#include "framework/controls/strip_badge.h"
#include "framework/controls/text_box.h"
#include "tests/platform/graphics/recording_canvas.h"
#include "tests/platform/graphics/test_display.h"

namespace qm {
namespace {

using test::TestWindow;

TEST(PanelBoxSnap, EdgesMoveOntoDevicePixels) {
  struct Case {
    float edge, scale, offset, expected;
  };
  // The edge is scaled, shifted by the offset, rounded and taken back: 5 x 2 + 0.5 = 10.5 rounds
  // to 11, and (11 - 0.5) / 2 = 5.25. A scale of 0 cannot be divided by, so that edge must come
  // back unchanged.
  for (const Case& c : {Case{0.3f, 1.25f, 0.f, 0.f}, Case{0.4f, 1.25f, 0.f, 0.8f}, Case{100.3f, 1.25f, 0.f, 100.f},
                        Case{5.f, 2.f, 0.5f, 5.25f}, Case{3.3f, 0.f, 0.f, 3.3f}})
    EXPECT_FLOAT_EQ(SnapToDevicePixel(c.edge, c.scale, c.offset), c.expected) << c.edge << " at " << c.scale;
}

// The badge asks its callable for the mode each time the letter is wanted, so changing the
// captured variable is enough to change both badges. Mode 6 contains the bit of value 4, which
// turns L and R into M and S.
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
  // A null callable makes an empty std::function: building the badge is allowed, and asking for
  // the letter throws.
  StripBadge unbound({0, 0, 10, 10}, 0, nullptr);
  EXPECT_THROW(unbound.Letter(), std::bad_function_call);
}

// The button keeps no open state of its own here: it reads it through the first callable, and the
// click callable flips it. Chevron takes the state as an argument, so both directions can be
// tested without a click.
TEST(FoldButtonBehaviour, ClickHoverTooltipAndChevron) {
  bool open = true;
  int clicks = 0;
  FoldButton b({100, 10, 120, 26}, [&] { return open; }, [&] { ++clicks; open = !open; });
  EXPECT_EQ(b.GetTooltip(), "Show / hide the second strip");
  EXPECT_FALSE(b.GetIgnoreMouse());
  // Three x, y pairs: one end, the tip, the other end. With y growing downwards, a tip with the
  // smaller y points up. The ends lie 1.3 f either side of the centre, so 2.6 x 3.84 = 9.984
  // apart.
  float up[6], down[6];
  b.Chevron(true, up);
  b.Chevron(false, down);
  EXPECT_NEAR(up[4] - up[0], 9.984f, 1e-4f);  // f = 0.24 x 16 = 3.84
  EXPECT_LT(up[3], up[1]);                     // tip above the ends: points up
  EXPECT_GT(down[3], down[1]);
  // The flag is cleared before each event, so that the check after it can pass through that event
  // alone and not through an earlier one.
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
    // The start values are an empty span: if no pixel is lit, the result is {1048576, -1}, which
    // fails the position checks of the text test instead of passing by chance.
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

// The stroke is centred on the box's edge, so an outline 2 wide at x = 50 covers 49 to 51 and
// colours pixel 49. In the second box the corner arc is centred on (70, 20); the middle of pixel
// (61, 11) is about 12 away from it, outside the radius of 10.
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
  // Each band of 20 rows holds exactly one of the boxes. The text keeps 2 units from the sides, so
  // it starts near column 2 on the left and ends near 198 on the right; the slack of a few pixels
  // allows for the blank margin of the glyphs and for soft edges.
  const auto left = LitSpan(w, 0, 20), centre = LitSpan(w, 20, 40), right = LitSpan(w, 40, 60);
  EXPECT_GE(left.first, 2);
  EXPECT_LE(left.first, 4);
  EXPECT_NEAR((centre.first + centre.second) / 2.0, 100.0, 3.0);
  EXPECT_LE(right.second, 198);
  EXPECT_GE(right.second, 195);
  EXPECT_GT(left.second - left.first, right.second - right.first);  // bold is wider
}

// The hook is called once for each rendered frame and is handed the window's own graphics object,
// which is checked by address.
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
  // With the flag cleared, the second frame must still call the function: a hook that waited to be
  // dirty would leave the count at 1.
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
  // Counts amber pixels, the colour of the letter and the chevron. Rows 4 to 25 and the inset
  // columns passed in keep the badge's outline out of the count, since it runs along the edges.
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

// What the plain controls hand to NanoVG, drawn into a canvas that keeps its render calls.
class ControlCalls : public ::testing::Test {
 protected:
  NVGcontext* vg() { return mCanvas.Context(); }
  // Accepts anything with a Paint(NVGcontext*), so real controls and their plain twins take the
  // same route. The scale is applied before painting, so bounds and stroke widths are recorded in
  // device pixels.
  template <class Control>
  std::vector<test::RenderCall> Calls(Control& c, float scale = 1.f) {
    mCanvas.BeginFrame(400, 200);
    nvgScale(vg(), scale, scale);
    // A colour set before the control draws must be there again after it (its save/restore pair).
    nvgFillColor(vg(), nvgRGBAf(0.25f, 0.5f, 0.75f, 1.f));
    c.Paint(vg());
    // This small fill is a probe: it sets no colour, so it shows whichever fill the control left
    // behind. Being drawn last, it is the last call recorded, and it is removed so that callers
    // see the control's own calls.
    nvgBeginPath(vg());
    nvgRect(vg(), 0, 0, 1, 1);
    nvgFill(vg());
    std::vector<test::RenderCall> calls = mCanvas.EndFrame();
    EXPECT_FALSE(calls.empty());
    if (!calls.empty()) {
      EXPECT_TRUE(SameColour(calls.back().paint.innerColor, nvgRGBAf(0.25f, 0.5f, 0.75f, 1.f))) << "state leaked";
      calls.pop_back();
    }
    return calls;
  }
  static bool SameColour(NVGcolor a, NVGcolor b) {
    for (int i = 0; i < 4; ++i)
      if (std::abs(a.rgba[i] - b.rgba[i]) > 1e-6f) return false;
    return true;
  }
  static void ExpectBounds(const test::RenderCall& c, float x0, float y0, float x1, float y1, float tolerance) {
    EXPECT_NEAR(c.bounds[0], x0, tolerance);
    EXPECT_NEAR(c.bounds[1], y0, tolerance);
    EXPECT_NEAR(c.bounds[2], x1, tolerance);
    EXPECT_NEAR(c.bounds[3], y1, tolerance);
  }
  // The badge's fill: the vertical gradient from (0, T) to (0, B), dark brown to near black.
  void ExpectBadgeFill(const test::RenderCall& c, const IRECT& r) {
    // Building the gradient draws nothing; it just gives the paint to compare with. NanoVG
    // multiplies a fill paint by the current transform when it is set, so this comparison holds
    // for calls recorded at scale 1. For a badge from 20 to 38 the feather is the height, 18.
    const NVGpaint want = nvgLinearGradient(vg(), 0, r.T, 0, r.B, nvgRGBAf(0.13f, 0.12f, 0.11f, 1.f),
                                            nvgRGBAf(0.04f, 0.04f, 0.04f, 1.f));
    EXPECT_EQ(c.kind, test::RenderCall::kFill);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(c.paint.xform[i], want.xform[i]) << i;
    EXPECT_FLOAT_EQ(c.paint.extent[1], want.extent[1]);
    EXPECT_FLOAT_EQ(c.paint.feather, want.feather);
    EXPECT_TRUE(SameColour(c.paint.innerColor, want.innerColor));
    EXPECT_TRUE(SameColour(c.paint.outerColor, want.outerColor));
    ExpectBounds(c, r.L, r.T, r.R, r.B, 1e-4f);
    EXPECT_GT(c.points, 4);  // rounded
  }
  // Both sides of a comparison are drawn on this one canvas within a test, so they meet the same
  // fonts and settings.
  test::RecordingCanvas mCanvas;
};

TEST_F(ControlCalls, PanelBoxFillsSnapsRoundsAndOutlines) {
  const IColor fill{0.1f, 0.2f, 0.3f, 0.9f}, outline{1, 0, 0, 1};
  const struct {
    IRECT bounds;
    float radius, outlineWidth;
    bool snap;
    float scale;
    float device[4];  // the fill's bounds in device pixels
    int points;       // 4 for a square rectangle
  } cases[] = {
      // Under 1.25: 0.3 -> 0.375 rounds to 0; 0.4 -> 0.5 rounds away from zero to 1; 100.3 -> 125.
      {{0.4f, 0.3f, 100.3f, 20.2f}, 0, 0, true, 1.25f, {1, 0, 125, 25}, 4},
      {{0.4f, 0.3f, 100.3f, 20.2f}, 0, 0, false, 1.25f, {0.5f, 0.375f, 125.375f, 25.25f}, 4},
      {{0.4f, 0.3f, 100.3f, 20.2f}, 4, 0, true, 1.25f, {0.5f, 0.375f, 125.375f, 25.25f}, -1},  // radius: no snap
      {{10, 10, 50, 30}, 0, 2, true, 1, {10, 10, 50, 30}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " snap " << c.snap);
    PanelBox box(c.bounds, fill, c.radius, c.outlineWidth, outline, c.snap);
    const auto calls = Calls(box, c.scale);
    // An outline width of 0 must produce no stroke at all, not a stroke of no width.
    ASSERT_EQ(calls.size(), c.outlineWidth > 0 ? 2u : 1u);
    EXPECT_EQ(calls[0].kind, test::RenderCall::kFill);
    EXPECT_TRUE(SameColour(calls[0].paint.innerColor, nvgRGBAf(0.1f, 0.2f, 0.3f, 0.9f)));
    ExpectBounds(calls[0], c.device[0], c.device[1], c.device[2], c.device[3], 1e-4f);
    // A square rectangle has exactly 4 points. How many a rounded one has depends on how its
    // curves are divided, so the table marks it with -1 and a lower limit is enough.
    if (c.points > 0) EXPECT_EQ(calls[0].points, c.points);
    else EXPECT_GT(calls[0].points, 8);
    if (c.outlineWidth > 0) {
      EXPECT_EQ(calls[1].kind, test::RenderCall::kStroke);
      EXPECT_FLOAT_EQ(calls[1].strokeWidth, c.outlineWidth * c.scale);
      EXPECT_TRUE(SameColour(calls[1].paint.innerColor, nvgRGBAf(1, 0, 0, 1)));
      // These numbers belong to the one outlined row, 10 to 50 by 10 to 30 with half of the width
      // 2 added on each side. Another outlined row with other bounds would need its own.
      ExpectBounds(calls[1], 9, 9, 51, 31, 1e-4f);  // the same path, one pixel either side
    }
  }
}

// The Part's drawing of each control written out as plain NanoVG calls: the control must hand
// NanoVG the very same render calls.
void PlainBadge(NVGcontext* vg, const IRECT& r, float outlineAlpha) {
  // Sets the fill and stroke state without saving it, so callers wrap it in nvgSave and
  // nvgRestore; otherwise the colour probe in Calls would fail.
  nvgBeginPath(vg);
  nvgRoundedRect(vg, r.L, r.T, r.W(), r.H(), 3);
  nvgFillPaint(vg, nvgLinearGradient(vg, 0, r.T, 0, r.B, nvgRGBAf(0.13f, 0.12f, 0.11f, 1), nvgRGBAf(0.04f, 0.04f, 0.04f, 1)));
  nvgFill(vg);
  // No new path is begun after the fill: NanoVG keeps the current path, so the outline follows the
  // same rounded rectangle.
  nvgStrokeWidth(vg, 1);
  nvgStrokeColor(vg, nvgRGBAf(0.79f, 0.64f, 0.41f, outlineAlpha));
  nvgStroke(vg);
}

struct PlainText {
  IRECT r;
  const char* text;
  float size;
  bool bold;
  int align;
  void Paint(NVGcontext* vg) {
    nvgSave(vg);
    nvgFontFace(vg, bold ? "Arial Bold" : "Arial");
    nvgFontSize(vg, size);
    nvgFillColor(vg, nvgRGBAf(0.79f, 0.64f, 0.41f, 0.9f));
    // Any alignment other than 1 or 2 falls through to left, which is how 3 is expected to behave.
    nvgTextAlign(vg, NVG_ALIGN_TOP | (align == 1 ? NVG_ALIGN_CENTER : align == 2 ? NVG_ALIGN_RIGHT : NVG_ALIGN_LEFT));
    // The inset of 2 on each side takes 4 off the wrapping width: a box from 20 to 220 starts its
    // text at 22 and breaks at 196, and one from 20 to 60 breaks at 36.
    nvgTextBox(vg, r.L + 2, r.T + 2, r.W() - 4, text, nullptr);
    nvgRestore(vg);
  }
};

struct PlainStripBadge {
  IRECT r;
  const char* letter;
  void Paint(NVGcontext* vg) {
    nvgSave(vg);
    PlainBadge(vg, r, 0.7f);
    nvgFontFace(vg, "Arial Bold");
    nvgFontSize(vg, 0.72f * r.H());
    nvgTextAlign(vg, NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE);
    nvgFillColor(vg, nvgRGBAf(1, 0.74f, 0.32f, 1));
    // The letter is placed a little below the middle: in a badge from 20 to 38 it is centred on 20
    // + 0.54 x 18 = 29.72, where the middle is 29.
    nvgText(vg, r.L + 0.5f * r.W(), r.T + 0.54f * r.H(), letter, nullptr);
    nvgRestore(vg);
  }
};

struct PlainFoldButton {
  IRECT r;
  bool open, over;
  void Paint(NVGcontext* vg) {
    nvgSave(vg);
    PlainBadge(vg, r, over ? 1.f : 0.7f);
    // The shorter side sets the size, so the chevron fits a wide or a tall button. For 125 to 147
    // by 20 to 38, f = 0.24 x 18 = 4.32 and the centre is (136, 29). Open puts the ends at 31.592
    // and the tip at 25.976, pointing up; closed puts them at 26.408 and 32.024.
    const float f = 0.24f * std::min(r.W(), r.H()), cx = r.L + 0.5f * r.W(), cy = r.T + 0.5f * r.H();
    const float ends = open ? cy + 0.6f * f : cy - 0.6f * f, tip = open ? cy - 0.7f * f : cy + 0.7f * f;
    nvgBeginPath(vg);
    nvgMoveTo(vg, cx - 1.3f * f, ends);
    nvgLineTo(vg, cx, tip);
    nvgLineTo(vg, cx + 1.3f * f, ends);
    nvgStrokeWidth(vg, 1.8f);
    nvgLineCap(vg, NVG_ROUND);
    nvgLineJoin(vg, NVG_ROUND);
    nvgStrokeColor(vg, nvgRGBAf(1, 0.74f, 0.32f, 1));
    nvgStroke(vg);
    nvgRestore(vg);
  }
};

::testing::AssertionResult SameCalls(const std::vector<test::RenderCall>& want, const std::vector<test::RenderCall>& got) {
  // The counts must agree first, because the loop below indexes both lists by the length of the
  // expected one.
  if (want.size() != got.size())
    return ::testing::AssertionFailure() << want.size() << " render calls expected, " << got.size() << " made";
  for (size_t i = 0; i < want.size(); ++i) {
    const test::RenderCall &a = want[i], &b = got[i];
    // No tolerance is given: paint and scissor are compared byte by byte and the rest with ==. The
    // twins must therefore do their arithmetic in the same form as the controls, as even a
    // last-bit rounding difference counts. The shape is compared through its point count and
    // bounds.
    const bool same = a.kind == b.kind && a.strokeWidth == b.strokeWidth && a.points == b.points &&
                      std::equal(a.bounds, a.bounds + 4, b.bounds) &&
                      std::memcmp(&a.paint, &b.paint, sizeof a.paint) == 0 &&
                      std::memcmp(&a.scissor, &b.scissor, sizeof a.scissor) == 0;
    if (!same)
      return ::testing::AssertionFailure() << "render call " << i << " differs: kind " << a.kind << "/" << b.kind
                                           << ", points " << a.points << "/" << b.points << ", bounds "
                                           << a.bounds[0] << "," << a.bounds[1] << "," << a.bounds[2] << ","
                                           << a.bounds[3] << " / " << b.bounds[0] << "," << b.bounds[1] << ","
                                           << b.bounds[2] << "," << b.bounds[3] << ", width " << a.strokeWidth
                                           << "/" << b.strokeWidth;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(ControlCalls, TextBoxDrawsItsLineAsWritten) {
  const IColor ink{0.79f, 0.64f, 0.41f, 0.9f};
  const struct {
    IRECT r;
    const char* text;
    bool bold;
    int align;
  } cases[] = {
      {{20, 10, 220, 30}, "QUILLMERE", true, 0},  {{20, 10, 220, 30}, "QUILLMERE", true, 1},
      {{20, 10, 220, 30}, "QUILLMERE", false, 2}, {{20, 10, 220, 30}, "QUILLMERE", true, 3},
      {{20, 10, 60, 60}, "ONE TWO THREE", false, 1},  // wider than its box: it wraps
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.text << " align " << c.align << " bold " << c.bold);
    // The size of 12 and the ink are repeated as literals in the twin and in the colour check, so
    // they have to be changed together.
    TextBox box(c.r, c.text, 12, ink, c.bold, c.align);
    PlainText plain{c.r, c.text, 12, c.bold, c.align};
    const auto made = Calls(box);
    EXPECT_TRUE(SameCalls(Calls(plain), made));
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(SameColour(made[0].paint.innerColor, nvgRGBAf(0.79f, 0.64f, 0.41f, 0.9f)));
    EXPECT_GE(made[0].bounds[1], c.r.T + 2);  // top-aligned inside the inset
  }
  // Align 3 counts as left; the wrapped text takes a line a word, or more.
  TextBox unknown({20, 10, 220, 30}, "QUILLMERE", 12, ink, true, 3), left({20, 10, 220, 30}, "QUILLMERE", 12, ink, true, 0);
  EXPECT_TRUE(SameCalls(Calls(left), Calls(unknown)));
  TextBox wrapped({20, 10, 60, 60}, "ONE TWO THREE", 12, ink, false, 1);
  EXPECT_GE(Calls(wrapped).size(), 3u);
}

TEST_F(ControlCalls, StripBadgeDrawsTheLetterOfItsStripAndMode) {
  int mode = 0;
  const IRECT r{95, 20, 121, 38};
  // Mode 2 leaves the letter at L while 4 and 6 change it, so the bit of value 4 decides. Strip 2
  // gives S, so a strip other than 0 is lettered as the second one.
  const struct {
    int strip, mode;
    const char* letter;
  } cases[] = {{0, 0, "L"}, {0, 2, "L"}, {0, 4, "M"}, {1, 0, "R"}, {1, 6, "S"}, {2, 4, "S"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "strip " << c.strip << " mode " << c.mode);
    StripBadge badge(r, c.strip, [&] { return mode; });
    // Set after the badge is built, so a badge that read the mode in its constructor would draw
    // the previous row's letter.
    mode = c.mode;
    PlainStripBadge plain{r, c.letter};
    const auto made = Calls(badge);
    EXPECT_TRUE(SameCalls(Calls(plain), made));
    // One call each for the fill, the outline and the single letter.
    ASSERT_EQ(made.size(), 3u);
    ExpectBadgeFill(made[0], r);
  }
}

TEST_F(ControlCalls, FoldButtonDrawsItsChevronAndBrightensUnderThePointer) {
  bool open = true;
  const IRECT r{125, 20, 147, 38};
  // One button goes through all four states, so each round also shows that nothing is left over
  // from the round before. The first rounds send OnMouseOut with no hover before it, which must be
  // harmless.
  FoldButton button(r, [&] { return open; }, [] {});
  for (bool over : {false, true}) {
    for (bool isOpen : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "over " << over << " open " << isOpen);
      open = isOpen;
      // (136, 29) is the centre of the button.
      if (over) button.OnMouseOver(136, 29, {});
      else button.OnMouseOut();
      PlainFoldButton plain{r, isOpen, over};
      const auto made = Calls(button);
      EXPECT_TRUE(SameCalls(Calls(plain), made));
      // The fill, the outline and the chevron, in that order; hovering changes the alpha of the
      // outline from 0.7 to 1 and leaves the fill as it was.
      ASSERT_EQ(made.size(), 3u);
      ExpectBadgeFill(made[0], r);
      EXPECT_TRUE(SameColour(made[1].paint.innerColor, nvgRGBAf(0.79f, 0.64f, 0.41f, over ? 1.f : 0.7f)));
      EXPECT_EQ(made[2].kind, test::RenderCall::kStroke);
    }
  }
}

}  // namespace
}  // namespace qm
