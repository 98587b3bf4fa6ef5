// The runtime heap's boot and natives against a fake plug-in: parameter writes before and
// after the boot and inside gestures, DSP parameter names, panel calls, UI groups, buses.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/framework/host/runtime_test_support.h"

namespace qm {
namespace {

using testing::FakeParam;
using testing::PanelNode;
using testing::PatchDoc;
using testing::PlayPatch;
using testing::ScriptErrorLog;
using Log = std::vector<std::string>;

// Writes one parameter node for a patch; the upper bound goes in under "duv". Index and range have
// to agree with the FakeParam list the test hands to PlayPatch, since node and host each keep
// their own.
std::string Param(const std::string& id, int index, const char* kind, double min, double max, double init) {
  return R"({"id": ")" + id + R"(", "cls": "param", "param": {"index": )" + std::to_string(index) + R"(, "kind": ")" +
         kind + R"(", "min": )" + testing::NumberText(min) + R"(, "duv": )" + testing::NumberText(max) +
         R"(, "init": )" + testing::NumberText(init) + "}}";
}

// Panel ui 9 feeds parameter 0, panel ui 8 feeds parameter 1.
const std::string kTwoParams = PatchDoc(Param("p0", 0, "float", -20, 20, 0) + "," + Param("p1", 1, "enum", 0, 5, 1) + "," +
                                       PanelNode("k0", 9) + "," + PanelNode("k1", 8),
                                   R"(["k0", 0, "p0", 0], ["k1", 0, "p1", 0])");
// The host's side of kTwoParams, in index order: the same ranges and defaults, with the last flag
// marking the parameter that steps by whole numbers.
const std::vector<FakeParam> kTwoRanges = {{-20, 20, 0}, {0, 5, 1, true}};

// The loadbang fires while the patch boots and sends 0.7 through the message box into the
// parameter. The host must take that value without a begin and end pair, or merely opening the
// device would look like a user's edit.
TEST(RuntimeBoot, WritesDuringTheBootAreSilentAndAfterItAreEdits) {
  ScriptErrorLog errors;
  const std::string patch = PatchDoc(Param("p", 0, "float", 0, 1, 0) + R"(, {"id": "lb", "cls": "loadbang"},
      {"id": "m", "cls": "message", "content": "0.7"},)" + PanelNode("k", 9),
                                R"(["lb", 0, "m", 0], ["m", 0, "p", 0], ["k", 0, "p", 0])");
  auto played = PlayPatch(patch, {{0, 1, 0}});
  ASSERT_TRUE(played.runtime && played.runtime->Ready());
  EXPECT_EQ(played.host->TakeLog(), Log{"silent 0 0.7"});
  EXPECT_EQ(played.host->Value(0), 0.7);
  // The runtime's own record follows the silent write too, so it agrees with the host's value.
  EXPECT_EQ(played.runtime->LastKnownValue(0), 0.7);

  // The same parameter written after the boot is an edit. With no gesture open, the single write
  // gets its own begin and end.
  played.runtime->JsuiOutlet(9, "[0.25]");
  EXPECT_EQ(played.host->TakeLog(), (Log{"begin 0", "value 0 0.25", "end 0"}));
  EXPECT_EQ(errors.Errors(), Log{});
}

// A heap factory that yields null makes Boot return null, and the host must not have been called
// by then.
TEST(RuntimeBoot, NoHeapMeansNoInstance) {
  testing::FakeRuntimeHost host({{0, 1, 0}});
  RuntimeConfig config;
  config.patchJson = kTwoParams;
  config.makeHeap = [] { return std::unique_ptr<ScriptHeap>(); };
  EXPECT_EQ(RuntimeBridge::Boot(host, config), nullptr);
  EXPECT_EQ(host.Log(), Log{});
}

// Each case sends one panel message and lists the host calls it must cause. Values are rounded for
// the whole-number parameter and then held to the range: 5.7 rounds to 6 and is cut to 5, while
// 25.3 on the float parameter is cut to 20. The set, bang and unknown messages must not reach the
// host.
TEST(RuntimeNatives, ParameterNodesRoundClampAndTellTheHostFirst) {
  ScriptErrorLog errors;
  auto played = PlayPatch(kTwoParams, kTwoRanges);
  played.host->TakeLog();
  struct Case {
    int ui;
    const char* message;
    Log expected;
  } cases[] = {
      {9, "[25.3]", {"begin 0", "value 0 20", "end 0"}},
      {8, "[2.5]", {"begin 1", "value 1 3", "end 1"}},
      {8, "[5.7]", {"begin 1", "value 1 5", "end 1"}},
      {8, "[-2.5]", {"begin 1", "value 1 0", "end 1"}},
      {8, R"([["set", 4]])", {}},
      {9, R"(["set"])", {}},
      {8, R"(["bang"])", {}},
      {8, R"([["other", 1]])", {}},
  };
  for (const Case& c : cases) {
    played.runtime->JsuiOutlet(c.ui, c.message);
    EXPECT_EQ(played.host->TakeLog(), c.expected) << c.message;
  }
  // The cases build on each other, so their order matters here. Parameter 1 holds the 4 that "set"
  // stored without telling the host. Parameter 0 held 20 after the first case, but the "set"
  // without a number left it at 0. Index 7 has no parameter and reads as 0.
  std::string value;
  played.runtime->Heap().CallWithResult("RT.paramValue", &value, 1);
  EXPECT_EQ(value, "4");
  played.runtime->Heap().CallWithResult("RT.paramValue", &value, 0);
  EXPECT_EQ(value, "0");
  played.runtime->Heap().CallWithResult("RT.paramValue", &value, 7);
  EXPECT_EQ(value, "0");
  EXPECT_EQ(errors.Errors(), Log{});
}

TEST(RuntimeNatives, IndexesOutsideTheDeviceAreIgnoredEntirely) {
  auto played = PlayPatch(kTwoParams, kTwoRanges);
  played.host->TakeLog();
  // Calls the native directly, past the parameter nodes. With two parameters the valid indexes are
  // 0 and 1, so 2 and -1 lie just outside at either end.
  ASSERT_TRUE(played.runtime->Heap().Eval("__hostSetParam(2, 1); __hostSetParam(-1, 1); __hostSetParam('x', 3);"));
  // A non-number index is index 0.
  EXPECT_EQ(played.host->TakeLog(), (Log{"begin 0", "value 0 3", "end 0"}));
  EXPECT_EQ(played.runtime->LastKnownValue(1), 1.0);
}

// While a gesture is open, a parameter's begin is sent at its first write only and its end waits
// for EndGesture. Parameter 0 is written twice here, 3 and then 4, yet begins and ends once. A
// gesture without writes leaves no trace in the log.
TEST(RuntimeNatives, AGestureBeginsEachParameterOnceAndEndsThemAtMouseUp) {
  auto played = PlayPatch(kTwoParams, kTwoRanges);
  played.host->TakeLog();
  played.host->BeginGesture();
  played.runtime->JsuiOutlet(9, "[3]");
  played.runtime->JsuiOutlet(8, "[5]");
  played.runtime->JsuiOutlet(9, "[4]");
  played.host->EndGesture();
  EXPECT_EQ(played.host->TakeLog(),
            (Log{"begin 0", "value 0 3", "begin 1", "value 1 5", "value 0 4", "end 0", "end 1"}));
  played.host->BeginGesture();
  played.host->EndGesture();
  EXPECT_EQ(played.host->TakeLog(), Log{});
}

// The panel is wired beside the gen node and so shows each message that source 9 sends, while the
// "dsp" lines show what gen made of it. Only a known name with a value at the first inlet is a
// parameter write: p_out is entry 1 of kNames, so [["p_out", -3, 7]] gives "dsp 1 -3" and the 7 is
// dropped for gen.
TEST(RuntimeNatives, DspParametersByNamePanelCallsAndNow) {
  ScriptErrorLog errors;
  static const char* const kNames[] = {"p_in", "p_out", nullptr};
  const std::string patch = PatchDoc(R"({"id": "gen", "cls": "gen", "nout": 5},)" + PanelNode("src", 9) + "," +
                                    PanelNode("src1", 8) + "," + PanelNode("panel", 3),
                                R"(["src", 0, "gen", 0], ["src1", 0, "gen", 1], ["src", 0, "panel", 0])");
  auto played = PlayPatch(patch, {}, kNames);
  played.host->TakeLog();
  for (const char* message : {R"([["p_out", -3, 7]])", R"([["set", 1]])", R"([[3, 4]])", R"([["p_none", 1]])", R"([["p_in"]])"}) {
    played.runtime->JsuiOutlet(9, message);
  }
  // A known name with a value, but wired to gen's second inlet: no "dsp 0 9" may follow.
  played.runtime->JsuiOutlet(8, R"([["p_in", 9]])");
  EXPECT_EQ(played.host->TakeLog(), (Log{"dsp 1 -3", R"(ui 3 p_out [-3,7])", R"(ui 3 set [1])", R"(ui 3 list [3,4])",
                                         R"(ui 3 p_none [1])", R"(ui 3 p_in [])"}));
  // A bang carries no arguments, so the 1 is dropped on the way to the panel.
  played.runtime->JsuiOutlet(9, R"([["bang", 1]])");
  EXPECT_EQ(played.host->TakeLog(), Log{"ui 3 bang []"});

  // Booted with nothing but the patch set, so __now() comes from the runtime's defaults. It must
  // be a positive whole number that does not run backwards between two reads.
  RuntimeConfig config;
  testing::FakeRuntimeHost host({});
  config.patchJson = patch;
  auto real = RuntimeBridge::Boot(host, config);
  std::string verdict;
  ASSERT_TRUE(real->Heap().EvalToString(
      "var a = __now(), b = __now(); (a === Math.floor(a) && b >= a && a > 0) ? 'ok' : a + ' ' + b", verdict));
  EXPECT_EQ(verdict, "ok");
  EXPECT_EQ(errors.Errors(), Log{});
}

// The prefix is put before the name in show, hide and sendbox alike, and a number serves as a
// name: 7 becomes "~B:7". Sendbox reaches both boxes named "~B:gain"; the box named plain "gain"
// also leads to panel 0, so a lookup without the prefix would show up there. Messages lacking a
// name, a payload or the leading "script" do nothing.
TEST(RuntimeNatives, ThispatcherShowsHidesAndSendsToNamedBoxesWithItsPrefix) {
  ScriptErrorLog errors;
  const std::string patch =
      PatchDoc(PanelNode("src", 9) + R"(, {"id": "tp", "cls": "thispatcher", "prefix": "~B:"},
          {"id": "named", "cls": "pass", "varname": "~B:gain"}, {"id": "named2", "cls": "pass", "varname": "~B:gain"},
          {"id": "other", "cls": "pass", "varname": "gain"},)" +
              PanelNode("o", 0) + "," + PanelNode("o2", 1),
          R"(["src", 0, "tp", 0], ["named", 0, "o", 0], ["named2", 0, "o2", 0], ["other", 0, "o", 0])");
  auto played = PlayPatch(patch, {});
  played.host->TakeLog();
  for (const char* message : {R"([["script", "show", "uiA_gain"]])", R"([["script", "hide", 7]])",
                              R"([["script", "hide"]])", R"([["show", "x", "y"]])",
                              R"([["script", "sendbox", "gain", "val", 2]])", R"([["script", "sendbox", "gain"]])"}) {
    played.runtime->JsuiOutlet(9, message);
  }
  EXPECT_EQ(played.host->TakeLog(), (Log{"show ~B:uiA_gain 1", "show ~B:7 0", "ui 0 val [2]", "ui 1 val [2]"}));
  EXPECT_EQ(errors.Errors(), Log{});
}

// The value enters the send through its second inlet and still reaches both receives. The send
// named "x" has no receive, which must pass without a script error.
TEST(RuntimeNatives, SendReachesEveryReceiveOfItsName) {
  ScriptErrorLog errors;
  const std::string patch =
      PatchDoc(PanelNode("src", 9) + R"(, {"id": "s", "cls": "send", "args": ["bus"]}, {"id": "lonely", "cls": "send", "args": ["x"]},
          {"id": "r1", "cls": "receive", "args": ["bus"]}, {"id": "r2", "cls": "receive", "args": ["bus"]},)" +
              PanelNode("o1", 1) + "," + PanelNode("o2", 2),
          R"(["src", 0, "s", 1], ["src", 0, "lonely", 0], ["r1", 0, "o1", 0], ["r2", 0, "o2", 0])");
  auto played = PlayPatch(patch, {});
  played.host->TakeLog();
  played.runtime->JsuiOutlet(9, "[0.5]");
  EXPECT_EQ(played.host->TakeLog(), (Log{"ui 1 msg_float [0.5]", "ui 2 msg_float [0.5]"}));
  EXPECT_EQ(errors.Errors(), Log{});
}

// A C++ exception out of the plug-in unwinds to the heap as a script error: the handler stops,
// the rest of the fan-out goes on, and the heap stays usable.
class ThrowingHost : public testing::FakeRuntimeHost {
 public:
  ThrowingHost() : FakeRuntimeHost({}) {}
  void ShowUiGroup(std::string_view, bool) override { throw std::runtime_error("plug-in failure"); }
};

// The message goes both to the thispatcher, whose show call throws, and to the pass node. The
// panel behind the pass must still get it, and the second message proves that the heap survived
// the first. One error is recorded per message, with the exception's text in it.
TEST(RuntimeNatives, ExceptionsFromThePlugInBecomeSwallowedScriptErrors) {
  ScriptErrorLog errors;
  ThrowingHost host;
  RuntimeConfig config;
  const std::string patch = PatchDoc(PanelNode("src", 9) + R"(, {"id": "tp", "cls": "thispatcher"}, {"id": "p", "cls": "pass"},)" +
                                    PanelNode("o", 0),
                                R"(["src", 0, "tp", 0, 2], ["src", 0, "p", 0, 1], ["p", 0, "o", 0])");
  config.patchJson = patch;
  // The runtime calls back into the host, so the host is declared first and is destroyed last.
  auto runtime = RuntimeBridge::Boot(host, config);
  runtime->JsuiOutlet(9, R"([["script", "show", "x"]])");
  runtime->JsuiOutlet(9, R"([["script", "show", "y"]])");
  EXPECT_EQ(host.TakeLog(), (Log{R"(ui 0 script ["show","x"])", R"(ui 0 script ["show","y"])"}));
  ASSERT_EQ(errors.Errors().size(), 2u);
  EXPECT_NE(errors.Errors()[0].find("plug-in failure"), std::string::npos);
}

// The outlet object holds a plain pointer to the runtime, so the played patch has to outlive it.
// Its ui index 8 leads to parameter 1.
TEST(RuntimeNatives, OutletLambdaReachesThePatchFromItsUiIndex) {
  auto played = PlayPatch(kTwoParams, kTwoRanges);
  played.host->TakeLog();
  const JsuiOutletLambda outlet{played.runtime.get(), 8};
  outlet("[2]");
  EXPECT_EQ(played.host->TakeLog(), (Log{"begin 1", "value 1 2", "end 1"}));
}

}  // namespace
}  // namespace qm
