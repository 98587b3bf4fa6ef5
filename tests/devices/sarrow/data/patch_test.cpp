// The preamplifier's patch in a real runtime over a host that records every request: start-up,
// host values reaching the core and the panel, panel gestures, and the two concentric controls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/sarrow/plugin/sarrow.h"
#include "embedded/sarrow_patch.h"
#include "tests/framework/host/patch_test_host.h"
#include "tests/framework/host/runtime_test_support.h"

namespace qm::sarrow {
namespace {

using testing::FakeParam;
using testing::PlayedPatch;
using testing::ScriptErrorLog;
using Log = std::vector<std::string>;

// Indexes of the panel controls, used to send outlets and read histories; the same number follows
// "ui" in the log, so kUiMid shows up as "ui 3 ...".
constexpr int kUiGain = 1, kUiHigh = 2, kUiMid = 3, kUiLow = 4, kUiHighPass = 5, kUiPhase = 6, kUiEq = 7,
              kUiOutput = 8, kUiNoise = 9;

std::vector<FakeParam> FakeParams() {
  return testing::FakeParamsOf(kParams);
}

// The DSP parameter name table as the runtime reads it, null-terminated; it must outlive the runtime.
const char* const* DspNames() {
  // Built on the first call and kept for the whole run, so the returned pointer stays valid for
  // each runtime the tests start.
  static const std::vector<const char*> names = [] {
    std::vector<const char*> v(kDspParamNames.begin(), kDspParamNames.end());
    v.push_back(nullptr);
    return v;
  }();
  return names.data();
}

// Every test plays the patch afresh. What start-up requested is in startLog, so the first Take in
// a test body returns only what that test caused.
class SarrowPatch : public testing::PatchTest {
 protected:
  void SetUp() override {
    // A fatal failure while starting ends SetUp here, and gtest then skips the test body instead
    // of running it on a half-started patch.
    ASSERT_NO_FATAL_FAILURE(Play(embedded::sarrow_patch::patch_json, FakeParams(), DspNames()));
  }
};

TEST(SarrowPatchDocument, LoadsWholeWithoutAnError) {
  EXPECT_EQ(testing::PatchLoadErrors(embedded::sarrow_patch::patch_json, FakeParams(), DspNames()), Log{});
}

TEST_F(SarrowPatch, StartSendsEveryValueTwiceToTheCoreAndFillsThePanelHistory) {
  EXPECT_EQ(Only(startLog, "value"), Log{});
  EXPECT_EQ(Only(startLog, "begin"), Log{});
  for (int slot = 0; slot < kNumDspParams; ++slot) {
    // The trailing space keeps slot 1 from also matching the lines of slot 10.
    const std::string prefix = "dsp " + std::to_string(slot) + " ";
    EXPECT_EQ(2u, Only(startLog, prefix).size()) << kDspParamNames[slot];
  }
  // Parameter k feeds slot 10 - k; the start values are the host defaults.
  for (int k = 0; k < kNumParams; ++k)
    EXPECT_EQ(kParams[k].range.initial, played.host->PendingDsp(kNumDspParams - 1 - k)) << kParams[k].name;

  // The calls each control must have received by the end of start-up. The two concentric controls
  // take two calls, one per ring; the others take a single val.
  const struct {
    int ui;
    Log calls;
  } histories[] = {
      {kUiGain, {R"(["val",[4]])"}},    {kUiHigh, {R"(["val",[0]])"}},    {kUiMid, {R"(["inner",[0]])", R"(["outer",[3]])"}},
      {kUiLow, {R"(["inner",[0]])", R"(["outer",[2]])"}}, {kUiHighPass, {R"(["val",[0]])"}}, {kUiPhase, {R"(["val",[0]])"}},
      {kUiEq, {R"(["val",[1]])"}},      {kUiOutput, {R"(["val",[0]])"}},  {kUiNoise, {R"(["val",[1]])"}},
  };
  for (const auto& h : histories) {
    const std::string history = played.runtime->JsuiHistory(h.ui);
    // Searched for, not compared whole, so a history may hold further calls in any order.
    for (const std::string& call : h.calls) EXPECT_NE(history.find(call), std::string::npos) << h.ui << " " << history;
    // Two expected calls mark a concentric control, which must never be sent a plain val.
    if (h.calls.size() == 2) {
      EXPECT_EQ(history.find("\"val\""), std::string::npos) << history;
    }
  }
  EXPECT_EQ(played.runtime->JsuiHistory(0), "[]");
}

TEST_F(SarrowPatch, HostValuesReachTheCoreAndTheControlThatShowsThem) {
  // The whole log is compared, so a host change must reach the panel first, then the core, and
  // must not come back to the host as a "value" line.
  FromHost(kGain, 15);
  EXPECT_EQ(Take(), (Log{"ui 1 val [15]", "dsp 0 15"}));
  FromHost(kLfFreq, 4);
  EXPECT_EQ(Take(), (Log{"ui 4 outer [4]", "dsp 4 4"}));
  FromHost(kMidGain, -6.5);
  EXPECT_EQ(Take(), (Log{"ui 3 inner [-6.5]", "dsp 3 -6.5"}));
  FromHost(kOutput, -20);
  EXPECT_EQ(Take(), (Log{"ui 8 val [-20]", "dsp 9 -20"}));
  FromHost(kHighPass, 2.4);  // a stepped parameter rounds
  EXPECT_EQ(Take(), (Log{"ui 5 val [2]", "dsp 6 2"}));
}

TEST_F(SarrowPatch, SingleControlsSetTheirParameters) {
  // Values inside the range arrive unchanged; the output's -55 is held at its lower end, -40.
  const struct {
    int ui;
    const char* outlet;
    int param;
    double want;
  } rows[] = {
      {kUiGain, "[7]", kGain, 7},        {kUiHigh, "[-3.5]", kHfGain, -3.5},   {kUiHighPass, "[3]", kHighPass, 3},
      {kUiPhase, "[1]", kPhase, 1},      {kUiEq, "[0]", kEq, 0},               {kUiOutput, "[-55]", kOutput, -40},
      {kUiNoise, "[0]", kNoise, 0},
  };
  for (const auto& r : rows) {
    played.runtime->JsuiOutlet(r.ui, r.outlet);
    EXPECT_EQ(Only(Take(), "value"), Log{"value " + std::to_string(r.param) + " " + testing::NumberText(r.want)})
        << kParams[r.param].name;
    EXPECT_EQ(played.host->Value(r.param), r.want);
  }
}

TEST_F(SarrowPatch, ConcentricControlsSplitIntoFrequencyAndGain) {
  // The frequency ring is stepped: 2.6 becomes 3, and the panel is sent the rounded value too, so
  // the ring shows the step in use.
  played.runtime->JsuiOutlet(kUiMid, R"(["outer", 2.6])");
  Log log = Take();
  EXPECT_EQ(Only(log, "value"), Log{"value 8 3"});
  EXPECT_EQ(Only(log, "ui"), Log{"ui 3 outer [3]"});
  EXPECT_EQ(Only(log, "dsp"), Log{"dsp 2 3"});
  // The gain ring is limited but not rounded: 20 stops at 18 here, while -9.25 below passes as it
  // is.
  played.runtime->JsuiOutlet(kUiMid, R"(["inner", 20])");
  EXPECT_EQ(Only(Take(), "value"), Log{"value 7 18"});
  played.runtime->JsuiOutlet(kUiLow, R"(["outer", 0])");
  EXPECT_EQ(Only(Take(), "value"), Log{"value 6 0"});
  played.runtime->JsuiOutlet(kUiLow, R"(["inner", -9.25])");
  EXPECT_EQ(Only(Take(), "value"), Log{"value 5 -9.25"});
  // Any other selector goes nowhere.
  played.runtime->JsuiOutlet(kUiMid, R"(["val", 5])");
  // A bare number, which a single control accepts, has no selector and is dropped as well; the
  // empty log covers both outlets.
  played.runtime->JsuiOutlet(kUiLow, "[2]");
  EXPECT_EQ(Take(), Log{});
}

}  // namespace
}  // namespace qm::sarrow
