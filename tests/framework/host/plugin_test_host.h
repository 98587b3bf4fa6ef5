#pragma once
// Test support for a device's plug-in object in process: started and active at 48 kHz in blocks
// of 512 frames, played as the host plays it, and the idle pass's dump file named and read.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/vst3/interfaces.h"

namespace qm::test {

// Names the file the idle pass dumps the DSP parameters to; true when it took.
inline bool NameDumpFile(const std::string& path) {
#if defined(_WIN32)
  return _putenv_s("QM_GENDUMP", path.c_str()) == 0;
#else
  return setenv("QM_GENDUMP", path.c_str(), 1) == 0;
#endif
}

// Names none: the idle pass dumps nothing.
inline void ClearDumpFile() {
#if defined(_WIN32)
  _putenv_s("QM_GENDUMP", "");
#else
  unsetenv("QM_GENDUMP");
#endif
}

// The lines of the dump file, which is then removed, so that the next dump is seen afresh.
inline std::vector<std::string> TakeDumpLines(const std::string& path) {
  std::vector<std::string> lines;
  {
    std::ifstream dump(path);
    for (std::string line; std::getline(dump, line);) lines.push_back(line);
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return lines;
}

template <class Plugin>
class PluginInProcess : public ::testing::Test {
 protected:
  static constexpr double kRate = 48000.0;

  // Takes the plug-in the device's fixture made in its SetUp.
  void Start(Plugin* made) {
    plug = made;
    ASSERT_TRUE(plug->Started());
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample64, 512, kRate};
    plug->setupProcessing(setup);
    plug->setActive(1);
  }
  void TearDown() override {
    if (plug) plug->release();
  }

  // Blocks of 512 frames of a 1 kHz sine on both inputs (amplitude 0: silence), as the host sends
  // them; the sine starts afresh at each call.
  void Play(double amplitude, int frames) {
    std::vector<double> l(512), r(512), outL(512), outR(512);
    for (int start = 0; start < frames; start += 512) {
      for (int i = 0; i < 512; ++i) l[i] = r[i] = amplitude * std::sin(2 * std::numbers::pi * 1000.0 * (start + i) / kRate);
      ASSERT_NO_FATAL_FAILURE(Process(l.data(), r.data(), outL.data(), outR.data(), 512));
    }
  }

  // `count` blocks of `frames` frames of a 1 kHz sine (amplitude 0: silence), processed in place
  // as some hosts do; the sine runs on from block to block and from call to call, and the outputs
  // are kept in `left` and `right`.
  void Blocks(int count, int frames, double amplitude = 0.0) {
    std::vector<double> l(static_cast<size_t>(frames)), r(static_cast<size_t>(frames));
    for (int b = 0; b < count; ++b, mFrame += frames) {
      for (int i = 0; i < frames; ++i)
        l[i] = r[i] = amplitude * std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(mFrame + i) / kRate);
      ASSERT_NO_FATAL_FAILURE(Process(l.data(), r.data(), l.data(), r.data(), frames));
      left.insert(left.end(), l.begin(), l.end());
      right.insert(right.end(), r.begin(), r.end());
    }
  }

  Plugin* plug = nullptr;
  std::vector<double> left, right;

 private:
  void Process(double* inL, double* inR, double* outL, double* outR, int frames) {
    double* in[2] = {inL, inR};
    double* out[2] = {outL, outR};
    vst3::AudioBusBuffers inBus{}, outBus{};
    inBus.numChannels = outBus.numChannels = 2;
    inBus.channelBuffers64 = in, outBus.channelBuffers64 = out;
    vst3::ProcessData data{};
    data.symbolicSampleSize = vst3::kSample64;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inBus, data.outputs = &outBus;
    ASSERT_EQ(vst3::kResultOk, plug->process(data));
  }

  long mFrame = 0;
};

}  // namespace qm::test
