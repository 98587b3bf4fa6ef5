#pragma once
// Panel scripts proven call for call. A PanelRecorder is a real panel control (heap, prelude,
// natives, skip rectangles, mouse and outlets as the editor has them) painting into a NanoVG
// context without GL, with its call log attached: a paint gives the `mgraphics` calls it made,
// one line each, numbers at full precision. Text metrics are the real ones of the embedded
// faces. A plain transcription of what a panel must draw is loaded the same way, and SameCalls
// holds the two lists against each other. Any script error in a recorder's heap fails the test.
//
//   PanelRecorder script(embedded::pellan_panel::pellan_ui_js, "[\"knob\", 3]", {0, 0, 60, 70});
//   PanelRecorder plain(embedded::pellan_plain::knob_js, "[\"knob\", 3]", {0, 0, 60, 70});
//   script.Call("msg_float", "[0.25]");
//   plain.Call("msg_float", "[0.25]");
//   EXPECT_TRUE(SameCalls(plain.Paint(), script.Paint()));

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/jsui/jsui_control.h"
#include "tests/platform/graphics/recording_canvas.h"

namespace qm::test {

// Key and pointer modifiers of a mouse gesture.
struct Mods {
  bool shift = false, alt = false, ctrl = false;
};

class PanelRecorder {
 public:
  // `script` is a joined panel script (or a transcription), `argsJson` its argument list as a
  // JSON array, `bounds` its rectangle in panel coordinates. `name` labels its failures.
  PanelRecorder(std::string_view script, std::string_view argsJson, IRECT bounds, std::string name = "panel");
  ~PanelRecorder();
  PanelRecorder(const PanelRecorder&) = delete;
  PanelRecorder& operator=(const PanelRecorder&) = delete;

  JsuiControl& Control() { return *mControl; }

  // Evaluates JavaScript in the heap and returns the result's string form.
  std::string Eval(std::string_view js);
  double Number(std::string_view js);
  // A message of the patch: the global function `function` with the elements of `argsJson`.
  void Call(const char* function, std::string_view argsJson = "[]");
  // Replays a history of [function, arguments] pairs, as an editor does when it opens.
  void Replay(std::string_view historyJson);

  // Mouse gestures in panel coordinates, through the control's own handlers.
  void Press(float x, float y, Mods mods = {});
  void DoubleClick(float x, float y, Mods mods = {});
  void DragTo(float x, float y, Mods mods = {});
  void Release(float x, float y, Mods mods = {});
  // A press at (x, y0), one move to (x, y1) and the release there.
  void Drag(float x, float y0, float y1, Mods mods = {});

  // The script's clock (`__now`, in ms), and the idle tick that runs its due tasks.
  void SetClock(double ms);
  double Clock() const { return mClockMs; }
  void Tick();
  // Moves the clock on by `ms`, ticking every `stepMs` on the way.
  void Advance(double ms, double stepMs = 16);

  // The calls of one paint, in order.
  std::vector<std::string> Paint();
  // The messages sent through `outlet` since the last call, as JSON arrays.
  std::vector<std::string> TakeOutlets();
  // Script errors seen so far and not yet reported, taken out so that they no longer fail the
  // test: for tests that provoke one on purpose. The others fail the test at the next paint or
  // when the recorder goes.
  std::vector<std::string> TakeErrors();

 private:
  // Takes the errors the last action raised; FailOnErrors reports every one not taken.
  void Check();
  void FailOnErrors();

  std::string mName, mScript, mArgs;
  double mClockMs = 0;
  RecordingCanvas mCanvas;
  std::unique_ptr<JsuiControl> mControl;
  std::vector<std::string> mLog, mOutlets, mErrors;
};

// Holds `actual` against `expected` line by line: on a difference, names the first differing
// call with a few calls of context on either side. With a tolerance, numbers in a line may
// differ by that much (absolute) and still match; text must match exactly.
::testing::AssertionResult SameCalls(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                                     double tolerance = 0, int context = 3);

}  // namespace qm::test
