// The compressor's patch in a runtime heap over a fake host: it loads whole, feeds the core every
// value at the start, keeps controls and parameters in step, dims channel 2 in ST and moves the
// needles and lamps from the monitor snapshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/pellan/plugin/pellan.h"
#include "embedded/pellan_patch.h"
#include "tests/framework/host/patch_test_host.h"
#include "tests/framework/host/runtime_test_support.h"

namespace qm::pellan {
namespace {

using testing::FakeParam;
using testing::ScriptErrorLog;
using Log = std::vector<std::string>;

std::vector<FakeParam> Ranges() { return testing::FakeParamsOf(kParams); }

testing::PlayedPatch Play() {
  return testing::PlayPatch(embedded::pellan_patch::patch_json, Ranges(), kDescriptor.genParamNames);
}

// The pending slot of a DSP parameter: its place in the name table.
int Slot(const char* name) {
  return static_cast<int>(std::find_if(kDspParamNames.begin(), kDspParamNames.end(),
                                       [&](const char* n) { return std::string(n) == name; }) -
                          kDspParamNames.begin());
}
std::string Dsp(const char* name, const char* value) {
  return "dsp " + std::to_string(Slot(name)) + " " + value;
}

bool Has(const Log& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

TEST(PellanPatch, LoadsWholeWithItsNodesAndCords) {
  const std::string_view json = embedded::pellan_patch::patch_json;
  EXPECT_EQ(testing::PatchLoadErrors(json, Ranges(), kDescriptor.genParamNames), Log{});
  size_t nodes = 0;
  for (size_t at = json.find("{\"id\": "); at != std::string_view::npos; at = json.find("{\"id\": ", at + 1))
    ++nodes;
  const std::string_view lines = json.substr(json.find("\"lines\": ["));
  EXPECT_EQ(113u, nodes);
  EXPECT_EQ(134u, static_cast<size_t>(std::count(lines.begin(), lines.end(), '[')) - 1);
}

// At the start every parameter reaches the core under its name; `active` is never sent, and the
// dimming of ST is on record for the panel.
TEST(PellanPatch, StartFeedsTheCoreEveryHostValue) {
  ScriptErrorLog errors;
  auto played = Play();
  ASSERT_TRUE(played.runtime && played.runtime->Ready());
  const Log log = played.host->TakeLog();
  for (const char* row : {"thrL 0", "ratL 0.5", "ratR 0.5", "mixR 100", "cmode 0", "monsel 2", "metersel 2",
                          "intrim 0", "outtrim 0", "refdbfs -16.5", "relrate 125", "attrate 150", "gratt 0.2",
                          "knee 0.5", "thd2 5e-04", "thd3 4e-05", "clipdbu 26", "noiseamt 0", "hpR 0"}) {
    const std::string text(row);
    const std::string name = text.substr(0, text.find(' '));
    EXPECT_TRUE(Has(log, Dsp(name.c_str(), text.substr(text.find(' ') + 1).c_str()))) << row;
  }
  EXPECT_EQ(26, std::count_if(log.begin(), log.end(),
                              [](const std::string& l) { return l.rfind("dsp ", 0) == 0; }));
  EXPECT_FALSE(
      std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("dsp 0 ", 0) == 0; }));
  EXPECT_NE(std::string::npos, played.runtime->JsuiHistory(12).find("dim"));
  EXPECT_NE(std::string::npos, played.runtime->JsuiHistory(0).find("[1]"));
  EXPECT_EQ("[]", played.runtime->JsuiHistory(26));  // the needles wait for their first snapshot
  EXPECT_EQ(errors.Errors(), Log{});
}

// A turn sets the host parameter, then the core, then echoes to the control. Compression's
// echo and divider share a cord position, so only their presence is fixed.
TEST(PellanPatch, ATurnSetsTheParameterThenTheCoreThenEchoes) {
  ScriptErrorLog errors;
  auto played = Play();
  played.host->TakeLog();
  played.runtime->JsuiOutlet(18, "[-3.25]");
  EXPECT_EQ(played.host->TakeLog(),
            (Log{"begin 0", "value 0 -3.25", "end 0", Dsp("thrL", "-3.25"), "ui 18 msg_float [-3.25]"}));
  played.runtime->JsuiOutlet(17, "[75]");
  const Log log = played.host->TakeLog();
  EXPECT_EQ(5u, log.size());
  EXPECT_TRUE(Has(log, "value 1 75"));
  EXPECT_TRUE(Has(log, Dsp("ratL", "0.75")));
  EXPECT_TRUE(Has(log, "ui 17 msg_int [75]"));
  EXPECT_EQ(errors.Errors(), Log{});
}

TEST(PellanPatch, CompModeDimsChannelTwoOnlyInSt) {
  ScriptErrorLog errors;
  auto played = Play();
  const int dimmed[] = {12, 11, 10, 9, 8, 7, 0};
  for (const auto& [mode, dim] : {std::pair{"1", "0"}, std::pair{"2", "0"}, std::pair{"0", "1"}}) {
    played.host->TakeLog();
    played.runtime->JsuiOutlet(2, std::string("[") + mode + "]");
    const Log log = played.host->TakeLog();
    EXPECT_TRUE(Has(log, Dsp("cmode", mode))) << mode;
    EXPECT_TRUE(Has(log, std::string("ui 2 msg_int [") + mode + "]")) << mode;
    for (int ui : dimmed)
      EXPECT_TRUE(Has(log, "ui " + std::to_string(ui) + " dim [" + dim + "]")) << mode << " " << ui;
    EXPECT_EQ(5u + std::size(dimmed), log.size()) << mode;  // nothing else is dimmed
  }
  EXPECT_EQ(errors.Errors(), Log{});
}

TEST(PellanPatch, HostChangesReachControlAndCoreWithoutAnEcho) {
  ScriptErrorLog errors;
  auto played = Play();
  played.host->TakeLog();
  played.runtime->ParamFromHost(kThresholdR, -5.5);
  EXPECT_EQ(played.host->TakeLog(), (Log{Dsp("thrR", "-5.5"), "ui 12 msg_float [-5.5]"}));
  played.runtime->ParamFromHost(kHighPassL, 1);
  EXPECT_EQ(played.host->TakeLog(), (Log{Dsp("hpL", "1"), "ui 13 msg_int [1]"}));
  played.runtime->ParamFromHost(kKneeWidth, 3);
  EXPECT_EQ(played.host->TakeLog(), (Log{Dsp("knee", "3")}));
  EXPECT_EQ(errors.Errors(), Log{});
}

// Each snapshot node moves its needle or both lamps of its channel (the BELOW lamp inverts it
// itself); output 6 has no node.
TEST(PellanPatch, SnapshotsMoveNeedlesAndLamps) {
  ScriptErrorLog errors;
  auto played = Play();
  played.host->TakeLog();
  struct Row {
    const char* node;
    Log calls;
  };
  const Row rows[] = {
      {"obj-7", {"ui 26 needle [0.25]"}},
      {"obj-14", {"ui 23 needle [0.25]"}},
      {"obj-11", {"ui 25 led [0.25]", "ui 24 led [0.25]"}},
      {"obj-18", {"ui 22 led [0.25]", "ui 21 led [0.25]"}},
      {"obj-21", {"ui 20 led [0.25]"}},
      {"obj-24", {"ui 19 led [0.25]"}},
  };
  for (const Row& row : rows) {
    played.runtime->Snapshot(row.node, 0.25);
    Log log = played.host->TakeLog();
    std::sort(log.begin(), log.end());
    Log want = row.calls;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, log) << row.node;
  }
  EXPECT_EQ(errors.Errors(), Log{});
}

}  // namespace
}  // namespace qm::pellan
