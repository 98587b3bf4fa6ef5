// The plug-in object in process: the host values and pending DSP values as the core receives
// them, and the monitor slots before any audio.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/doriel/plugin/doriel.h"

namespace qm::doriel {
namespace {

class DorielPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    plug = new Doriel();
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample64, 4096, 48000.0};
    plug->setupProcessing(setup);
    plug->setActive(1);
  }
  void TearDown() override { plug->release(); }
  void Run(int frames) {
    std::vector<double> inL(static_cast<size_t>(frames)), inR(inL), outL(inL), outR(inL);
    double* in[2] = {inL.data(), inR.data()};
    double* out[2] = {outL.data(), outR.data()};
    plug->ProcessBlock(in, out, frames);
  }
  int Slot(const char* name) const {
    for (int i = 0; i < kNumDspParams; ++i)
      if (std::string_view(kDspParamNames[i]) == name) return i;
    return -1;
  }
  Doriel* plug = nullptr;
};

// The needles rest at 0 dB of reduction until the first block replaces the slots.
TEST_F(DorielPlugin, MonitorSlotsStartAtTheNeedlesRest) {
  EXPECT_EQ(1.4125, plug->MonitorValue(kNeedleLeft));
  EXPECT_EQ(1.4125, plug->MonitorValue(kNeedleRight));
  EXPECT_EQ(0.0, plug->MonitorValue(kLamp));
  EXPECT_EQ(0.0, plug->MonitorValue(kOutLeft));
}

TEST(DorielDisplay, ReleaseTimeAndThresholdTexts) {
  struct Case {
    void (*format)(double, std::string&);
    double value;
    const char* text;
  };
  for (const Case& c : {Case{FormatReleaseTime, 999.9, "999.9 ms"}, Case{FormatReleaseTime, 1000, "1.00 s"},
                        Case{FormatReleaseTime, 3000, "3.00 s"}, Case{FormatReleaseTime, 50, "50.0 ms"},
                        Case{FormatDbu, 10, "10.0 dBu"}, Case{FormatDbu, -20, "-20.0 dBu"},
                        Case{FormatDbu, -4.26, "-4.3 dBu"}}) {
    std::string text;
    c.format(c.value, text);
    EXPECT_EQ(c.text, text) << c.value;
  }
}

TEST_F(DorielPlugin, CalibrationPositionBecomesALevelInDbu) {
  for (const auto& [position, dbu] : {std::pair{0.0, 12.0}, std::pair{4.0, 20.0}, std::pair{6.0, 24.0}}) {
    plug->GetParam(kCalibration)->Set(position);
    Run(16);
    EXPECT_EQ(dbu, plug->Dsp().params.p_cal) << position;
  }
  EXPECT_EQ(20.0, CalibrationDbu(4.9));
}

// A pending value reaches a tuning parameter by name and stays; for a host-fed parameter the
// host value wins.
TEST_F(DorielPlugin, PendingValuesFeedTuningParametersAndHostValuesWin) {
  plug->SetPendingDspValue(Slot("p_vuz"), 0.5);
  plug->SetPendingDspValue(Slot("p_thresh"), -15.0);
  plug->SetPendingDspValue(Slot("p_cal"), 14.0);
  plug->GetParam(kThreshold)->Set(-3.0);
  Run(16);
  EXPECT_EQ(0.5, plug->Dsp().params.p_vuz);
  EXPECT_EQ(-3.0, plug->Dsp().params.p_thresh);
  EXPECT_EQ(20.0, plug->Dsp().params.p_cal);
  Run(16);
  EXPECT_EQ(0.5, plug->Dsp().params.p_vuz);
}

}  // namespace
}  // namespace qm::doriel
