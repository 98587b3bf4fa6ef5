#pragma once
// Test support for a device's built bundle: the module loaded for each test, instances of it at a
// rate, and the level of a steady sine in what they play.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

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

// The level of a steady sine from sample `from` on, as the peak it would have, in dB.
inline double SineLevelDb(const std::vector<double>& x, size_t from) {
  double sum = 0.0;
  for (size_t n = from; n < x.size(); ++n) sum += x[n] * x[n];
  return 10.0 * std::log10(2.0 * sum / static_cast<double>(x.size() - from));
}

}  // namespace qm::testhost
