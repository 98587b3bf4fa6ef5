/*
 * Runs a panel script in a JsuiControl and records its drawing calls, so that tests can compare
 * two scripts line by line. Drawing calls land in mLog, which Paint hands out, and outlet messages
 * in mOutlets. Several recorders can live at once: they share one error observer and one list, and
 * an action ends by claiming the new errors for the recorder that acted. The script's clock moves
 * only when SetClock or Advance moves it.
 */
#include "tests/framework/jsui/panel_recorder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "nanovg.h"

namespace qm::test {
namespace {

// --- script errors of every heap, taken by the recorder whose action raised them

std::vector<std::string> gErrors;
// Recorders alive now: the first installs the shared observer and the last removes it.
int gRecorders = 0;

void CollectError(std::string_view label, std::string_view error) {
  gErrors.push_back(std::string(label) + ": " + std::string(error));
}

// 17 significant digits bring a double back exactly, so the script's clock equals mClockMs.
std::string FullPrecision(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// A call line cut into its numbers and the text around them.
struct Tokens {
  // Always one longer than numbers: text[i] stands before numbers[i], and the last entry is the
  // tail, which may be empty.
  std::vector<std::string> text;
  std::vector<double> numbers;
};

// "f(1.5, -2)" gives the texts "f(", ", " and ")" and the numbers 1.5 and -2.
Tokens Split(const std::string& line) {
  Tokens t;
  std::string run;
  bool quoted = false;
  for (size_t i = 0; i < line.size();) {
    const char ch = line[i];
    // Digits inside quotes stay text, so a shown string such as "7.1" must match exactly, whatever
    // the tolerance.
    if (ch == '"') quoted = !quoted;
    const bool startsNumber = !quoted && (std::isdigit(static_cast<unsigned char>(ch)) ||
                                          ((ch == '-' || ch == '.') && i + 1 < line.size() &&
                                           std::isdigit(static_cast<unsigned char>(line[i + 1]))));
    // A digit that follows a letter, digit or underscore belongs to a name, as in "vec2".
    const bool afterName = i > 0 && (std::isalnum(static_cast<unsigned char>(line[i - 1])) || line[i - 1] == '_');
    if (startsNumber && !afterName) {
      char* end = nullptr;
      const double v = std::strtod(line.c_str() + i, &end);
      t.text.push_back(run);
      run.clear();
      t.numbers.push_back(v);
      i = static_cast<size_t>(end - line.c_str());
      continue;
    }
    run += ch;
    ++i;
  }
  t.text.push_back(run);
  return t;
}

// The tolerance is an absolute difference for each number; the text between must be identical.
// Zero or less demands equal lines.
bool LinesMatch(const std::string& a, const std::string& b, double tolerance) {
  if (a == b) return true;
  if (tolerance <= 0) return false;
  const Tokens ta = Split(a), tb = Split(b);
  if (ta.text != tb.text || ta.numbers.size() != tb.numbers.size()) return false;
  for (size_t i = 0; i < ta.numbers.size(); ++i)
    if (!(std::fabs(ta.numbers[i] - tb.numbers[i]) <= tolerance)) return false;
  return true;
}

}  // namespace

PanelRecorder::PanelRecorder(std::string_view script, std::string_view argsJson, IRECT bounds, std::string name)
    : mName(std::move(name)), mArgs(argsJson) {
  if (gRecorders++ == 0) {
    gErrors.clear();
    ScriptHeap::SetErrorObserver(CollectError);
  }
  // The script's clock is the recorder's: set before the script runs, so that tasks it
  // schedules while loading count from it too. Kept on the first line, so that line numbers
  // in error texts stay the script's own.
  mScript = "var __qmClock = 0; __now = function () { return __qmClock; }; ";
  mScript += script;
  mControl = std::make_unique<JsuiControl>(bounds, mScript.c_str(), mArgs.c_str());
  mControl->SetOutletFunc([this](const char* json) { mOutlets.push_back(json); });
  mControl->SetCallLog(&mLog);
  EXPECT_TRUE(mCanvas.Context()) << "no NanoVG context";
  // Claims errors from loading the script before another recorder acts.
  Check();
}

PanelRecorder::~PanelRecorder() {
  // Destroyed first, while the observer is still set, so that errors raised by the teardown are
  // reported too.
  mControl.reset();
  FailOnErrors();
  if (--gRecorders == 0) ScriptHeap::SetErrorObserver(nullptr);
}

void PanelRecorder::Check() {
  for (std::string& e : gErrors) mErrors.push_back(std::move(e));
  gErrors.clear();
}

void PanelRecorder::FailOnErrors() {
  Check();
  for (const std::string& e : mErrors) ADD_FAILURE() << mName << ": script error: " << e;
  mErrors.clear();
}

// Expected errors must be taken before the next Paint or the destructor, which both turn them into
// failures.
std::vector<std::string> PanelRecorder::TakeErrors() {
  Check();
  std::vector<std::string> e;
  e.swap(mErrors);
  return e;
}

std::string PanelRecorder::Eval(std::string_view js) {
  std::string result;
  mControl->Heap().EvalToString(js, result, "test");
  Check();
  return result;
}

// std::stod throws if the result does not begin with a number.
double PanelRecorder::Number(std::string_view js) { return std::stod(Eval(js)); }

void PanelRecorder::Call(const char* function, std::string_view argsJson) {
  mControl->CallFunction(function, std::string(argsJson).c_str());
  Check();
}

void PanelRecorder::Replay(std::string_view historyJson) {
  mControl->ReplayHistory(std::string(historyJson));
  Check();
}

namespace {
IMouseMod MouseMod(Mods m, bool down) {
  IMouseMod mod;
  mod.L = down;
  mod.S = m.shift;
  mod.A = m.alt;
  mod.C = m.ctrl;
  return mod;
}
}  // namespace

void PanelRecorder::Press(float x, float y, Mods mods) {
  mControl->OnMouseDown(x, y, MouseMod(mods, true));
  Check();
}

void PanelRecorder::DoubleClick(float x, float y, Mods mods) {
  mControl->OnMouseDblClick(x, y, MouseMod(mods, true));
  Check();
}

void PanelRecorder::DragTo(float x, float y, Mods mods) {
  // The deltas are zero, so a drag is told by its position alone.
  mControl->OnMouseDrag(x, y, 0, 0, MouseMod(mods, true));
  Check();
}

void PanelRecorder::Release(float x, float y, Mods mods) {
  mControl->OnMouseUp(x, y, MouseMod(mods, false));
  Check();
}

void PanelRecorder::Drag(float x, float y0, float y1, Mods mods) {
  Press(x, y0, mods);
  DragTo(x, y1, mods);
  Release(x, y1, mods);
}

// Sets the time only; Tick must follow for the control to act on it.
void PanelRecorder::SetClock(double ms) {
  mClockMs = ms;
  Eval("__qmClock = " + FullPrecision(ms) + ";");
}

void PanelRecorder::Tick() {
  mControl->Tick();
  Check();
}

void PanelRecorder::Advance(double ms, double stepMs) {
  const double end = mClockMs + ms;
  while (mClockMs < end) {
    // The last step is cut to land on the end: 25 ms in steps of 10 ticks at 10, 20 and 25. stepMs
    // must be above zero for the loop to finish, and a span of zero does not tick.
    SetClock(std::min(end, mClockMs + stepMs));
    Tick();
  }
}

std::vector<std::string> PanelRecorder::Paint() {
  NVGcontext* vg = mCanvas.Context();
  // Drops calls logged since the last paint, so the result holds this frame alone.
  mLog.clear();
  if (!vg) return {};
  const IRECT& r = mControl->FullRect();
  mCanvas.BeginFrame(r.R, r.B);
  mControl->Paint(vg);
  mCanvas.EndFrame();
  FailOnErrors();
  std::vector<std::string> calls;
  // Swaps the contents only: the control keeps a pointer to mLog itself.
  calls.swap(mLog);
  return calls;
}

std::vector<std::string> PanelRecorder::TakeOutlets() {
  std::vector<std::string> out;
  out.swap(mOutlets);
  return out;
}

::testing::AssertionResult SameCalls(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                                     double tolerance, int context) {
  const size_t n = std::min(expected.size(), actual.size());
  size_t first = 0;
  while (first < n && LinesMatch(expected[first], actual[first], tolerance)) ++first;
  // Equal up to the shorter length is not enough; a missing or extra call at the end fails as
  // well.
  if (first == n && expected.size() == actual.size()) return ::testing::AssertionSuccess();

  std::ostringstream out;
  out << "calls differ at call " << first << " (of " << expected.size() << " expected, " << actual.size()
      << " made)\n";
  // Tested before subtracting, as size_t would wrap below zero: with context 3, call 5 starts at 2
  // and call 1 at 0.
  const size_t from = first > static_cast<size_t>(context) ? first - static_cast<size_t>(context) : 0;
  for (size_t i = from; i < first; ++i) out << "    " << i << ": " << expected[i] << "\n";
  out << "  expected " << first << ": " << (first < expected.size() ? expected[first] : "(no more calls)") << "\n";
  out << "  made     " << first << ": " << (first < actual.size() ? actual[first] : "(no more calls)") << "\n";
  for (size_t i = first + 1; i < std::min(expected.size(), first + 1 + static_cast<size_t>(context)); ++i)
    out << "  expected " << i << ": " << expected[i] << "\n";
  for (size_t i = first + 1; i < std::min(actual.size(), first + 1 + static_cast<size_t>(context)); ++i)
    out << "  made     " << i << ": " << actual[i] << "\n";
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace qm::test
