// The idle pass: host changes into the patch, monitor routes, timers, the dump, and the rule
// that the patch never overrules the host: not on a restore, not on automation.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tests/framework/host/runtime_test_support.h"

namespace qm {
namespace {

using testing::FakeParam;
using testing::PatchDoc;
using testing::PlayPatch;
using testing::ScriptErrorLog;
using testing::SetFakeClockMs;
using Log = std::vector<std::string>;

Log Edits(const Log& log) {
  Log edits;
  for (const std::string& line : log) {
    if (line.rfind("begin", 0) == 0 || line.rfind("value", 0) == 0 || line.rfind("end", 0) == 0) edits.push_back(line);
  }
  return edits;
}

Log PanelCalls(const Log& log) {
  Log calls;
  for (const std::string& line : log) {
    if (line.rfind("ui ", 0) == 0) calls.push_back(line);
  }
  return calls;
}

double PatchValue(RuntimeBridge& runtime, int index) {
  std::string text;
  runtime.Heap().CallWithResult("RT.paramValue", &text, index);
  return std::stod(text);
}

// Two linked thresholds, as on a two-section device: with Link on, moving either moves the
// other; `change` nodes stop the echo between them. Panels ui 0 and 1 show them, and are the
// knobs (ui 10 and 11 turn them).
const std::string kLinkedTwins = PatchDoc(
    R"({"id": "a", "cls": "param", "param": {"index": 0, "kind": "float", "min": 0.0, "duv": 10.0, "init": 2.0}},
       {"id": "b", "cls": "param", "param": {"index": 1, "kind": "float", "min": 0.0, "duv": 10.0, "init": 2.0}},
       {"id": "link", "cls": "param", "param": {"index": 2, "kind": "enum", "min": 0.0, "duv": 1.0, "init": 1.0}},
       {"id": "ca", "cls": "change", "nout": 3}, {"id": "cb", "cls": "change", "nout": 3},
       {"id": "gab", "cls": "gate", "nout": 1}, {"id": "gba", "cls": "gate", "nout": 1},
       {"id": "showA", "cls": "jsui", "ui": 0}, {"id": "showB", "cls": "jsui", "ui": 1},
       {"id": "knobA", "cls": "jsui", "ui": 10}, {"id": "knobB", "cls": "jsui", "ui": 11})",
    R"(["a", 0, "showA", 0, 10], ["a", 0, "ca", 0, 5], ["ca", 0, "gab", 1], ["gab", 0, "b", 0],
       ["b", 0, "showB", 0, 10], ["b", 0, "cb", 0, 5], ["cb", 0, "gba", 1], ["gba", 0, "a", 0],
       ["link", 0, "gab", 0], ["link", 0, "gba", 0], ["knobA", 0, "a", 0], ["knobB", 0, "b", 0])");
const std::vector<FakeParam> kTwinRanges = {{0, 10, 2}, {0, 10, 2}, {0, 1, 1, true}};

struct Twins {
  testing::PlayedPatch played;
  IdlePass pass;
  explicit Twins() : played(PlayPatch(kLinkedTwins, kTwinRanges)), pass(*played.runtime, {}, nullptr) {
    pass.SetDumpPath("");
    pass.Run();  // the first pass, which counts as a restore
    played.host->TakeLog();
  }
  testing::FakeRuntimeHost& host() { return *played.host; }
  RuntimeBridge& runtime() { return *played.runtime; }
};

TEST(RuntimeModule, ARestoreKeepsEveryRestoredValueAndSendsNoEdit) {
  ScriptErrorLog errors;
  for (double link : {1.0, 0.0}) {
    Twins twins;
    twins.host().Restore({0.0, 5.0, link});
    twins.pass.Run();
    const Log log = twins.host().TakeLog();
    EXPECT_EQ(Edits(log), Log{}) << "link " << link;
    EXPECT_EQ(twins.host().Value(0), 0.0);
    EXPECT_EQ(twins.host().Value(1), 5.0);
    EXPECT_EQ(PatchValue(twins.runtime(), 0), 0.0);
    EXPECT_EQ(PatchValue(twins.runtime(), 1), 5.0);
    EXPECT_EQ(PanelCalls(log), (Log{"ui 0 msg_int [0]", "ui 1 msg_int [5]"}));

    // The next gesture starts from the restored values, with the patch's memory intact.
    twins.host().BeginGesture();
    twins.runtime().JsuiOutlet(10, "[4]");
    twins.host().EndGesture();
    if (link == 1.0) {
      // The twin's echo comes back once, until the change node stops it.
      EXPECT_EQ(Edits(twins.host().TakeLog()),
                (Log{"begin 0", "value 0 4", "begin 1", "value 1 4", "value 0 4", "end 0", "end 1"}));
    } else {
      EXPECT_EQ(Edits(twins.host().TakeLog()), (Log{"begin 0", "value 0 4", "end 0"}));
    }
  }
  EXPECT_EQ(errors.Errors(), Log{});
}

TEST(RuntimeModule, ARestoreSendsEveryValueAgainEvenWhereNothingChanged) {
  Twins twins;
  twins.host().Restore({0.0, 2.0, 1.0});  // only the first threshold differs
  twins.pass.Run();
  const Log log = twins.host().TakeLog();
  EXPECT_EQ(Edits(log), Log{});
  EXPECT_EQ(PanelCalls(log), (Log{"ui 0 msg_int [0]", "ui 1 msg_int [2]"}));
  twins.pass.Run();
  EXPECT_EQ(twins.host().TakeLog(), Log{});
}

TEST(RuntimeModule, AutomationDrivesItsTwinButIsNeverWrittenBack) {
  ScriptErrorLog errors;
  Twins twins;
  twins.host().SetFromHost(0, 7.0);
  twins.pass.Run();
  EXPECT_EQ(Edits(twins.host().TakeLog()), (Log{"begin 1", "value 1 7", "end 1"}));

  // Both lanes in one pass: each keeps its own value.
  twins.host().SetFromHost(0, 1.0);
  twins.host().SetFromHost(1, 9.0);
  twins.pass.Run();
  EXPECT_EQ(Edits(twins.host().TakeLog()), Log{});
  EXPECT_EQ(PatchValue(twins.runtime(), 0), 1.0);
  EXPECT_EQ(PatchValue(twins.runtime(), 1), 9.0);

  // Outside the pass the panel acts as written.
  twins.runtime().JsuiOutlet(11, "[3]");
  EXPECT_EQ(Edits(twins.host().TakeLog()), (Log{"begin 1", "value 1 3", "end 1", "begin 0", "value 0 3", "end 0",
                                                "begin 1", "value 1 3", "end 1"}));
  EXPECT_EQ(errors.Errors(), Log{});
}

TEST(RuntimeModule, TheFirstPassCountsAsARestore) {
  auto played = PlayPatch(kLinkedTwins, kTwinRanges);
  IdlePass pass(*played.runtime, {}, nullptr);
  pass.SetDumpPath("");
  played.host->SetFromHost(0, 0.0);  // the host restored before the timer ran
  played.host->SetFromHost(1, 5.0);
  played.host->TakeLog();
  pass.Run();
  EXPECT_EQ(Edits(played.host->TakeLog()), Log{});
  EXPECT_EQ(PatchValue(*played.runtime, 0), 0.0);
  EXPECT_EQ(PatchValue(*played.runtime, 1), 5.0);
}

TEST(RuntimeModule, WhileARestoreRunsOnAnotherThreadThePatchWritesNothing) {
  Twins twins;
  twins.host().SetRestoreCount(1);  // begun, values not all written yet
  twins.runtime().JsuiOutlet(10, "[6]");
  EXPECT_EQ(Edits(twins.host().TakeLog()), Log{});
  twins.host().SetFromHost(0, 0.0);  // part of the restore
  twins.pass.Run();
  EXPECT_EQ(Edits(twins.host().TakeLog()), Log{});
  twins.host().SetFromHost(1, 5.0);  // the rest of it
  twins.host().SetRestoreCount(2);
  twins.pass.Run();
  EXPECT_EQ(Edits(twins.host().TakeLog()), Log{});
  EXPECT_EQ(PatchValue(twins.runtime(), 0), 0.0);
  EXPECT_EQ(PatchValue(twins.runtime(), 1), 5.0);
  // Delivered: writes are edits again.
  twins.runtime().JsuiOutlet(10, "[6]");
  EXPECT_EQ(Edits(twins.host().TakeLog()), (Log{"begin 0", "value 0 6", "end 0", "begin 1", "value 1 6", "end 1",
                                                "begin 0", "value 0 6", "end 0"}));
}

TEST(RuntimeIdlePass, ValuesTheHostChangedOnTheWayGoBackToThePatch) {
  Twins twins;
  ASSERT_TRUE(twins.runtime().Heap().Eval("__hostSetParam(2, 0.4)"));  // the host rounds it to 0
  EXPECT_EQ(twins.runtime().LastKnownValue(2), 0.4);
  twins.host().TakeLog();
  twins.pass.Run();
  EXPECT_EQ(PatchValue(twins.runtime(), 2), 0.0);
  twins.pass.Run();  // nothing changed: nothing sent
  EXPECT_EQ(twins.host().TakeLog(), Log{});
}

TEST(RuntimeIdlePass, ValuesReachThePatchExactly) {
  Twins twins;
  twins.host().SetFromHost(0, 0.1 + 0.2);
  twins.pass.Run();
  EXPECT_EQ(PatchValue(twins.runtime(), 0), 0.1 + 0.2);
}

TEST(RuntimeIdlePass, MonitorRoutesFollowTheirIntervalsFromTheSendingPass) {
  ScriptErrorLog errors;
  const std::string patch = PatchDoc(R"({"id": "fast", "cls": "snapshot"}, {"id": "slow", "cls": "snapshot"},
      {"id": "o1", "cls": "jsui", "ui": 1}, {"id": "o2", "cls": "jsui", "ui": 2})",
                                R"(["fast", 0, "o1", 0], ["slow", 0, "o2", 0])");
  SetFakeClockMs(1000);
  auto played = PlayPatch(patch, {});
  IdlePass pass(*played.runtime, {{"fast", 0, 5.0}, {"slow", 1, 60.0}, {"obj-missing", 0, 5.0}}, nullptr);
  pass.SetDumpPath("");
  played.host->SetMonitor(0, 0.1234567891234);
  played.host->SetMonitor(1, std::numeric_limits<double>::quiet_NaN());
  Log sent;
  for (int i = 0; i < 7; ++i) {
    SetFakeClockMs(1000 + 20 * i);
    pass.Run();
    for (const std::string& call : PanelCalls(played.host->TakeLog())) sent.push_back(std::to_string(i) + " " + call);
  }
  const std::string fast = " ui 1 msg_float [0.123456789]";
  const std::string slow = " ui 2 msg_float [null]";  // NaN, as JSON writes it
  EXPECT_EQ(sent, (Log{"0" + fast, "0" + slow, "1" + fast, "2" + fast, "3" + fast, "3" + slow, "4" + fast, "5" + fast,
                       "6" + fast, "6" + slow}));
  EXPECT_EQ(played.host->panelTicks, 7);
  EXPECT_EQ(played.host->editorRefreshes, 7);
  EXPECT_EQ(errors.Errors(), Log{});
}

TEST(RuntimeIdlePass, EveryPassRunsTheTimersAndRewritesTheDump) {
  static const char* const kNames[] = {"p_in", "p_out", nullptr};
  const std::string patch = PatchDoc(R"({"id": "lb", "cls": "loadbang"}, {"id": "d", "cls": "delay", "args": [0]},
      {"id": "m", "cls": "message", "content": "p_out 0.1"}, {"id": "gen", "cls": "gen"})",
                                R"(["lb", 0, "d", 0], ["d", 0, "m", 0], ["m", 0, "gen", 0])");
  auto played = PlayPatch(patch, {}, kNames);
  const std::string path = ::testing::TempDir() + "runtime_dump.txt";
  IdlePass pass(*played.runtime, {}, kNames);
  pass.SetDumpPath(path);
  pass.Run();
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), "p_in 0\np_out 0.10000000000000001\n");
  std::remove(path.c_str());
}

int SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  return _putenv_s(name, value);
#else
  return setenv(name, value, 1);
#endif
}

// Each test runs in a process of its own, so this one is the first to read the variable.
TEST(RuntimeIdlePass, TheDumpFileComesFromTheEnvironmentOncePerProcess) {
  static const char* const kNames[] = {"p_in", nullptr};
  const std::string path = ::testing::TempDir() + "runtime_env_dump.txt";
  std::remove(path.c_str());
  ASSERT_EQ(SetEnvironment("QM_GENDUMP", path.c_str()), 0);
  auto played = PlayPatch(PatchDoc("", ""), {}, kNames);
  IdlePass pass(*played.runtime, {}, kNames);
  pass.Run();
  EXPECT_TRUE(std::ifstream(path).good());
  std::remove(path.c_str());

  SetEnvironment("QM_GENDUMP", "");
  IdlePass later(*played.runtime, {}, kNames);
  later.Run();
  EXPECT_TRUE(std::ifstream(path).good());
  std::remove(path.c_str());

  // A path that cannot be written is passed over: no folder is made for it, and the same pass
  // writes again once its path can be written.
  IdlePass unwritable(*played.runtime, {}, kNames);
  const std::string missingFolder = ::testing::TempDir() + "no-such-folder";
  unwritable.SetDumpPath(missingFolder + "/dump.txt");
  unwritable.Run();
  EXPECT_FALSE(std::filesystem::exists(missingFolder));
  unwritable.SetDumpPath(path);
  unwritable.Run();
  std::ifstream written(path);
  std::stringstream text;
  text << written.rdbuf();
  EXPECT_EQ(text.str(), "p_in 0\n");
  written.close();
  std::remove(path.c_str());
}

}  // namespace
}  // namespace qm
