#pragma once
// The per-sample stages of both sections, both channels in the two lanes of one value. Every
// section is a direct-form-I biquad: its coefficients glide, and that form keeps its memory
// meaningful while they move.

#include <array>
#include <cmath>

#include "devices/verrow/dsp/programme_design.h"
#include "devices/verrow/dsp/stereo_tanh.h"
#include "framework/dsp/iir.h"
#include "framework/dsp/stereo.h"

namespace qm::verrow {

using dsp::Stereo;

inline dsp::BiquadCoefficients ToBiquad(const SectionCoefficients& c) {
  dsp::BiquadCoefficients q;
  q.b = {c[0], c[1], c[2]};
  q.a = {1.0, c[3], c[4]};
  return q;
}

template <int N>
struct SectionCascade {
  std::array<dsp::BiquadCoefficients, N> coefficients{};
  std::array<dsp::BiquadDf1<Stereo>, N> sections{};

  Stereo Process(Stereo x) {
    for (int k = 0; k < N; ++k) x = sections[k].Process(x, coefficients[k]);
    return x;
  }
  void Clear() {
    for (auto& s : sections) s.Clear();
  }
};

// The valve stage's added harmonics (second and third), through a 5 Hz high-pass that keeps the
// even harmonic's offset out of the signal.
struct ValveStage {
  static constexpr double kSecond = 0.010601797477153214;
  static constexpr double kThird = 0.005656002504149432;
  dsp::BiquadCoefficients highPass{};
  dsp::BiquadDf1<Stereo> memory{};

  void SetRate(double sampleRate) {
    constexpr double kDamping = 0.7072135785007072;  // 1 / (2 Q)
    const double cornerHz = 0.45 * sampleRate < 5.0 ? 0.45 * sampleRate : 5.0;
    const double w = kTwoPi * cornerHz / sampleRate;
    const double alpha = kDamping * std::sin(w), cosW = std::cos(w), a0 = 1.0 + alpha;
    highPass.b = {(1.0 + cosW) / 2.0 / a0, -(1.0 + cosW) / a0, (1.0 + cosW) / 2.0 / a0};
    highPass.a = {1.0, -2.0 * cosW / a0, (1.0 - alpha) / a0};
  }
  // The harmonics to add to y; the high-pass runs also while the stage is off.
  Stereo Harmonics(Stereo y, bool on) {
    const Stereo y2 = y * y;
    const Stereo added = on ? Stereo(kSecond) * y2 + Stereo(kThird) * (y2 * y) : Stereo(0.0);
    return memory.Process(added, highPass);
  }
};

// The mid-range section's soft output limiter: unity gain for small signals, at most
// +-2.0129 times the gain.
inline Stereo SoftLimit(Stereo y, double gain) {
  constexpr double kDrive = 0.49679267225415114;
  constexpr double kCeiling = 2.0129121378996833;  // 1 / kDrive
  const Stereo t = Tanh(Stereo(kDrive) * y);
  return t * Stereo(kCeiling * gain);
}

// The in/out cross-fade: the section's result at mix 1, the dry signal at mix 0.
inline Stereo CrossFade(Stereo dry, Stereo wet, double mix) {
  if (mix == 1.0) return wet;
  if (mix == 0.0) return dry;
  return dry + Stereo(mix) * (wet - dry);
}

}  // namespace qm::verrow
