#pragma once
// A small device for the shared plug-in behaviour: a gain stage with a level follower whose
// value is the sleep capture and the monitor output. It also counts its calls, so that tests can
// see how the block flow cut a block.

#include <cmath>

namespace qm::tiny {

struct Params {
  double p_gain;   // dB
  double p_mode;   // 0 clean, 1 inverted
  double p_trim;   // linear factor; set only by pending values
};

class Core {
 public:
  static constexpr int kNumOutputs = 3;
  static constexpr int kSleepStateLength = 1;

  Params params;

  void Init() {
    params = {0.0, 0.0, 1.0};
    Reset();
  }
  void Reset() {
    follower = 0.0;
    ++resets;
  }
  void Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate) {
    if (frames < 1) return;
    ++performCalls;
    lastFrames = frames;
    lastSampleRate = sampleRate;
    const double gain = std::pow(10.0, params.p_gain / 20.0) * params.p_trim * (params.p_mode >= 0.5 ? -1.0 : 1.0);
    for (int i = 0; i < frames; ++i) {
      const double left = inputs[0][i] * gain, right = inputs[1][i] * gain;
      follower += kFollowerCoefficient * (0.5 * (std::fabs(left) + std::fabs(right)) - follower);
      outputs[0][i] = left;
      outputs[1][i] = right;
      outputs[2][i] = follower;
    }
  }
  void CopyState(double* destination) const { destination[0] = follower; }

  static constexpr double kFollowerCoefficient = 0.01;
  double follower = 0.0;
  int performCalls = 0;
  int lastFrames = 0;
  int resets = 0;
  double lastSampleRate = 0.0;
};

}  // namespace qm::tiny
