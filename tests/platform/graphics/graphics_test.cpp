#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "nanovg.h"
#include "platform/graphics/corner_resizer.h"
#include "tests/platform/graphics/test_display.h"

namespace qm {
namespace {

using test::Rgba;
using test::TestWindow;

// Fills its rectangle, directly or through a cached layer, and records what reached it.
class Swatch : public IControl {
 public:
  Swatch(const IRECT& r, NVGcolor c, bool layered = false) : IControl(r), mColor(c), mLayered(layered) {}

  void Draw(IGraphics& g) override {
    ++draws;
    if (!mLayered) {
      Paint(g.GetNVG());
      return;
    }
    if (!g.CheckLayer(mLayer) || mStale) {
      mStale = false;
      ++paints;
      g.StartLayer(this, mRECT);
      Paint(g.GetNVG());
      mLayer = g.EndLayer();
    }
    g.DrawLayer(mLayer, &mBlend);
  }
  void OnMouseDown(float x, float y, const IMouseMod& m) override { log.push_back("down " + Where(x, y, m)); }
  void OnMouseUp(float x, float y, const IMouseMod& m) override { log.push_back("up " + Where(x, y, m)); }
  void OnMouseDrag(float x, float y, float, float, const IMouseMod& m) override { log.push_back("drag " + Where(x, y, m)); }
  void OnMouseDblClick(float x, float y, const IMouseMod& m) override { log.push_back("dbl " + Where(x, y, m)); }
  void OnMouseOver(float x, float y, const IMouseMod& m) override {
    if (!GetMouseIsOver()) log.push_back("over");
    IControl::OnMouseOver(x, y, m);
  }
  void OnMouseOut() override {
    log.push_back("out");
    IControl::OnMouseOut();
  }

  void SetColor(NVGcolor c) {
    mColor = c;
    mStale = true;
    SetDirty(false);
  }

  int draws = 0;
  int paints = 0;
  std::vector<std::string> log;
  ILayerPtr mLayer;

 private:
  static std::string Where(float x, float y, const IMouseMod& m) {
    return std::to_string(int(x)) + "," + std::to_string(int(y)) + (m.S ? " shift" : "");
  }
  void Paint(NVGcontext* vg) {
    nvgBeginPath(vg);
    nvgRect(vg, mRECT.L, mRECT.T, mRECT.W(), mRECT.H());
    nvgFillColor(vg, mColor);
    nvgFill(vg);
  }
  NVGcolor mColor;
  bool mLayered;
  bool mStale = false;
};

const NVGcolor kRed = nvgRGBA(255, 0, 0, 255);
const NVGcolor kGreen = nvgRGBA(0, 255, 0, 255);
const NVGcolor kBlue = nvgRGBA(0, 0, 255, 255);

void ExpectPixel(TestWindow& w, int x, int y, Rgba want, int tolerance = 2) {
  const Rgba got = w.Pixel(x, y);
  EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
}

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { QM_REQUIRE_DISPLAY(); }
};

TEST_F(GraphicsTest, DrawsControlsInOrderAtTheDrawScale) {
  for (float scale : {1.f, 2.f}) {
    TestWindow w(100, 80, scale);
    ASSERT_TRUE(w.Open());
    w.Graphics().AttachControl(new Swatch({10, 10, 50, 50}, kRed));
    w.Graphics().AttachControl(new Swatch({40, 40, 90, 70}, kGreen));
    w.Render();
    ASSERT_EQ(w.FrameWidth(), int(100 * scale));
    ASSERT_EQ(w.FrameHeight(), int(80 * scale));
    const auto at = [&](float x, float y, Rgba want) { ExpectPixel(w, int(x * scale), int(y * scale), want); };
    at(20, 20, {255, 0, 0, 255});
    at(45, 45, {0, 255, 0, 255});  // the later control is on top
    at(95, 5, {0, 0, 0, 255});
  }
}

TEST_F(GraphicsTest, RedrawsOnlyWhereSomethingIsDirty) {
  TestWindow w(200, 100);
  ASSERT_TRUE(w.Open());
  auto* left = static_cast<Swatch*>(w.Graphics().AttachControl(new Swatch({0, 0, 50, 50}, kRed)));
  auto* right = static_cast<Swatch*>(w.Graphics().AttachControl(new Swatch({150, 50, 200, 100}, kGreen)));
  w.Render();
  EXPECT_EQ(left->draws, 1);
  EXPECT_EQ(right->draws, 1);
  const uint64_t frames = w.Graphics().FramesDrawn();

  // Nothing dirty: no frame is drawn.
  EXPECT_FALSE(w.Graphics().NeedsRedraw());
  w.Render();
  EXPECT_EQ(w.Graphics().FramesDrawn(), frames);

  // A dirty control far from the other redraws alone.
  left->SetDirty(false);
  EXPECT_TRUE(w.Graphics().NeedsRedraw());
  w.Render();
  EXPECT_EQ(left->draws, 2);
  EXPECT_EQ(right->draws, 1);

  // Hiding clears its area.
  right->Hide(true);
  w.Render();
  ExpectPixel(w, 175, 75, {0, 0, 0, 255});
  EXPECT_EQ(right->draws, 1);
}

// At 1.25, 169 units are 211.25 device pixels: the frame has 211 rows, and a control that starts
// at 169, as a folded strip's neighbour does, has no pixel in it to draw.
TEST_F(GraphicsTest, AControlPastTheFramesLastPixelIsNotDrawn) {
  TestWindow w(100, 169, 1.25f);
  ASSERT_TRUE(w.Open());
  auto* inside = static_cast<Swatch*>(w.Graphics().AttachControl(new Swatch({0, 100, 100, 169}, kRed)));
  auto* below = static_cast<Swatch*>(w.Graphics().AttachControl(new Swatch({0, 169, 100, 338}, kGreen)));
  w.Render();
  ASSERT_EQ(w.FrameHeight(), 211);
  EXPECT_EQ(inside->draws, 1);
  EXPECT_EQ(below->draws, 0);
  ExpectPixel(w, 50, 210, {255, 0, 0, 255});
}

// A small dirty control over a large one redraws only its own region's pixels: at a fractional
// scale, with a layer inside the region, the picture is the one a full redraw makes, and the GL
// shades the region and the present, not the large control's whole area.
TEST_F(GraphicsTest, ARegionRedrawShadesOnlyItsOwnPixels) {
  TestWindow w(200, 100, 1.75f);
  ASSERT_TRUE(w.Open());
  w.Graphics().AttachControl(new Swatch({0, 0, 200, 100}, kBlue));
  auto* small = static_cast<Swatch*>(w.Graphics().AttachControl(new Swatch({30.3f, 20.6f, 45.1f, 33.2f}, kRed)));
  auto* layered = static_cast<Swatch*>(w.Graphics().AttachControl(new Swatch({34, 24, 40, 30}, kGreen, true)));
  w.Render();
  const uint64_t present = w.RenderCountingFragments();  // nothing dirty: the present alone
  small->SetDirty(false);
  const uint64_t fragments = w.RenderCountingFragments() - present;
  const std::vector<Rgba> redrawn = [&] {
    std::vector<Rgba> all;
    for (int y = 0; y < w.FrameHeight(); ++y)
      for (int x = 0; x < w.FrameWidth(); ++x) all.push_back(w.Pixel(x, y));
    return all;
  }();
  EXPECT_EQ(layered->paints, 1);
  const uint64_t area = uint64_t(w.FrameWidth()) * uint64_t(w.FrameHeight());
  EXPECT_GT(fragments, 0u);
  EXPECT_LT(fragments, area / 10);  // the region's own few pixels, a few times over

  w.Graphics().InvalidateAll();
  w.Render();
  int differing = 0;
  for (int y = 0, i = 0; y < w.FrameHeight(); ++y)
    for (int x = 0; x < w.FrameWidth(); ++x, ++i) {
      const Rgba a = redrawn[size_t(i)], b = w.Pixel(x, y);
      differing += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
    }
  EXPECT_EQ(differing, 0);
  ExpectPixel(w, 60, 40, {255, 0, 0, 255});
  ExpectPixel(w, 65, 47, {0, 255, 0, 255});
  ExpectPixel(w, 100, 100, {0, 0, 255, 255});
}

// Frames that put only their changes on the screen leave the window as a full redraw would: after
// a run of partial frames (overlapping changes, a layer, a hidden control, several in one frame)
// the pixels read back from the window are the composed frame's after everything is redrawn.
TEST_F(GraphicsTest, WhatReachesTheWindowIsTheFullRedrawAfterPartialFrames) {
#ifdef _WIN32
  GTEST_SKIP() << "no way to read a GL child window's picture under Wine; frames there are whole swaps";
#endif
  for (float scale : {1.f, 1.75f}) {
    SCOPED_TRACE(scale);
    test::ParentWindow parent(int(std::lround(160 * scale)), int(std::lround(90 * scale)));
    IGraphics g(160, 90, 60, scale);
    PlatformWindow window(g);
    ASSERT_TRUE(window.Open(reinterpret_cast<uintptr_t>(parent.Handle())));
    EXPECT_TRUE(window.PresentsChangesOnly()) << "Mesa's GLX copies rectangles to the window";
    test::KeepContentsWhenCovered(window);
    g.AttachControl(new Swatch({0, 0, 160, 90}, kBlue, true));
    std::vector<Swatch*> small;
    const IRECT places[] = {{10.3f, 10.6f, 30.1f, 25.2f}, {25.5f, 20.2f, 50.7f, 40.9f}, {70, 5, 71.4f, 80},
                            {100.2f, 50.5f, 159.6f, 89.3f}, {120, 10, 140, 30}};
    for (size_t i = 0; i < std::size(places); ++i)
      small.push_back(static_cast<Swatch*>(g.AttachControl(new Swatch(places[i], kRed, i % 2 == 1))));
    window.RenderNow();
    // The window's first exposes are handled, so that no full present comes between the frames.
    for (int i = 0; i < 10; ++i) {
      window.Process(0.0);
      test::ParentWindow::PumpMessages(0.01);
    }
    const NVGcolor colours[] = {kGreen, nvgRGBA(200, 120, 30, 255), nvgRGBA(30, 200, 220, 160), kRed};
    // Another window over part of it, as the windows of other tests on the same screen may be.
    test::ParentWindow cover(120, 60);
    for (int frame = 0; frame < 8; ++frame) {
      small[size_t(frame) % small.size()]->SetColor(colours[frame % 4]);
      if (frame % 3 == 0) small[size_t(frame + 1) % small.size()]->SetColor(colours[(frame + 1) % 4]);
      if (frame == 5) small[3]->Hide(true);
      window.RenderNow();
    }
    const int w = g.DeviceWidth(), h = g.DeviceHeight();
    std::vector<uint8_t> shown;
    ASSERT_TRUE(test::ReadWindowPixels(window, w, h, shown));

    g.InvalidateAll();
    int fw = 0, fh = 0;
    std::vector<uint8_t> redrawn;
    window.WithContext([&] {
      g.UpdateFrame();
      redrawn = g.ReadFrame(fw, fh);
    });
    ASSERT_EQ(fw, w);
    ASSERT_EQ(fh, h);
    int differing = 0;
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
      differing += shown[i * 3] != redrawn[i * 4] || shown[i * 3 + 1] != redrawn[i * 4 + 1] ||
                   shown[i * 3 + 2] != redrawn[i * 4 + 2];
    EXPECT_EQ(differing, 0);
    // And the frames did change the picture: the last colours are on the screen.
    const auto at = [&](float x, float y) {
      const size_t i = (size_t(y * scale) * size_t(w) + size_t(x * scale)) * 3;
      return Rgba{shown[i], shown[i + 1], shown[i + 2], 255};
    };
    EXPECT_EQ(at(130, 20).g, 255) << "the last frame's change";
    EXPECT_EQ(at(130, 70).b, 255) << "the hidden control's place";
    window.Close();
  }
}

// A layered control that draws anew into its previous layer: a plate, a run of translucent
// spots, a gradient, a line, a text, a bar that moves and a glass over all of it, so that the
// bar's change is covered by calls that do not change.
class Dial : public IControl {
 public:
  explicit Dial(const IRECT& r) : IControl(r) {}
  void Draw(IGraphics& g) override {
    PrepareLayers(g);
    g.DrawLayer(mLayer, &mBlend);
  }
  void PrepareLayers(IGraphics& g) override {
    if (!mStale && g.CheckLayer(mLayer)) return;
    mStale = false;
    ++paints;
    g.StartLayer(this, mRECT, std::move(mLayer));
    Paint(g.GetNVG());
    mLayer = g.EndLayer();
  }
  void MoveBar(float x) {
    bar = x;
    mStale = true;
    SetDirty(false);
  }
  float bar = 20.f;
  int spotTint = 60;  // drawn before the bar
  int paints = 0;

 private:
  void Paint(NVGcontext* vg) {
    const IRECT& r = mRECT;
    nvgBeginPath(vg);
    nvgRect(vg, r.L, r.T, r.W(), r.H());
    nvgFillColor(vg, nvgRGBA(40, 40, 48, 230));
    nvgFill(vg);
    for (int i = 0; i < 12; ++i) {
      nvgBeginPath(vg);
      nvgCircle(vg, r.L + 8.3f + 7.1f * float(i), r.T + 12.6f + 1.9f * float(i % 4), 6.2f);
      nvgFillColor(vg, nvgRGBA(uint8_t(spotTint + 15 * i), 200, 90, 70));
      nvgFill(vg);
    }
    nvgBeginPath(vg);
    nvgRect(vg, r.L + 3.f, r.MH(), r.W() - 6.f, r.H() / 2.f - 3.f);
    nvgFillPaint(vg, nvgLinearGradient(vg, 0.f, r.MH(), 0.f, r.B, nvgRGBA(0, 0, 0, 0), nvgRGBA(0, 60, 200, 180)));
    nvgFill(vg);
    nvgBeginPath(vg);
    nvgMoveTo(vg, r.L + 2.f, r.B - 2.5f);
    nvgLineTo(vg, r.R - 2.f, r.B - 2.5f);
    nvgStrokeColor(vg, nvgRGBA(220, 220, 200, 200));
    nvgStrokeWidth(vg, 1.3f);
    nvgStroke(vg);
    nvgFontFace(vg, "Arial");
    nvgFontSize(vg, 11.f);
    nvgFillColor(vg, nvgRGBA(230, 230, 230, 255));
    nvgText(vg, r.L + 70.f, r.T + 30.f, "dB", nullptr);
    nvgBeginPath(vg);
    nvgRect(vg, r.L + bar, r.T + 4.3f, 3.4f, r.H() - 9.f);
    nvgFillColor(vg, nvgRGBA(250, 240, 220, 255));
    nvgFill(vg);
    nvgBeginPath(vg);
    nvgRoundedRect(vg, r.L + 1.5f, r.T + 1.5f, r.W() - 3.f, r.H() / 2.f, 4.f);
    nvgFillColor(vg, nvgRGBA(255, 255, 255, 40));
    nvgFill(vg);
  }
  ILayerPtr mLayer;
  bool mStale = false;
};

std::vector<Rgba> AllPixels(TestWindow& w) {
  std::vector<Rgba> all;
  for (int y = 0; y < w.FrameHeight(); ++y)
    for (int x = 0; x < w.FrameWidth(); ++x) all.push_back(w.Pixel(x, y));
  return all;
}

int Differing(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b || a[i].a != b[i].a;
  return n;
}

// A layer drawn anew is drawn again only where its calls differ from its last drawing's, and the
// frame only there; the picture is the one a first drawing makes. Once it is known where its
// drawing changes, the calls before that are not drawn again while they stay the same, and
// their picture is drawn anew when they change. A drawing that changes nothing draws nothing,
// and a change of blend in the same frame still recomposites the whole control.
TEST_F(GraphicsTest, ALayerDrawnAnewIsRedrawnOnlyWhereItsCallsDiffer) {
  const float scale = 1.75f;
  TestWindow w(140, 60, scale);
  ASSERT_TRUE(w.Open());
  w.Graphics().AttachControl(new Swatch({0, 0, 140, 60}, kBlue));
  auto* dial = static_cast<Dial*>(w.Graphics().AttachControl(new Dial({10.4f, 5.2f, 130.6f, 55.7f})));
  const uint64_t whole = w.RenderCountingFragments();
  const auto fresh = [&](float bar, float weight, int spotTint = 60) {
    TestWindow f(140, 60, scale);
    EXPECT_TRUE(f.Open());
    f.Graphics().AttachControl(new Swatch({0, 0, 140, 60}, kBlue));
    auto* d = static_cast<Dial*>(f.Graphics().AttachControl(new Dial({10.4f, 5.2f, 130.6f, 55.7f})));
    d->bar = bar;
    d->spotTint = spotTint;
    d->GetBlend().weight = weight;
    f.Render();
    return AllPixels(f);
  };

  // Moves of the same length: the first redraw draws every call in the bar's box and learns
  // where the drawing changes, the second draws the calls before that once, whole, for later
  // ones to start from, and those draw only the bar and what comes after it.
  std::vector<uint64_t> fragments;
  for (float bar : {24.2f, 28.4f, 32.6f, 36.8f}) {
    dial->MoveBar(bar);
    fragments.push_back(w.RenderCountingFragments());
    EXPECT_EQ(Differing(AllPixels(w), fresh(bar, 1.f)), 0) << "at " << bar;
  }
  EXPECT_GT(fragments[0], 0u);
  EXPECT_LT(fragments[0], whole / 3) << "the bar's old and new places alone";
  for (size_t i : {2u, 3u}) {
    EXPECT_GT(fragments[i], 0u);
    EXPECT_LT(fragments[i], fragments[0] * 3 / 4) << "the calls before the bar drawn again, move " << i;
  }
  // The spots change under a moving bar, then stay as they are while it moves on.
  struct Step {
    float bar;
    int spotTint;
  };
  for (const Step step : {Step{27.3f, 35}, Step{21.9f, 35}, Step{22.8f, 60}}) {
    dial->spotTint = step.spotTint;
    dial->MoveBar(step.bar);
    w.Render();
    EXPECT_EQ(Differing(AllPixels(w), fresh(step.bar, 1.f, step.spotTint)), 0) << "at " << step.bar;
  }

  const uint64_t frames = w.Graphics().FramesDrawn();
  dial->MoveBar(dial->bar);
  EXPECT_EQ(w.RenderCountingFragments(), 0u) << "the same calls draw nothing";
  EXPECT_EQ(w.Graphics().FramesDrawn(), frames);
  EXPECT_FALSE(w.Graphics().NeedsRedraw());

  dial->GetBlend().weight = 0.35f;
  dial->MoveBar(30.2f);
  w.Render();
  EXPECT_EQ(Differing(AllPixels(w), fresh(30.2f, 0.35f)), 0);
  EXPECT_EQ(dial->paints, 10);
}

TEST_F(GraphicsTest, LayersAreCachedAndCompositedWithTheBlendWeight) {
  TestWindow w(100, 100, 1.25f);
  ASSERT_TRUE(w.Open());
  auto* s = static_cast<Swatch*>(w.Graphics().AttachControl(new Swatch({10, 10, 60, 60}, kRed, true)));
  w.Render();
  ExpectPixel(w, 40, 40, {255, 0, 0, 255});
  s->GetBlend().weight = 0.35f;
  s->SetDirty(false);
  w.Render();
  EXPECT_EQ(s->paints, 1);  // composited again, not painted again
  ExpectPixel(w, 40, 40, {89, 0, 0, 255}, 3);

  // A new draw scale makes the layer stale.
  w.Graphics().Resize(100, 100, 2.f, false);
  w.Render();
  EXPECT_EQ(s->paints, 2);
  ExpectPixel(w, 70, 70, {89, 0, 0, 255}, 3);
}

TEST_F(GraphicsTest, MouseGoesToTheTopmostControlAndStaysWithItDuringADrag) {
  TestWindow w(200, 100);
  ASSERT_TRUE(w.Open());
  IGraphics& g = w.Graphics();
  auto* under = static_cast<Swatch*>(g.AttachControl(new Swatch({0, 0, 100, 100}, kRed)));
  auto* top = static_cast<Swatch*>(g.AttachControl(new Swatch({50, 0, 150, 100}, kGreen)));
  auto* ignoring = static_cast<Swatch*>(g.AttachControl(new Swatch({60, 0, 70, 100}, kBlue)));
  ignoring->SetIgnoreMouse(true);

  g.OnMouseDown(65, 10, {.L = true}, 1.0);
  g.OnMouseMove(190, 10, {.L = true, .S = true}, 1.1);  // leaves the control, still captured
  g.OnMouseUp(190, 12, {});
  EXPECT_EQ(top->log, (std::vector<std::string>{"down 65,10", "drag 190,10 shift", "up 190,12"}));
  EXPECT_TRUE(under->log.empty());

  // Disabled and hidden controls take no mouse input.
  top->SetDisabled(true);
  EXPECT_EQ(g.HitTest(65, 10), under);
  top->SetDisabled(false);
  top->Hide(true);
  EXPECT_EQ(g.HitTest(65, 10), under);
  EXPECT_EQ(g.HitTest(160, 10), nullptr);
}

TEST_F(GraphicsTest, ASecondQuickClickIsADoubleClick) {
  TestWindow w(100, 100);
  ASSERT_TRUE(w.Open());
  IGraphics& g = w.Graphics();
  auto* s = static_cast<Swatch*>(g.AttachControl(new Swatch({0, 0, 100, 100}, kRed)));
  struct Case {
    double secondAt;
    float secondX;
    const char* second;
  };
  for (const Case& c : {Case{0.3, 12, "dbl"}, Case{0.5, 12, "down"}, Case{0.2, 30, "down"}}) {
    s->log.clear();
    g.OnMouseDown(10, 10, {.L = true}, 10.0);
    g.OnMouseUp(10, 10, {});
    g.OnMouseDown(c.secondX, 10, {.L = true}, 10.0 + c.secondAt);
    g.OnMouseUp(c.secondX, 10, {});
    ASSERT_EQ(s->log.size(), 4u);
    EXPECT_EQ(s->log[2].substr(0, s->log[2].find(' ')), c.second) << c.secondAt << " " << c.secondX;
    g.OnMouseDown(50, 50, {.L = true}, 100.0);  // far in time: starts afresh
    g.OnMouseUp(50, 50, {});
  }
  // A third click right after a double click is a plain click again.
  s->log.clear();
  g.OnMouseDown(10, 10, {.L = true}, 200.0);
  g.OnMouseUp(10, 10, {});
  g.OnMouseDown(10, 10, {.L = true}, 200.1);
  g.OnMouseUp(10, 10, {});
  g.OnMouseDown(10, 10, {.L = true}, 200.2);
  EXPECT_EQ(s->log[4], "down 10,10");
}

TEST_F(GraphicsTest, APressWithoutReleaseEndsTheOpenGestureFirst) {
  TestWindow w(200, 100);
  ASSERT_TRUE(w.Open());
  IGraphics& g = w.Graphics();
  auto* a = static_cast<Swatch*>(g.AttachControl(new Swatch({0, 0, 100, 100}, kRed)));
  auto* b = static_cast<Swatch*>(g.AttachControl(new Swatch({100, 0, 200, 100}, kGreen)));
  g.OnMouseDown(10, 10, {.L = true}, 1.0);
  g.OnMouseMove(20, 10, {.L = true}, 1.1);
  g.OnMouseDown(150, 10, {.L = true}, 5.0);
  EXPECT_EQ(a->log, (std::vector<std::string>{"down 10,10", "drag 20,10", "up 20,10"}));
  EXPECT_EQ(b->log, (std::vector<std::string>{"down 150,10"}));
  EXPECT_EQ(g.GetCapturedControl(), b);
}

TEST_F(GraphicsTest, HoverAndTooltip) {
  TestWindow w(200, 100);
  ASSERT_TRUE(w.Open());
  IGraphics& g = w.Graphics();
  auto* s = static_cast<Swatch*>(g.AttachControl(new Swatch({0, 0, 100, 100}, kRed)));
  s->SetTooltip("Show / hide the second strip");
  g.OnMouseMove(10, 10, {}, 1.0);
  g.OnMouseMove(12, 10, {}, 1.1);
  EXPECT_TRUE(s->GetMouseIsOver());
  g.OnTimer(1.3);
  EXPECT_EQ(g.ShownTooltip(), "");
  g.OnTimer(1.7);
  EXPECT_EQ(g.ShownTooltip(), "Show / hide the second strip");
  w.Render();
  // The tooltip box is drawn over the control, below and right of the pointer.
  ExpectPixel(w, 24, 30, {250, 247, 230, 255}, 3);
  g.OnMouseMove(150, 10, {}, 2.0);
  EXPECT_EQ(s->log, (std::vector<std::string>{"over", "out"}));
  EXPECT_EQ(g.ShownTooltip(), "");
  w.Render();
  ExpectPixel(w, 24, 30, {255, 0, 0, 255});
}

TEST_F(GraphicsTest, CornerResizerScalesTheEditorKeepingItsAspect) {
  TestWindow w(200, 100);
  ASSERT_TRUE(w.Open());
  IGraphics& g = w.Graphics();
  g.AttachCornerResizer(0.5f, 3.f);
  std::vector<std::pair<int, int>> asked;
  g.onPlatformResize = [&](int dw, int dh) { asked.emplace_back(dw, dh); };
  EXPECT_EQ(g.HitTest(195, 95), g.GetCornerResizer());
  g.OnMouseDown(195, 95, {.L = true}, 1.0);
  g.OnMouseMove(295, 95, {.L = true}, 1.1);  // 100 device pixels wider: scale 1.5
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 1.5f);
  g.OnMouseMove(2000, 95, {.L = true}, 1.2);  // far beyond the limit
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 3.f);
  g.OnMouseMove(0, 0, {.L = true}, 1.3);
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 0.5f);
  g.OnMouseUp(0, 0, {});
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), std::make_pair(300, 150));
  EXPECT_EQ(asked.back(), std::make_pair(100, 50));
}

// The handle is the 20 pixel square in the corner: black at alpha 10 of 255 at rest, black
// under the pointer and while it drags, and nothing outside the square.
TEST_F(GraphicsTest, CornerResizerIsAFaintBlackSquareThatDarkensUnderThePointer) {
  TestWindow w(200, 100);
  ASSERT_TRUE(w.Open());
  IGraphics& g = w.Graphics();
  g.AttachControl(new Swatch({0, 0, 200, 100}, nvgRGBA(255, 255, 255, 255)));
  g.AttachCornerResizer(0.5f, 3.f);
  EXPECT_EQ(g.GetCornerResizer()->GetRECT(), IRECT(180, 80, 200, 100));
  const Rgba faint{245, 245, 245, 255}, white{255, 255, 255, 255}, black{0, 0, 0, 255};
  const auto expectSquare = [&](Rgba inside, const char* when) {
    SCOPED_TRACE(when);
    ExpectPixel(w, 180, 80, inside, 1);
    ExpectPixel(w, 199, 99, inside, 1);
    ExpectPixel(w, 179, 90, white, 1);
    ExpectPixel(w, 190, 79, white, 1);
  };
  w.Render();
  expectSquare(faint, "at rest");
  g.OnMouseMove(190, 90, {}, 1.0);
  w.Render();
  expectSquare(black, "under the pointer");
  g.OnMouseMove(100, 50, {}, 1.1);
  w.Render();
  expectSquare(faint, "the pointer gone");
  // While it drags (here to where the scale stays 1), it stays black even off the square.
  g.OnMouseMove(190, 90, {}, 1.2);
  g.OnMouseDown(190, 90, {.L = true}, 1.3);
  g.OnMouseMove(150, 90, {.L = true}, 1.4);
  w.Render();
  expectSquare(black, "dragging");
  g.OnMouseUp(150, 90, {});
  g.OnMouseMove(100, 50, {}, 1.5);
  w.Render();
  expectSquare(faint, "after the drag");
}

TEST_F(GraphicsTest, SeveralWindowsDrawEachInItsOwnContext) {
  TestWindow a(60, 60), b(60, 60);
  ASSERT_TRUE(a.Open());
  ASSERT_TRUE(b.Open());
  a.Graphics().AttachControl(new Swatch({0, 0, 60, 60}, kRed, true));
  b.Graphics().AttachControl(new Swatch({0, 0, 60, 60}, kBlue, true));
  a.Render();
  b.Render();
  a.Render();
  ExpectPixel(a, 30, 30, {255, 0, 0, 255});
  ExpectPixel(b, 30, 30, {0, 0, 255, 255});
}

}  // namespace
}  // namespace qm
