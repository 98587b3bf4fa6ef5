// The plug-in object's tables: each host parameter reaches its own DSP parameter, unscaled, and
// the DSP parameters are named in the order of the dump.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/sarrow/plugin/sarrow.h"

namespace qm::sarrow {
namespace {

TEST(SarrowTables, EveryHostParameterFeedsItsDspParameterUnscaled) {
  struct Row {
    int param;
    double Params::*field;
    double value;
  };
  // Each value differs from the parameter's default, so one that never reached the DSP would show.
  // The comparison below is exact, so even a slight scale factor would fail.
  const Row rows[kNumParams] = {
      {kNoise, &Params::p_noise, 0},     {kOutput, &Params::p_out, -12.5},   {kPhase, &Params::p_phase, 1},
      {kEq, &Params::p_eq, 0},           {kHighPass, &Params::p_hpf, 3},     {kLfGain, &Params::p_lfg, -4.25},
      {kLfFreq, &Params::p_lff, 4},      {kMidGain, &Params::p_midg, 9},     {kMidFreq, &Params::p_midf, 6},
      {kHfGain, &Params::p_hf, 7.5},     {kGain, &Params::p_gain, 15},
  };
  auto* plug = new Sarrow(kDescriptor, kParams, kDspParams);
  ASSERT_TRUE(plug->Started());
  std::vector<double> l(16, 0.0), r(16, 0.0);
  double* in[2] = {l.data(), r.data()};
  // Input and output share their buffers, so the block is processed in place.
  double* out[2] = {l.data(), r.data()};
  for (const Row& row : rows) {
    plug->GetParam(row.param)->Set(row.value);
    plug->ProcessBlock(in, out, 16);
    EXPECT_EQ(row.value, plug->Dsp().params.*row.field) << kParams[row.param].name;
  }
  plug->release();
}

TEST(SarrowTables, DspParametersAreNamedInDumpOrder) {
  std::vector<std::string> names;
  for (const auto& row : kDspParams) names.push_back(row.name);
  // Comparing whole vectors checks the count as well as the order.
  EXPECT_EQ(names, std::vector<std::string>(kDspParamNames.begin(), kDspParamNames.end()));
  Params p;
  // Names alone could match while an entry points at another field; comparing addresses ties each
  // entry to its slot.
  for (int i = 0; i < kNumDspParams; ++i) EXPECT_EQ(&(p.*kDspParams[i].field), &ParamSlot(p, i)) << names[i];
}

}  // namespace
}  // namespace qm::sarrow
