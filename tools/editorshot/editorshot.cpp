// Loads a bundle as a host does, opens its editor as a child of a window of our own and drives
// it with real pointer events (xdotool through the X server on Linux, SendInput on Windows): a
// drag on a control, a host resize, a fold by parameter and a click on the fold button, closing
// and reopening. It checks that the gesture's edits arrive bracketed and saves screenshots of the
// window. The first picture's time and the idle editor's processor share are printed as figures
// only: they depend on what else the machine is doing, and the benchmark measures them.
//
//   qm_editorshot BUNDLE OUT_DIR [--width PANEL_WIDTH] [--drag X Y DY]
//                 [--fold PARAM BUTTON_X BUTTON_Y | --no-fold] [--expect PARAM VALUE]
//
// Coordinates are unscaled panel pixels; --expect checks a parameter's plain value after the
// drag. The host resize stays within the screen. Exit status 0 when every check passed.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/editorshot/desk.h"
#include "tools/testhost/test_host.h"

namespace qm {
namespace {

using namespace vst3;
using Clock = std::chrono::steady_clock;

int gFailures = 0, gPasses = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  ++(ok ? gPasses : gFailures);
}

using editorshot::Desk;

void Figure(const std::string& what) {
  std::printf("time %s\n", what.c_str());
  std::fflush(stdout);
}

// Pumps the host's loop until `done` holds or `seconds` have passed, and says whether it held. The
// bound only keeps a broken editor from hanging the run: a loaded machine may take long.
template <typename Done>
bool PumpUntil(Desk& desk, testhost::HostContext& host, double seconds, Done done) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() >= end) return false;
    desk.Pump(0.005, host);
  }
  return true;
}

std::string EditText(const std::vector<testhost::Edit>& edits) {
  std::string s;
  for (const auto& e : edits) {
    const char* kind = e.kind == testhost::Edit::kBegin ? "begin" : e.kind == testhost::Edit::kEnd ? "end" : "value";
    s += std::string(kind) + " " + std::to_string(e.id) + ", ";
  }
  return s;
}

int Run(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: qm_editorshot BUNDLE OUT_DIR [--width W] [--drag X Y DY] [--fold PARAM BX BY | --no-fold] [--expect PARAM VALUE]\n");
    return 2;
  }
  const std::string bundle = argv[1], out = argv[2];
  float dragX = 100, dragY = 50, dragDy = -30;
  int foldParam = 2;
  float foldX = 360, foldY = 84, panelWidth = 400;
  int expectParam = -1;
  double expectValue = 0.0;
  for (int i = 3; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--expect") && i + 2 < argc) {
      expectParam = std::stoi(argv[++i]), expectValue = std::stod(argv[++i]);
    } else if (!std::strcmp(argv[i], "--drag") && i + 3 < argc) {
      dragX = std::stof(argv[++i]), dragY = std::stof(argv[++i]), dragDy = std::stof(argv[++i]);
    } else if (!std::strcmp(argv[i], "--fold") && i + 3 < argc) {
      foldParam = std::stoi(argv[++i]), foldX = std::stof(argv[++i]), foldY = std::stof(argv[++i]);
    } else if (!std::strcmp(argv[i], "--width") && i + 1 < argc) {
      panelWidth = std::stof(argv[++i]);
    } else if (!std::strcmp(argv[i], "--no-fold")) {
      foldParam = -1;
    }
  }
  if (!test::EnsureDisplay()) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  std::string error;
  auto module = testhost::Module::Load(bundle, error);
  if (!module) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  auto instance = testhost::Instance::Create(*module, {}, error);
  if (!instance) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  testhost::HostContext& host = instance->Context();
  Desk desk;

  double firstPicture = 0.0;
  bool shown = false;
  const auto open = [&]() -> IPlugView* {
    IPlugView* view = instance->Controller()->createView("editor");
    if (!view) return nullptr;
    view->setFrame(&desk);
    desk.Watch(view);
    ViewRect r{};
    view->getSize(&r);
    desk.Resize(r.Width(), r.Height());
    const auto start = Clock::now();
    if (view->attached(desk.Parent(), desk.Type()) != kResultOk) {
      view->release();
      return nullptr;
    }
    // The first picture: the panel's middle shows something.
    shown = PumpUntil(desk, host, 30.0, [&] { return desk.LitNear(r.Width() / 2, r.Height() / 2); });
    firstPicture = std::chrono::duration<double>(Clock::now() - start).count();
    desk.Pump(0.3, host);
    return view;
  };

  IPlugView* view = open();
  Check(view != nullptr, "the editor opens in a window of its own with a GL context");
  if (!view) return 1;
  Check(shown, "the editor shows its first picture");
  Figure("first full picture in " + std::to_string(int(firstPicture * 1000)) + " ms");
  {
    // An open editor with nothing moving: the host's loop keeps running, the editor idles.
    desk.Pump(1.0, host);
    const double cpu = Desk::CpuSeconds();
    const auto start = Clock::now();
    desk.Pump(2.0, host);
    const double share = (Desk::CpuSeconds() - cpu) / std::chrono::duration<double>(Clock::now() - start).count();
    Figure("an idle editor takes " + std::to_string(share * 100).substr(0, 4) + " % of a core");
  }
  ViewRect size{};
  view->getSize(&size);
  Check(desk.Screenshot(out + "/editor_open.png"), "screenshot of the open editor");

  // A drag with the real pointer: press, move in steps, release.
  const float s = float(size.Width()) / panelWidth;  // window pixels per panel pixel
  const auto px = [&](float v) { return static_cast<int>(std::lround(v * s)); };
  instance->Handler().edits.clear();
  desk.Press(px(dragX), px(dragY), host);
  for (int step = 1; step <= 5; ++step) desk.MoveTo(px(dragX), px(dragY + dragDy * float(step) / 5.f), host);
  desk.Release(px(dragX), px(dragY + dragDy), host);
  PumpUntil(desk, host, 10.0, [&] {
    const auto& e = instance->Handler().edits;
    return !e.empty() && e.back().kind == testhost::Edit::kEnd;
  });
  const std::string edits = EditText(instance->Handler().edits);
  std::printf("     edits: %s\n", edits.c_str());
  Check(edits.rfind("begin ", 0) == 0 && edits.find("value ") != std::string::npos && edits.find("end ") != std::string::npos,
        "the drag's edits arrive as begin, values, end");
  if (expectParam >= 0) {
    const double value = instance->Plain(static_cast<ParamID>(expectParam));
    Check(std::fabs(value - expectValue) < 1e-6,
          "parameter " + std::to_string(expectParam) + " is " + std::to_string(value) + " after the drag");
  }
  Check(desk.Screenshot(out + "/editor_dragged.png"), "screenshot after the drag");

  // The host resizes the view: the editor keeps its aspect and follows. A third larger when that
  // fits on the screen, else a quarter smaller.
  int screenW, screenH;
  Desk::ScreenSize(screenW, screenH);
  ViewRect bigger{0, 0, size.Width() * 4 / 3, size.Height() * 4 / 3};
  view->checkSizeConstraint(&bigger);
  if (bigger.Width() > screenW || bigger.Height() > screenH) {
    bigger = ViewRect{0, 0, size.Width() * 3 / 4, size.Height() * 3 / 4};
    view->checkSizeConstraint(&bigger);
  }
  desk.Resize(bigger.Width(), bigger.Height());
  view->onSize(&bigger);
  ViewRect now{};
  PumpUntil(desk, host, 10.0, [&] {
    view->getSize(&now);
    return now.Width() == bigger.Width() && now.Height() == bigger.Height() &&
           desk.LitNear(bigger.Width() - 20, bigger.Height() - 20);
  });
  desk.Pump(0.3, host);
  view->getSize(&now);
  Check(now.Width() == bigger.Width() && now.Height() == bigger.Height(),
        "a host resize to " + std::to_string(bigger.Width()) + " x " + std::to_string(bigger.Height()) + " is followed");
  Check(desk.Screenshot(out + "/editor_resized.png"), "screenshot after the resize");
  Check(desk.LitNear(bigger.Width() - 20, bigger.Height() - 20), "the resized editor is drawn to its corner");

  // Fold: the parameter links the strips; the idle pass folds; the fold button unfolds. An editor
  // that starts linked starts folded: unlinking first shows both strips.
  if (foldParam >= 0) {
    const auto fold = static_cast<ParamID>(foldParam);
    // One strip is half the editor, give or take the rounding of each height to whole pixels.
    const auto halfOf = [](int small, int large) { return std::abs(small * 2 - large) <= 1; };
    const auto setFold = [&](double v) {
      const int before = now.Height();
      instance->Controller()->setParamNormalized(fold, v);
      PumpUntil(desk, host, 10.0, [&] {
        view->getSize(&now);
        return now.Height() != before;
      });
      desk.Pump(0.1, host);
      view->getSize(&now);
      desk.Resize(now.Width(), now.Height());
      desk.Pump(0.1, host);
    };
    if (instance->Controller()->getParamNormalized(fold) >= 0.5) {
      setFold(0.0);
      Check(halfOf(bigger.Height(), now.Height()), "the editor starts folded; unlinking unfolds it");
    }
    const int unfolded = now.Height();
    setFold(1.0);
    Check(halfOf(now.Height(), unfolded), "linking folds the editor to one strip");
    Check(desk.Screenshot(out + "/editor_folded.png"), "screenshot of the folded editor");
    const float s2 = float(now.Width()) / float(size.Width()) * s;
    const int bx = static_cast<int>(std::lround(foldX * s2)), by = static_cast<int>(std::lround(foldY * s2));
    desk.Press(bx, by, host);
    desk.Release(bx, by, host);
    PumpUntil(desk, host, 10.0, [&] {
      view->getSize(&now);
      return now.Height() == unfolded;
    });
    Check(now.Height() == unfolded, "the fold button unfolds it");
  }

  // Close and reopen.
  desk.Watch(nullptr);
  view->removed();
  view->release();
  desk.Pump(0.1, host);
  view = open();
  Check(view != nullptr, "the editor opens again");
  if (view) {
    Check(shown, "the reopened editor shows its picture");
    Check(desk.Screenshot(out + "/editor_reopened.png"), "screenshot of the reopened editor");
    desk.Watch(nullptr);
    view->removed();
    view->release();
  }
  instance.reset();
  module.reset();
  std::printf("%d passed, %d failed\n", gPasses, gFailures);
  return gFailures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) { return qm::Run(argc, argv); }
