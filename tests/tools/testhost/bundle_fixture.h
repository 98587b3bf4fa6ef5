#pragma once
// Test support for a device's built bundle: the module loaded for each test, instances of it at a
// rate, the host's view of their parameters, and the level of a steady sine in what they play.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "platform/vst3/text16.h"
#include "tools/testhost/test_host.h"

namespace qm::testhost {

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
  std::unique_ptr<Module> module;

 private:
  const char* mBundlePath;
};

// A parameter as the host lists it; a null default text is left unchecked.
struct ParamRow {
  vst3::ParamID id;
  const char* name;
  const char* units;
  vst3::int32 steps;
  const char* defaultText;
};

// Each row's name, units, step count and default text as the instance reports them, and that the
// host may automate it.
inline void ExpectParamRows(const Instance& instance, std::span<const ParamRow> rows) {
  for (const ParamRow& row : rows) {
    const vst3::ParameterInfo info = instance.ParamInfo(static_cast<int>(row.id));
    EXPECT_EQ(row.name, Text8(info.title)) << row.id;
    EXPECT_EQ(row.units, Text8(info.units)) << row.id;
    EXPECT_EQ(row.steps, info.stepCount) << row.id;
    EXPECT_NE(0, info.flags & vst3::ParameterInfo::kCanAutomate) << row.id;
    if (row.defaultText) {
      EXPECT_EQ(row.defaultText, instance.Text(row.id, info.defaultNormalizedValue)) << row.id;
    }
  }
}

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

}  // namespace qm::testhost
