/*
 * Checks how an editor window picks its size and scale, folds away its second strip, lets go of
 * its state on closing, and draws the hidden strip's layers ahead of time. A small harness wires
 * the window to real groups and a real gesture batch, with a plain integer as the view mode.
 * Changing that mode or the open flag does nothing by itself: the size follows when graphics are
 * made or at the next RefreshView(). Only the last test needs a display.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/controls/draw_hook.h"
#include "framework/controls/fold_button.h"
#include "framework/host/editor_window.h"
#include "framework/host/gesture_batch.h"
#include "framework/host/ui_groups.h"
#include "framework/jsui/jsui_control.h"
#include "tests/platform/graphics/test_display.h"

namespace qm {
namespace {

struct EditLog : ParamEditSink {
  void EndParamEdit(int index) override { ends.push_back(index); }
  std::vector<int> ends;
};

const char* const kNames[] = {"", "", "", nullptr};

// A two-strip editor of 1456 x 338 folding to 169, and a one-strip one of 560 x 720.
struct Editor {
  // The window is handed the groups and the batch, and the batch the log, so the members are
  // declared in that order. The callbacks capture this, so an Editor has to stay where it was
  // built.
  explicit Editor(bool twoStrip)
      : groups({kNames, nullptr, nullptr, nullptr, twoStrip}, [this] { return mode; }),
        batch(log),
        window(twoStrip ? EditorGeometry{1456, 338, 169, true, 1.25f} : EditorGeometry{560, 720, 0, false, 1.25f},
               twoStrip ? std::function<int()>([this] { return mode; }) : nullptr, groups, batch) {}
  int mode = 0;
  EditLog log;
  UiGroups groups;
  GestureBatch batch;
  EditorWindow window;
};

TEST(EditorSizing, HostProposalsKeepTheAspectWithinTheScaleLimits) {
  struct Case {
    bool twoStrip;
    bool folded;
    int proposed;
    int width, height;
  };
  // The width decides the scale, which is held between 0.5 and 3, and the height follows from it.
  // 2912 / 1456 is 2, giving 676, or 338 when folded; 100 is raised to 728, half size; 5000 is cut
  // to 560 x 3 = 1680. The proposed height of 1 plays no part.
  for (const Case& c : {Case{true, false, 2912, 2912, 676}, Case{true, true, 2912, 2912, 338},
                        Case{true, false, 100, 728, 169}, Case{false, false, 1120, 1120, 1440},
                        Case{false, false, 5000, 1680, 2160}}) {
    Editor e(c.twoStrip);
    if (c.folded) e.window.mEditorHeight = 169;
    int w = c.proposed, h = 1;
    EXPECT_FALSE(e.window.ConstrainEditorResize(w, h));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.width, c.height)) << c.proposed;
    EXPECT_TRUE(e.window.ConstrainEditorResize(w, h)) << "its own result is accepted";
  }
}

TEST(EditorSizing, GraphicsStartAtTheFoldedOrFullHeight) {
  Editor e(true);
  auto g = e.window.MakeGraphics();
  EXPECT_EQ(g->Width(), 1456);
  EXPECT_EQ(g->Height(), 338);
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 1.25f);
  // Linked with the second strip not open selects the folded height, and MakeGraphics() also
  // stores it in mEditorHeight. Opening the strip brings back 338 although the mode is still
  // linked.
  e.mode = EditorWindow::kViewLinked;
  EXPECT_EQ(e.window.MakeGraphics()->Height(), 169);
  EXPECT_EQ(e.window.mEditorHeight, 169);
  e.window.mSecondStripOpen = true;
  EXPECT_EQ(e.window.MakeGraphics()->Height(), 338);
}

TEST(EditorSizing, ParentResizesBelowOneAndAHalfPixelsAreIgnored) {
  Editor e(false);
  auto g = e.window.MakeGraphics();
  e.window.SetGraphics(g.get());
  bool platformAsked = false;
  g->onPlatformResize = [&](int, int) { platformAsked = true; };
  // One pixel off the current 700 is within the tolerance; following it would move the scale to
  // about 1.252.
  e.window.OnParentWindowResize(701, 900);  // 560 x 1.25 = 700
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 1.25f);
  e.window.OnParentWindowResize(1120, 1440);
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 2.f);
  e.window.OnParentWindowResize(10000, 1);
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 3.f);
  g->SetScreenScale(2.f);
  // Cleared so that only the next resize counts. That size comes from the parent, so it must not
  // be sent back through onPlatformResize.
  platformAsked = false;
  e.window.OnParentWindowResize(2240, 1);  // 2240 device pixels at screen scale 2: draw scale 2
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 2.f);
  EXPECT_FALSE(platformAsked);
}

TEST(EditorFold, LinkingFoldsAndTheButtonUnfolds) {
  Editor e(true);
  auto g = e.window.MakeGraphics();
  e.window.SetGraphics(g.get());
  std::vector<std::pair<int, int>> platform;
  g->onPlatformResize = [&](int w, int h) { platform.emplace_back(w, h); };
  FoldButton button({10, 10, 30, 26}, [&] { return e.window.IsOpenFunc(); }, [&] { e.window.ToggleOpenFunc(); });
  e.window.mFoldButton = &button;
  e.window.RefreshView();
  EXPECT_TRUE(button.IsHidden());
  EXPECT_EQ(g->Height(), 338);

  e.mode = EditorWindow::kViewLinked;
  e.window.RefreshView();
  EXPECT_FALSE(button.IsHidden());
  EXPECT_EQ(g->Height(), 169);
  EXPECT_EQ(platform.back(), std::make_pair(1820, 211));  // 1456 x 169 at 1.25
  button.OnMouseDown(20, 20, {});
  EXPECT_EQ(g->Height(), 169) << "the editor follows at the next pass";
  e.window.RefreshView();
  EXPECT_EQ(g->Height(), 338);
  // Has the effect of another click: it flips the open flag, and the height waits for the pass.
  e.window.ToggleOpenFunc();
  e.window.RefreshView();
  EXPECT_EQ(g->Height(), 169);
  // The open flag is false again by now, so the full height comes from the mode alone: unlinked
  // editors do not fold.
  e.mode = 0;
  e.window.RefreshView();
  EXPECT_TRUE(button.IsHidden());
  EXPECT_EQ(g->Height(), 338);
}

TEST(EditorFold, ClosingForgetsTheControlsAndEndsTheGesture) {
  Editor e(true);
  auto g = e.window.MakeGraphics();
  e.window.SetGraphics(g.get());
  e.window.mViewMode = 2;
  e.groups.SizeLists();
  // This control is destroyed before the Editor declared above it, so the groups must have dropped
  // their pointer by then.
  JsuiControl c({0, 0, 1, 1}, "", "[]");
  e.groups.Add(1, &c);
  e.batch.BeginParamBatch();
  e.batch.Touch(4);
  e.window.mSecondStripOpen = true;
  e.window.OnUIClose();
  EXPECT_EQ(e.log.ends, std::vector<int>{4});
  EXPECT_FALSE(e.batch.Active());
  EXPECT_TRUE(e.batch.Touched().empty());
  EXPECT_EQ(e.window.mViewMode, -1);
  EXPECT_EQ(e.window.GetGraphics(), nullptr);
  EXPECT_TRUE(e.groups.mJsuiByUi[1].empty());
  EXPECT_TRUE(e.window.mSecondStripOpen) << "survives closing";
}

TEST(EditorFold, TheHookPrerendersTwoStaleLayersOfTheFoldedStripPerFrame) {
  QM_REQUIRE_DISPLAY();
  Editor e(true);
  e.mode = EditorWindow::kViewLinked;
  auto graphics = e.window.MakeGraphics();
  IGraphics& g = *graphics;
  PlatformWindow window(g);
  ASSERT_TRUE(window.Open(0, false));
  e.window.SetGraphics(&g);
  e.groups.SizeLists();
  std::vector<JsuiControl*> lower;
  // These four lie at y 200 to 250, below the folded height of 169, so an ordinary frame does not
  // paint them. Each script counts its own paint() runs in n.
  for (int i = 0; i < 4; ++i) {
    auto* c = static_cast<JsuiControl*>(g.AttachControl(
        new JsuiControl(IRECT(100.f * i, 200, 100.f * i + 50, 250), "var n = 0; function paint() { n++; }", "[]")));
    e.groups.Add(0, c);
    lower.push_back(c);
  }
  lower[3]->mDrawDirect = true;  // drawn in the frame only, never pre-rendered
  auto* upper = static_cast<JsuiControl*>(g.AttachControl(new JsuiControl({0, 0, 50, 50}, "", "[]")));
  e.groups.Add(1, upper);
  // Pre-rendering runs from a control's draw, so it happens inside DrawFrame(), within the context
  // the test has made current.
  auto* hook = static_cast<DrawHook*>(
      g.AttachControl(new DrawHook({0, 0, 1, 1}, [&](IGraphics& gr) { e.window.PrerenderHiddenStrip(gr); })));
  e.window.mDrawHook = hook;
  // Gives one digit per lower control, left to right, which is readable while each count stays
  // below ten.
  const auto painted = [&] {
    std::string counts;
    for (JsuiControl* c : lower) {
      std::string n;
      c->Heap().EvalToString("n", n);
      counts += n;
    }
    return counts;
  };
  window.WithContext([&] { g.DrawFrame(); });
  EXPECT_EQ(painted(), "0000") << "the first picture pre-renders nothing";
  e.window.RefreshView();  // folded: marks the hook
  window.WithContext([&] { g.DrawFrame(); });
  // Two layers are allowed per frame, so the third control waits for the next one and 1100 becomes
  // 1110. The last digit stays 0 because that control draws directly.
  EXPECT_EQ(painted(), "1100");
  e.window.RefreshView();
  window.WithContext([&] { g.DrawFrame(); });
  EXPECT_EQ(painted(), "1110");
  e.window.RefreshView();
  window.WithContext([&] { g.DrawFrame(); });
  EXPECT_EQ(painted(), "1110") << "every layer is up to date";
  e.window.RefreshView();
  EXPECT_FALSE(g.NeedsRedraw()) << "with nothing left to pre-render the hook is not marked";
  // Makes one finished layer stale again; the next frame repaints that control alone, turning 1110
  // into 2110.
  lower[0]->CallFunction("redraw", "[]");
  lower[0]->mDirty = true;
  e.window.RefreshView();
  window.WithContext([&] { g.DrawFrame(); });
  EXPECT_EQ(painted(), "2110");
}

}  // namespace
}  // namespace qm
