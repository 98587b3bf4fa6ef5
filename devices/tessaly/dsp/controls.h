#pragma once
// The control side of the core: the one-pole shares that follow the sample rate, the followers
// that turn stepped parameters into moving control values, and the fade that hides switching of
// the mode, the saturation positions and the oversampling.

#include "devices/tessaly/dsp/params.h"
#include "framework/dsp/fast_math.h"
#include "framework/dsp/glide.h"

namespace qm::tessaly {

// One-pole shares 1 - exp(-c / rate), recomputed when the rate changes.
struct RateShares {
  double sampleRate = 0.0;      // the rate they were made for; 0 until the first sample
  double control = 0.0;         // most controls, 20 ms
  double switched = 0.0;        // on/off controls, 8 ms
  double fade = 0.0;            // switch fade, 1.2 ms
  double detectorRise = 0.0;    // about 27 us
  double detectorFall = 0.0;    // about 38 us
  double slowFall = 0.0;        // slow level, 5.6 s
  double memoryRecovery = 0.0;  // gain-reduction memory, 5.1 s
  double autoRelease = 0.0;     // Auto release with free modulation, 0.35 s
  double dcBlock = 0.0;         // saturation DC blockers, 5 Hz

  void Update(double rate) {
    if (rate == sampleRate) return;
    sampleRate = rate;
    control = dsp::OnePoleShare(50.0, rate);
    switched = dsp::OnePoleShare(125.0, rate);
    fade = dsp::OnePoleShare(833.3333333333334, rate);
    detectorRise = dsp::OnePoleShare(37440.52647010185, rate);
    detectorFall = dsp::OnePoleShare(26516.955653531775, rate);
    slowFall = dsp::OnePoleShare(0.17806061944480123, rate);
    memoryRecovery = dsp::OnePoleShare(0.19607843137254904, rate);
    autoRelease = dsp::OnePoleShare(2.857142857142857, rate);
    dcBlock = dsp::OnePoleShare(31.41592653589793, rate);
  }
};

inline double Clamp(double x, double low, double high) {
  return x < low ? low : (x > high ? high : x);
}

using Follower = dsp::Glide<double>;

// Steps a follower towards its target. A follower that sits on its target would not move, so the
// step is skipped there and settled controls cost a comparison.
inline void Follow(Follower& follower, double target, double share) {
  if (!follower.Settled(target)) follower.Step(target, share);
}

struct GlobalControls {
  Follower inputGainDb, outputGainDb, width, headroomDb, balance, bypass;

  void Reset() { *this = GlobalControls{.width = {1.0}}; }
};

struct SectionControls {
  Follower threshold, makeupDb, mix, compIn, saturation, saturationMix, odd, even, tone, listen;

  // The values the default targets give, so that a reset with default settings glides nowhere.
  void Reset() {
    *this = SectionControls{
        .threshold = {10.0}, .mix = {1.0}, .compIn = {1.0}, .saturationMix = {1.0}, .odd = {0.5}};
  }
  // The controls read before the compressors (saturation) and after them.
  void StepFront(const SectionParams& p, const RateShares& k) {
    Follow(saturation, p.sat, k.switched);
    Follow(saturationMix, 0.01 * p.smix, k.control);
    Follow(odd, 0.01 * p.odd, k.control);
    Follow(even, 0.01 * p.even, k.control);
  }
  void StepBack(const SectionParams& p, const RateShares& k) {
    // Auto gain: 0.395 dB of make-up per step of the (unsmoothed) threshold control below 10.
    Follow(makeupDb, p.mkp + 0.395 * (10.0 - p.thr) * p.tlk, k.control);
    Follow(mix, 0.01 * p.mix, k.control);
    Follow(compIn, p.in, k.switched);
    Follow(tone, p.tone, k.control);
    Follow(listen, p.solo, k.switched);
  }
};

// The switched settings as whole numbers: mode (0 MN, 1 ST, 2 MS), saturation position of each
// section (0 Pre, 1 Post) and oversampling (0 off, 1 2x, 2 4x).
struct SwitchSettings {
  double mode = 1.0;
  double position[2] = {1.0, 1.0};
  double oversampling = 0.0;

  bool operator==(const SwitchSettings&) const = default;
};

// A requested switch waits until the output has faded below 0.002, then all four settings change
// at once and the output fades back in.
struct SwitchFade {
  SwitchSettings committed;
  double gain = 1.0;

  void Step(const SwitchSettings& requested, double share) {
    if (requested == committed) {
      gain = gain + share * (1.0 - gain);
    } else {
      gain = gain - share * gain;
      if (gain < 0.002) committed = requested;
    }
  }
  bool MidSide() const { return committed.mode >= 2.0; }
  bool Linked() const { return committed.mode == 1.0; }
};

// A gain in dB and its linear factor, recomputed only when the dB value changes.
struct DecibelGain {
  double db = -999.0;
  double factor = 1.0;

  double Of(double newDb) {
    if (newDb != db) {
      db = newDb;
      factor = dsp::DbToGain(newDb);
    }
    return factor;
  }
};

}  // namespace qm::tessaly
