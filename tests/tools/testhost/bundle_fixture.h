#pragma once
// Test support for a device's built bundle: the module loaded for each test, instances of it at a
// rate, its class and the host's view of its parameters, the saved state's round trip, and the
// level of a steady sine in what the instances play.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/vst3/text16.h"
#include "tools/testhost/test_host.h"

namespace qm::testhost {

// `frames` samples of a 1 kHz sine of peak `amplitude` at `rate`.
inline std::vector<double> KiloHertzSine(double amplitude, size_t frames, double rate = 48000.0) {
  std::vector<double> x(frames);
  for (size_t n = 0; n < frames; ++n) x[n] = amplitude * std::sin(2.0 * std::numbers::pi * 1000.0 * n / rate);
  return x;
}

// The level of a steady sine from sample `from` on, as the peak it would have, in dB.
inline double SineLevelDb(const std::vector<double>& x, size_t from) {
  double sum = 0.0;
  for (size_t n = from; n < x.size(); ++n) sum += x[n] * x[n];
  return 10.0 * std::log10(2.0 * sum / static_cast<double>(x.size() - from));
}

// Loads the bundle at `bundlePath` before each test; Make() starts an instance of its class.
class BundleTest : public ::testing::Test {
 protected:
  explicit BundleTest(const char* bundlePath) : mBundlePath(bundlePath) {}
  void SetUp() override {
    std::string error;
    module = Module::Load(mBundlePath, error);
    ASSERT_TRUE(module) << error;
  }
  std::unique_ptr<Instance> Make(double rate = 48000.0) {
    std::string error;
    auto instance = Instance::Create(*module, {rate, 512, true}, error);
    EXPECT_TRUE(instance) << error;
    return instance;
  }

  // One block of silence, so that the values queued for it reach the plug-in.
  static void PlayBlock(Instance& instance) {
    std::vector<double> silence(64, 0.0), l, r;
    instance.ProcessSignal(silence, silence, l, r, 64);
  }

  // The module's one class as the host lists it: `name`, `subCategories`, this release's version,
  // and the device's `tag` in the last half of the class id.
  void ExpectOneClass(const char* name, const char* subCategories, const char (&tag)[9]) const {
    const vst3::PClassInfo2 info = module->ClassInfo();
    EXPECT_STREQ(name, info.name);
    EXPECT_STREQ(subCategories, info.subCategories);
    EXPECT_STREQ("1.2.0", info.version);
    EXPECT_EQ(0, std::memcmp(info.cid + 8, tag, 8));
    EXPECT_EQ(1, module->Factory()->countClasses());
  }

  // A normalised value the host sets.
  struct Setting {
    vst3::ParamID id;
    double normalized;
  };

  // The saved state's round trip: an instance given `settings`, then `settle`d, saves all
  // `numParams` values and the bypass word, and another instance restores every value alike.
  // Returns a third instance restored from that state cut to its first `kept` values and the
  // bypass word, for the caller to check that the rest came back at their defaults; null after a
  // failure.
  std::unique_ptr<Instance> RestoreCutState(int numParams, std::initializer_list<Setting> settings, int kept,
                                            void (*settle)(Instance&) = PlayBlock) {
    std::unique_ptr<Instance> third;
    RoundTrip(numParams, settings, kept, settle, third);
    return third;
  }

  // A calibration point: a 1 kHz sine of peak level `inputDb` on both inputs of a fresh instance
  // at the defaults for `seconds`, in blocks of 512 frames. Returns the level of each output over
  // its last `tail` frames, as the peak of a sine, in dB (not a number when no instance starts).
  std::pair<double, double> SettledSineLevelsDb(double inputDb, int seconds, size_t tail) {
    auto instance = Make();
    if (!instance) return {std::nan(""), std::nan("")};
    const size_t frames = 48000 * static_cast<size_t>(seconds);
    const std::vector<double> in = KiloHertzSine(std::pow(10.0, inputDb / 20.0), frames);
    std::vector<double> left, right;
    instance->ProcessSignal(in, in, left, right, 512);
    return {SineLevelDb(left, frames - tail), SineLevelDb(right, frames - tail)};
  }

  std::unique_ptr<Module> module;

 private:
  void RoundTrip(int numParams, std::initializer_list<Setting> settings, int kept, void (*settle)(Instance&),
                 std::unique_ptr<Instance>& third) {
    auto first = Make(), second = Make();
    ASSERT_TRUE(first && second);
    for (const Setting& s : settings) first->SetParameter(s.id, s.normalized);
    settle(*first);
    std::vector<unsigned char> state = first->SaveState();
    ASSERT_EQ(static_cast<size_t>(numParams) * 8u + 4u, state.size());
    ASSERT_EQ(vst3::kResultOk, second->RestoreState(state));
    for (vst3::ParamID id = 0; id < static_cast<vst3::ParamID>(numParams); ++id)
      EXPECT_EQ(first->Normalized(id), second->Normalized(id)) << id;

    state.erase(state.begin() + kept * 8, state.end() - 4);
    auto cut = Make();
    ASSERT_TRUE(cut);
    ASSERT_EQ(vst3::kResultOk, cut->RestoreState(state));
    third = std::move(cut);
  }

  const char* mBundlePath;
};

// A parameter as the host lists it; a null default text is left unchecked.
struct ParamRow {
  vst3::ParamID id;
  const char* name;
  const char* units;
  vst3::int32 steps;
  const char* defaultText;
  bool automatable = true;
};

// Each row's name, units, step count and default text as the instance reports them, and whether
// the host may automate it.
inline void ExpectParamRows(const Instance& instance, std::span<const ParamRow> rows) {
  for (const ParamRow& row : rows) {
    const vst3::ParameterInfo info = instance.ParamInfo(static_cast<int>(row.id));
    EXPECT_EQ(row.name, Text8(info.title)) << row.id;
    EXPECT_EQ(row.units, Text8(info.units)) << row.id;
    EXPECT_EQ(row.steps, info.stepCount) << row.id;
    EXPECT_EQ(row.automatable, (info.flags & vst3::ParameterInfo::kCanAutomate) != 0) << row.id;
    if (row.defaultText) {
      EXPECT_EQ(row.defaultText, instance.Text(row.id, info.defaultNormalizedValue)) << row.id;
    }
  }
}

}  // namespace qm::testhost
