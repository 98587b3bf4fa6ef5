#pragma once
// What the family suites share: the table of devices, one row each, and the functions that drive a
// built bundle through the test host: a loaded module per device, a test signal that keeps the
// dynamics working, random valid settings drawn from each parameter's own range and steps, and
// an editor view attached to a plain host window.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tools/testhost/test_host.h"

namespace qm::family {

struct Device {
  const char* name;
  // How long the device may take to sound like a fresh one again once abuse stops: its longest
  // release or glide, from a setting at the end of its range.
  double settleSeconds = 3.0;
};

// Every device of the family. A device joins the suites by one row here.
inline const std::vector<Device>& Devices() {
  static const std::vector<Device> devices = {
      {"Corvin", 5.0}, {"Tessaly"}, {"Sarrow"}, {"Doriel"}, {"Pellan"}, {"Verrow"}, {"Amberlin"}, {"Lumisk"},
  };
  return devices;
}

inline std::string BundlePath(const Device& device) {
  return std::string(QM_BUNDLE_FOLDER) + "/" + device.name + ".vst3";
}

inline void PrintTo(const Device& device, std::ostream* out) {
  *out << device.name;
}
inline std::string DeviceName(const ::testing::TestParamInfo<Device>& info) {
  return info.param.name;
}

// A loaded module for the row, or a skip when the build made no bundle for it.
#define QM_LOAD_DEVICE(module)                                                                 \
  if (!std::filesystem::exists(::qm::family::BundlePath(GetParam())))                          \
    GTEST_SKIP() << GetParam().name << ": no bundle built";                                    \
  std::string loadError;                                                                       \
  auto module = ::qm::testhost::Module::Load(::qm::family::BundlePath(GetParam()), loadError); \
  ASSERT_TRUE(module) << GetParam().name << ": " << loadError

// A small deterministic generator, so a failure can be replayed from its seed.
class Random {
 public:
  explicit Random(uint64_t seed) : mState(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    mState ^= mState << 13, mState ^= mState >> 7, mState ^= mState << 17;
    return mState;
  }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t mState;
};

struct Stereo {
  std::vector<double> left, right;
  size_t size() const { return left.size(); }
};

// Two tones and a little noise whose level steps between -36 and 0 dBFS every quarter second,
// so compressors attack and release, gates open and close and meters move.
Stereo TestSignal(double sampleRate, double seconds);

// A normalised value the parameter can take: one of its steps, or anywhere in a continuous range.
double DrawValue(const vst3::ParameterInfo& info, Random& random);
// The parameters a host may set (all but read-only ones).
std::vector<vst3::ParameterInfo> SettableParams(testhost::Instance& instance);

// Sets every settable parameter at random, as a host would: on the controller and in the next
// block, which is processed. Returns the values drawn, by the order of `SettableParams`.
std::vector<double> SetRandomState(testhost::Instance& instance, Random& random);

// Runs the idle timer as the host's UI thread would, `passes` times.
void Idle(testhost::Instance& instance, int passes);

// Plays `signal` through the instance in blocks of `block` frames, with `idlePasses` timer
// passes after each block.
Stereo Play(testhost::Instance& instance, const Stereo& signal, int block, int idlePasses = 0);

// Whether every sample is finite; `where` names the first that is not.
bool AllFinite(const Stereo& output, std::string& where);

// The editor of an instance, attached to a plain host window whose frame offers the host's run
// loop. Only where an X server can be had.
class OpenEditor {
 public:
  explicit OpenEditor(testhost::Instance& instance);
  ~OpenEditor();
  bool Open() const { return mView != nullptr; }
  vst3::IPlugView* View() const { return mView; }

 private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
  vst3::IPlugView* mView = nullptr;
};

// Whether editors can be opened here.
bool DisplayAvailable();

}  // namespace qm::family
