/*
 * Plays a generated signal through a plug-in instance block by block, the way a host would, and
 * opens its editor in a test window. Random states are drawn from the caller's generator and set
 * on the instance, then the signal runs through Play, which fires the host's timers between
 * blocks, and AllFinite checks the result. The editor half shares the instance's host context, so
 * the view's timers can run from the same idle passes. On Windows that half is a stub that reports
 * no display.
 */
#include "tests/family/family.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if !defined(_WIN32)
#include "tests/platform/graphics/test_display.h"
#endif

namespace qm::family {

using namespace vst3;

// The noise has a fixed seed and is drawn left before right in each frame, so equal arguments give
// equal signals.
Stereo TestSignal(double sampleRate, double seconds) {
  const size_t frames = static_cast<size_t>(sampleRate * seconds);
  Stereo s{std::vector<double>(frames), std::vector<double>(frames)};
  constexpr double kLevelsDb[] = {-36.0, -6.0, -18.0, 0.0, -30.0, -12.0};
  constexpr double kStepSeconds = 0.25;
  Random noise(7);
  for (size_t n = 0; n < frames; ++n) {
    const double t = static_cast<double>(n) / sampleRate;
    // The six levels repeat every 1.5 seconds: at 1.6 s, 1.6 / 0.25 gives step 6, which wraps to 0
    // and -36 dB.
    const size_t step = static_cast<size_t>(t / kStepSeconds) % std::size(kLevelsDb);
    const double gain = std::pow(10.0, kLevelsDb[step] / 20.0);
    const double low = std::sin(2.0 * std::numbers::pi * 110.0 * t);
    const double high = std::sin(2.0 * std::numbers::pi * 1730.0 * t + 0.3);
    s.left[n] = gain * (0.6 * low + 0.3 * high + 0.05 * (noise.Unit() - 0.5));
    // The high tone has the opposite sign to the left's, so the channels differ in more than
    // level.
    s.right[n] = gain * (0.5 * low - 0.35 * high + 0.05 * (noise.Unit() - 0.5));
  }
  return s;
}

double DrawValue(const ParameterInfo& info, Random& random) {
  // With a stepCount of 3 the draw is Below(4), and the results lie on thirds. A stepCount of 0
  // must not get here, as it would divide by zero.
  if (info.stepCount > 0) return static_cast<double>(random.Below(info.stepCount + 1)) / info.stepCount;
  return random.Unit();
}

std::vector<ParameterInfo> SettableParams(testhost::Instance& instance) {
  std::vector<ParameterInfo> params;
  for (int i = 0; i < instance.ParamCount(); ++i) {
    const ParameterInfo info = instance.ParamInfo(i);
    if (!(info.flags & ParameterInfo::kIsReadOnly)) params.push_back(info);
  }
  return params;
}

// The returned values follow the order of SettableParams, so with read-only parameters present
// their positions are not parameter indexes.
std::vector<double> SetRandomState(testhost::Instance& instance, Random& random) {
  std::vector<double> values;
  for (const ParameterInfo& info : SettableParams(instance)) {
    const double value = DrawValue(info, random);
    values.push_back(value);
    instance.Controller()->setParamNormalized(info.id, value);
    instance.SetParameter(info.id, value);
  }
  // A short silent block runs with the new values before the caller plays its own signal.
  const Stereo quiet{std::vector<double>(64), std::vector<double>(64)};
  Play(instance, quiet, 64);
  return values;
}

void Idle(testhost::Instance& instance, int passes) {
  for (int i = 0; i < passes; ++i) instance.Context().FireTimers();
}

// The block size must be positive, or the offset would never advance. The last block takes what is
// left: 1000 frames in blocks of 256 end with one of 232.
Stereo Play(testhost::Instance& instance, const Stereo& signal, int block, int idlePasses) {
  Stereo out{std::vector<double>(signal.size()), std::vector<double>(signal.size())};
  for (size_t offset = 0; offset < signal.size(); offset += static_cast<size_t>(block)) {
    const int n = static_cast<int>(std::min(static_cast<size_t>(block), signal.size() - offset));
    instance.Process(std::vector<const double*>{signal.left.data() + offset, signal.right.data() + offset},
                     std::vector<double*>{out.left.data() + offset, out.right.data() + offset}, n);
    Idle(instance, idlePasses);
  }
  return out;
}

// Stops at the first bad frame; `where` is left untouched when all are finite.
bool AllFinite(const Stereo& output, std::string& where) {
  for (size_t n = 0; n < output.size(); ++n) {
    if (!std::isfinite(output.left[n]) || !std::isfinite(output.right[n])) {
      where = "frame " + std::to_string(n) + ": " + std::to_string(output.left[n]) + ", " +
              std::to_string(output.right[n]);
      return false;
    }
  }
  return true;
}

#if defined(_WIN32)
bool DisplayAvailable() {
  return false;
}
struct OpenEditor::Impl {};
OpenEditor::OpenEditor(testhost::Instance&) {}
OpenEditor::~OpenEditor() = default;
#else
bool DisplayAvailable() {
  return test::EnsureDisplay();
}

// The host's window and the frame around the view, which hands the view the host's run loop.
struct OpenEditor::Impl final : IPlugFrame {
  explicit Impl(testhost::HostContext& context) : context(context) {}
  tresult queryInterface(const TUID iid, void** obj) override {
    if (IRunLoop::iid.Matches(iid)) return context.queryInterface(iid, obj);
    if (FUnknown::iid.Matches(iid) || IPlugFrame::iid.Matches(iid)) return *obj = this, kResultOk;
    return *obj = nullptr, kNoInterface;
  }
  // The count is fixed because the OpenEditor owns this object, not its references.
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult resizeView(IPlugView* view, ViewRect* r) override { return view->onSize(r); }

  testhost::HostContext& context;
  std::unique_ptr<test::ParentWindow> parent;
};

// mView stays null when there is no display, no view or a refused attach, and the destructor then
// has nothing to close.
OpenEditor::OpenEditor(testhost::Instance& instance) : mImpl(std::make_unique<Impl>(instance.Context())) {
  if (!DisplayAvailable()) return;
  mView = instance.Controller()->createView("editor");
  if (!mView) return;
  ViewRect size{};
  mView->getSize(&size);
  mImpl->parent = std::make_unique<test::ParentWindow>(std::max(1, size.right - size.left),
                                                       std::max(1, size.bottom - size.top));
  // The frame is set before attaching so that the view can already ask it for the run loop while
  // it attaches.
  mView->setFrame(mImpl.get());
  if (mView->attached(mImpl->parent->Handle(), test::ParentWindow::PlatformType()) != kResultOk) {
    mView->release();
    mView = nullptr;
  }
}

OpenEditor::~OpenEditor() {
  if (mView) {
    // The view is detached and released here, before mImpl destroys the window and the frame it
    // uses.
    mView->removed();
    mView->setFrame(nullptr);
    mView->release();
  }
}
#endif

}  // namespace qm::family
