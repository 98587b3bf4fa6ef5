#pragma once
// Test support for a device's panel scripts: one script in a control and heap of its own, with a
// panel control's size and argument list, the messages of its outlet recorded, and the mouse
// calls the host makes.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/jsui/jsui_control.h"

namespace qm::test {

class ScriptControl {
 public:
  ScriptControl(std::string_view script, std::string args, IRECT bounds)
      : mArgs(std::move(args)), mControl(bounds, script.data(), mArgs.c_str()) {
    mControl.SetOutletFunc([this](const char* json) { sent.push_back(json); });
  }
  ScriptControl(const ScriptControl&) = delete;
  ScriptControl& operator=(const ScriptControl&) = delete;

  std::string Eval(const std::string& js) {
    std::string r;
    mControl.Heap().EvalToString(js, r);
    return r;
  }
  double Number(const std::string& js) { return std::stod(Eval(js)); }
  void Call(const char* function, const std::string& args) { mControl.CallFunction(function, args.c_str()); }
  // Mouse calls with the host's eight arguments: x, y, button, cmd, shift, 0, option, ctrl.
  void Press(double x, double y, bool shift = false, bool option = false) { Call("onclick", Args(x, y, 1, shift, option)); }
  void Move(double x, double y, bool shift = false) { Call("ondrag", Args(x, y, 1, shift, false)); }
  void Release(double x, double y) { Call("ondrag", Args(x, y, 0, false, false)); }
  // A press at `y0`, one move to `y1` and the release there.
  void Drag(double y0, double y1, bool shift = false) {
    Press(10, y0, shift);
    Move(10, y1, shift);
    Release(10, y1);
  }
  // The messages sent since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(sent);
    return out;
  }
  const std::string& Error() const { return mControl.LastError(); }

  std::vector<std::string> sent;

 private:
  static std::string Args(double x, double y, int button, bool shift, bool option) {
    return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(button) + ", 0, " +
           (shift ? "1" : "0") + ", 0, " + (option ? "1" : "0") + ", 0]";
  }
  std::string mArgs;
  JsuiControl mControl;
};

}  // namespace qm::test
