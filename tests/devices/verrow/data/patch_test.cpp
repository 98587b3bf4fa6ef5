// The equaliser's patch in a real runtime over a host that records every request: start-up
// (arming, every value twice, the panel's history), host values reaching the core and the panel,
// and panel gestures coming back as clamped host values.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/verrow/plugin/verrow.h"
#include "embedded/verrow_patch.h"
#include "tests/framework/host/patch_test_host.h"
#include "tests/framework/host/runtime_test_support.h"

namespace qm::verrow {
namespace {

using testing::FakeParam;
using testing::PlayedPatch;
using testing::ScriptErrorLog;
using Log = std::vector<std::string>;

constexpr int kUiLfBoost = 19, kUiLfFrequency = 20, kUiMeIn = 3;

std::vector<FakeParam> FakeParams() {
  std::vector<FakeParam> params;
  for (const auto& row : kParams) params.push_back({row.range.min, row.range.max, row.range.initial, false});
  return params;
}

int SlotOf(const char* name) {
  for (int slot = 0; slot < kNumDspParams; ++slot)
    if (std::string(kDspParamNames[slot]) == name) return slot;
  return -1;
}

class VerrowPatch : public testing::PatchTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Play(embedded::verrow_patch::patch_json, FakeParams(), kDescriptor.genParamNames));
  }
};

TEST(VerrowPatchDocument, LoadsWholeWithoutAnError) {
  EXPECT_EQ(testing::PatchLoadErrors(embedded::verrow_patch::patch_json, FakeParams(), kDescriptor.genParamNames), Log{});
  const std::string json(embedded::verrow_patch::patch_json);
  size_t nodes = 0, lines = 0;
  for (size_t at = 0; (at = json.find("\"id\": ", at)) != std::string::npos; ++at) ++nodes;
  const size_t linesAt = json.find("\"lines\"");
  for (size_t at = linesAt; (at = json.find("[\"", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(93u, nodes);
  EXPECT_EQ(131u, lines);
}

TEST_F(VerrowPatch, StartArmsTheCoreAndSendsEveryValueTwice) {
  EXPECT_EQ(Only(startLog, "value"), Log{});
  EXPECT_EQ(Only(startLog, "dsp " + std::to_string(SlotOf("armed"))), Log{"dsp 0 1"});
  for (int index = 0; index < kNumParams; ++index) {
    const ParamSpec<Params>& row = kParams[index];
    int slot = -1;
    for (const auto& dsp : kDspParams)
      if (dsp.field == row.feed) slot = SlotOf(dsp.name);
    ASSERT_GE(slot, 0) << row.name;
    const std::string line = "dsp " + std::to_string(slot) + " " + testing::NumberText(row.range.initial);
    EXPECT_EQ(Only(startLog, "dsp " + std::to_string(slot) + " "), (Log{line, line})) << row.name;
    EXPECT_EQ(row.range.initial, played.host->PendingDsp(slot)) << row.name;
  }
  // The mid-range section is refreshed first, then the programme section, each in index order.
  const Log panel = Only(startLog, "ui ");
  ASSERT_EQ(40u, panel.size());
  EXPECT_EQ("ui 10 val [2]", panel[20]);  // "ME Low Freq"
  EXPECT_EQ("ui 2 val [1]", panel[28]);   // "PE In"
  EXPECT_EQ("ui 21 val [0]", panel[29]);  // "Input Gain"
  EXPECT_EQ("ui 11 val [1]", panel[39]);  // "Valve Stage"
}

TEST_F(VerrowPatch, PanelGestureIsClampedAndComesBackToTheControl) {
  played.host->BeginGesture();
  played.runtime->JsuiOutlet(kUiLfBoost, "[12]");
  played.host->EndGesture();
  EXPECT_EQ(10.0, played.host->Value(kLfBoost));
  const Log log = played.host->TakeLog();
  EXPECT_EQ(Only(log, "value"), Log{"value 2 10"});
  EXPECT_EQ(Only(log, "end"), Log{"end 2"});
  EXPECT_EQ(Only(log, "ui"), Log{"ui 19 val [10]"});
  EXPECT_EQ(Only(log, "dsp"), Log{"dsp 2 10"});
}

TEST_F(VerrowPatch, HostChangeReachesTheCoreAndTheLampAlone) {
  FromHost(kMeIn, 0.0);
  Log log = played.host->TakeLog();
  std::sort(log.begin(), log.end());  // the two cords leave at the same x: either order
  EXPECT_EQ(log, (Log{"dsp 19 0", "ui 3 val [0]"}));
  FromHost(kLfFrequency, 1.0);
  EXPECT_EQ(played.runtime->JsuiHistory(kUiLfFrequency), R"([["val",[1]]])");
  EXPECT_EQ(played.runtime->JsuiHistory(kUiMeIn), R"([["val",[0]]])");
}

}  // namespace
}  // namespace qm::verrow
