#pragma once
// After the gain cell: the output transformer's colour (a low-frequency bend of the 40 Hz
// content and a soft saturation term), the analog noise floor and the 5 Hz DC blocker.

#include <cstdint>

#include "devices/doriel/dsp/lanes.h"
#include "framework/dsp/fast_math.h"
#include "framework/dsp/iir.h"
#include "framework/dsp/noise.h"

namespace qm::doriel {

struct ColourShares {
  Stereo lowPass, lowFrequency;  // one-pole shares at 40 Hz and 120 Hz
};

class TransformerColour {
 public:
  // The colour term for the signal `s`; the smoothers run whether or not it is used.
  Stereo Process(Stereo s, const ColourShares& k) {
    mLowPass += k.lowPass * (s - mLowPass);
    const Stereo t(Saturation(400.0 * mLowPass[0]), Saturation(400.0 * mLowPass[1]));
    mLowFrequency += k.lowFrequency * (0.0028 * t - mLowFrequency);
    const Stereo q = 0.1 * mLowPass;
    const Stereo q2 = q * q;
    return 10.0 * (1.5e-5 * q2 - 0.002 * (q2 * q) / (1.0 + 0.05 * q2)) + mLowFrequency;
  }
  void Reset() { *this = TransformerColour{}; }
  void Flush(double floor) {
    mLowPass = FlushBelow(mLowPass, floor);
    mLowFrequency = FlushBelow(mLowFrequency, floor);
  }

 private:
  static double Saturation(double x) {
    if (x >= 20) return 1;
    if (x <= -20) return -1;
    return dsp::Tanh(x);
  }
  Stereo mLowPass, mLowFrequency;
};

// White noise, uniform in +-1, from two steps of the generator per frame (left first).
class NoiseSource {
 public:
  Stereo Next() {
    const std::uint32_t left = mGenerator.Next(dsp::kLcgNumericalRecipes);
    const std::uint32_t right = mGenerator.Next(dsp::kLcgNumericalRecipes);
    return Stereo(static_cast<double>(left >> 8), static_cast<double>(right >> 8)) * kScale - 1.0;
  }
  std::uint32_t Seed() const { return mGenerator.state; }
  void Reset() { mGenerator.state = 1; }

 private:
  static constexpr double kScale = 1.0 / 8388608.0;  // 2^-23
  dsp::LcgNoise mGenerator;
};

// The 5 Hz high-pass after the colour, in direct form I.
class DcBlocker {
 public:
  Stereo Process(Stereo u, const dsp::BiquadCoefficients& c) { return mFilter.Process(u, c); }
  void Reset() { mFilter.Clear(); }
  void Flush(double floor) {
    for (auto& v : mFilter.x) v = FlushBelow(v, floor);
    for (auto& v : mFilter.y) v = FlushBelow(v, floor);
  }

 private:
  dsp::IirDf1<2, Stereo> mFilter;
};

}  // namespace qm::doriel
