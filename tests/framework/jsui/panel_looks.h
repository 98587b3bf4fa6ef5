#pragma once
// A panel script and its plain transcription driven through the same steps (messages, mouse
// gestures, the clock) in two recorders; at every paint step the two must make the same calls,
// and at the end they must have sent the same messages. A table of looks per script keeps a
// device's tests to one row per look.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/framework/jsui/panel_recorder.h"

namespace qm::test {

struct LookStep {
  enum Kind { kCall, kPress, kDoubleClick, kDragTo, kRelease, kAdvance, kPaint };
  Kind kind = kPaint;
  const char* function = "";
  std::string args = "[]";
  float x = 0, y = 0;
  Mods mods{};
  double ms = 0;
};

inline LookStep Paint() { return {}; }
inline LookStep Send(const char* function, std::string args) { return {.kind = LookStep::kCall, .function = function, .args = std::move(args)}; }
inline LookStep Press(float x, float y, Mods mods = {}) { return {.kind = LookStep::kPress, .x = x, .y = y, .mods = mods}; }
inline LookStep DoubleClick(float x, float y) { return {.kind = LookStep::kDoubleClick, .x = x, .y = y}; }
inline LookStep DragTo(float x, float y, Mods mods = {}) { return {.kind = LookStep::kDragTo, .x = x, .y = y, .mods = mods}; }
inline LookStep Release(float x, float y) { return {.kind = LookStep::kRelease, .x = x, .y = y}; }
inline LookStep Wait(double ms) { return {.kind = LookStep::kAdvance, .ms = ms}; }

struct Look {
  const char* name;
  std::string args;
  IRECT bounds;
  std::vector<LookStep> steps;
};

inline void Apply(PanelRecorder& r, const LookStep& s) {
  switch (s.kind) {
    case LookStep::kCall: r.Call(s.function, s.args); break;
    case LookStep::kPress: r.Press(s.x, s.y, s.mods); break;
    case LookStep::kDoubleClick: r.DoubleClick(s.x, s.y, s.mods); break;
    case LookStep::kDragTo: r.DragTo(s.x, s.y, s.mods); break;
    case LookStep::kRelease: r.Release(s.x, s.y, s.mods); break;
    case LookStep::kAdvance: r.Advance(s.ms); break;
    case LookStep::kPaint: break;
  }
}

// Every paint of the look must draw something and draw it call for call as the transcription.
inline void ExpectSameLook(std::string_view script, std::string_view plain, const Look& look) {
  SCOPED_TRACE(look.name);
  PanelRecorder drawn(script, look.args, look.bounds, std::string(look.name) + " (script)");
  PanelRecorder written(plain, look.args, look.bounds, std::string(look.name) + " (transcription)");
  int paint = 0;
  for (const LookStep& s : look.steps) {
    if (s.kind != LookStep::kPaint) {
      Apply(drawn, s);
      Apply(written, s);
      continue;
    }
    SCOPED_TRACE("paint " + std::to_string(++paint));
    const std::vector<std::string> want = written.Paint();
    EXPECT_FALSE(want.empty());
    EXPECT_TRUE(SameCalls(want, drawn.Paint()));
  }
  EXPECT_EQ(written.TakeOutlets(), drawn.TakeOutlets());
}

inline void ExpectSameLooks(std::string_view script, std::string_view plain, std::span<const Look> looks) {
  for (const Look& look : looks) ExpectSameLook(script, plain, look);
}

}  // namespace qm::test
