// The patch of the bus compressor: it loads whole, fills every panel history at start-up, mirrors
// section changes while linked, lets the mode keys set the link, shows the mode on the meters and
// the balance knob, switches the time knobs between steps and free turning, and feeds the meters.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/tessaly/plugin/tessaly.h"
#include "embedded/tessaly_patch.h"
#include "tests/framework/host/patch_test_host.h"
#include "tests/framework/host/runtime_test_support.h"

namespace qm::tessaly {
namespace {

using qm::testing::FakeParam;

std::vector<FakeParam> HostParams() { return qm::testing::FakeParamsOf(kParams); }

class TessalyPatch : public ::testing::Test {
 protected:
  void SetUp() override {
    played = qm::testing::PlayPatch(embedded::tessaly_patch::patch_json, HostParams(), kDspParamNames);
    ASSERT_TRUE(played.runtime && played.runtime->Ready());
    host().TakeLog();
  }
  void TearDown() override { EXPECT_TRUE(errors.Errors().empty()) << errors.Errors().front(); }

  qm::testing::FakeRuntimeHost& host() { return *played.host; }
  RuntimeBridge& rt() { return *played.runtime; }
  // A click or drag step on panel control `ui`, inside its own gesture.
  void Gesture(int ui, double value) {
    host().BeginGesture();
    rt().JsuiOutlet(ui, "[" + qm::testing::NumberText(value) + "]");
    host().EndGesture();
  }
  // The lines of the log that start with `prefix`.
  std::vector<std::string> Lines(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : host().Log())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  bool Sent(const std::string& line) {
    const auto& log = host().Log();
    return std::find(log.begin(), log.end(), line) != log.end();
  }

  qm::testing::ScriptErrorLog errors;
  qm::testing::PlayedPatch played;
};

TEST(TessalyPatchDocument, LoadsWholeWithItsNodesAndCords) {
  EXPECT_TRUE(qm::testing::PatchLoadErrors(embedded::tessaly_patch::patch_json, HostParams(), kDspParamNames).empty());
  const std::string_view doc = embedded::tessaly_patch::patch_json;
  const auto count = [&](std::string_view what) {
    int n = 0;
    for (size_t at = doc.find(what); at != std::string_view::npos; at = doc.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(334, count("{\"id\": \"obj-"));
  EXPECT_EQ(559, count("[\"obj-"));
}

TEST_F(TessalyPatch, StartUpFillsEveryPanelHistoryButThePlates) {
  EXPECT_EQ("[]", rt().JsuiHistory(0));
  for (int ui = 1; ui < kNumUi; ++ui) EXPECT_NE("[]", rt().JsuiHistory(ui)) << ui;
}

TEST_F(TessalyPatch, StartUpShowsTheDefaults) {
  const auto has = [&](int ui, const std::string& call) {
    return rt().JsuiHistory(ui).find(call) != std::string::npos;
  };
  EXPECT_TRUE(has(9, R"(["val",[10]])"));
  EXPECT_TRUE(has(12, R"(["snap",[1]])"));
  EXPECT_TRUE(has(34, R"(["snap",[1]])"));
  EXPECT_TRUE(has(55, R"(["act",[0]])"));
  EXPECT_TRUE(has(1, R"(["label",["L"]])"));
  EXPECT_TRUE(has(2, R"(["label",["R"]])"));
  for (int ui : {51, 52, 53}) EXPECT_TRUE(has(ui, R"(["val",[1]])")) << ui;
  EXPECT_TRUE(has(54, R"(["val",[1]])"));
  EXPECT_TRUE(has(8, R"(["val",[1]])"));
}

// Every panel control drives its own host parameter and hears the value back.
TEST_F(TessalyPatch, EveryControlDrivesItsParameter) {
  // Section a's controls in ui order (9 to 29), by host parameter.
  const int section[] = {kThresh, kMakeUp, kAutoGain, kAttack, kRelease, kAtkMod, kRelMod, kRatio, kMix, kCompIn, kScHpf,
                         kScFreq, kScGain, kScLpf, kScListen, kSatMix, kOdd, kEven, kTone, kSaturation, kSatPosition};
  std::vector<std::pair<int, int>> rows = {{3, kInput},  {4, kInOutLink}, {5, kOutput},   {6, kHq},
                                           {7, kBypass}, {8, kAdvanced},  {55, kBalance}, {56, kWidth},
                                           {57, kHeadroom}, {53, kMode},  {54, kLink}};
  for (int k = 0; k < kSectionParamCount; ++k) {
    rows.push_back({9 + k, section[k]});
    rows.push_back({30 + k, kSectionParamCount + section[k]});
  }
  for (const auto& [ui, param] : rows) {
    const ParamRow& row = kParams[static_cast<size_t>(param)];
    // A value away from the default, whole for enumerated parameters.
    const double value = row.type == IParam::Type::kEnum
                             ? (row.range.initial > 0 ? 0 : row.range.max)
                             : row.range.min + 0.3 * (row.range.max - row.range.min);
    host().TakeLog();
    Gesture(ui, param == kMode ? 2 : value);
    EXPECT_EQ(param == kMode ? 2 : value, host().Value(param)) << ui;
    EXPECT_FALSE(Lines("ui " + std::to_string(ui) + " val").empty()) << ui;
  }
}

TEST_F(TessalyPatch, ALinkedSectionChangeMovesItsTwinInTheSameGesture) {
  Gesture(37, 5);  // "R/S Ratio" to 10:1
  EXPECT_EQ((std::vector<std::string>{"value 28 5", "value 7 5", "value 28 5"}), Lines("value"));
  EXPECT_EQ((std::vector<std::string>{"begin 28", "begin 7"}), Lines("begin"));
  EXPECT_EQ(5, host().Value(kRatio));
  EXPECT_TRUE(Sent("ui 16 val [5]"));
  EXPECT_TRUE(Sent("ui 37 val [5]"));
  EXPECT_TRUE(Sent("dsp 7 5"));
  EXPECT_TRUE(Sent("dsp 28 5"));
}

TEST_F(TessalyPatch, SwitchingLinkOnKeepsBothSectionsUntilOneMoves) {
  Gesture(54, 0);  // Link off
  Gesture(9, 0);   // "L/M Thresh"
  Gesture(30, 5);  // "R/S Thresh"
  EXPECT_EQ(0, host().Value(kThresh));
  EXPECT_EQ(5, host().Value(kSectionParamCount + kThresh));
  host().TakeLog();
  Gesture(54, 1);
  EXPECT_EQ((std::vector<std::string>{"value 51 1"}), Lines("value"));
  EXPECT_EQ(0, host().Value(kThresh));
  Gesture(30, 4);
  EXPECT_EQ(4, host().Value(kThresh));
  EXPECT_EQ(4, host().Value(kSectionParamCount + kThresh));
}

TEST_F(TessalyPatch, ModeKeysSetTheLinkAndTheDisplay) {
  Gesture(9, 0);
  Gesture(53, 2);  // MS
  EXPECT_EQ(2, host().Value(kMode));
  EXPECT_EQ(0, host().Value(kLink));
  EXPECT_TRUE(Sent("ui 55 act [1]"));
  EXPECT_TRUE(Sent("ui 1 label [\"M\"]"));
  EXPECT_TRUE(Sent("ui 2 label [\"S\"]"));
  Gesture(30, 5);
  host().TakeLog();
  Gesture(51, 0);  // MN: linked again, nothing copied
  EXPECT_EQ(1, host().Value(kLink));
  EXPECT_EQ(0, host().Value(kMode));
  EXPECT_EQ(0, host().Value(kThresh));
  EXPECT_EQ(5, host().Value(kSectionParamCount + kThresh));
  EXPECT_TRUE(Sent("ui 55 act [0]"));
  EXPECT_TRUE(Sent("ui 1 label [\"L\"]"));
  for (int ui : {51, 52, 53}) EXPECT_TRUE(Sent("ui " + std::to_string(ui) + " val [0]")) << ui;
}

TEST_F(TessalyPatch, HostChangesReachPanelAndDspWithoutEcho) {
  rt().ParamFromHost(kMode, 2);  // automation of Mode leaves Link alone
  EXPECT_TRUE(Sent("ui 1 label [\"M\"]"));
  EXPECT_TRUE(Sent("ui 55 act [1]"));
  rt().ParamFromHost(kBypass, 1);
  EXPECT_TRUE(Sent("ui 7 val [1]"));
  EXPECT_TRUE(Sent("dsp 50 1"));
  EXPECT_TRUE(Lines("value").empty());
  EXPECT_TRUE(Lines("begin").empty());
  EXPECT_EQ(1, host().Value(kLink));

  // "Link" and "Advanced" light their keys and set no DSP value.
  host().TakeLog();
  rt().ParamFromHost(kAdvanced, 0);
  rt().ParamFromHost(kLink, 0);
  EXPECT_TRUE(Sent("ui 8 val [0]"));
  EXPECT_TRUE(Sent("ui 54 val [0]"));
  EXPECT_TRUE(Lines("dsp").empty());
}

TEST_F(TessalyPatch, ModifierKeysSwitchTheTimeKnobsAndMetersGetTheirNeedles) {
  const std::pair<int, int> keys[] = {{kAtkMod, 12}, {kRelMod, 13}, {kSectionParamCount + kAtkMod, 33},
                                      {kSectionParamCount + kRelMod, 34}};
  for (const auto& [param, knob] : keys) {
    rt().ParamFromHost(param, 1);
    EXPECT_TRUE(Sent("ui " + std::to_string(knob) + " snap [0]")) << param;
    rt().ParamFromHost(param, 0);
    EXPECT_TRUE(Sent("ui " + std::to_string(knob) + " snap [1]")) << param;
  }
  rt().Snapshot("obj-329", -3.5);
  rt().Snapshot("obj-331", -0.25);
  EXPECT_TRUE(Sent("ui 1 pos [-3.5]"));
  EXPECT_TRUE(Sent("ui 2 pos [-0.25]"));
}

}  // namespace
}  // namespace qm::tessaly
