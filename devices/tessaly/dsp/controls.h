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

// Whether a step would leave the follower where it is: on its target, or so near it that the step
// rounds away. The next step then repeats the same sum, so a follower at rest stays at rest while
// its target holds.
inline bool AtRest(const Follower& follower, double target, double share) {
  return follower.value == target || follower.value + share * (target - follower.value) == follower.value;
}

// Steps a follower towards its target. A follower on its target would not move, so the step is
// skipped there and settled controls cost a comparison.
inline void Follow(Follower& follower, double target, double share) {
  if (!follower.Settled(target)) follower.Step(target, share);
}

// The values the followers move to. The parameters hold still during a call, so the targets do
// too, and a follower that has reached its target stays there for the rest of the call.
struct GlobalTargets {
  double inputGainDb, outputGainDb, width, headroomDb, balance, bypass;

  explicit GlobalTargets(const Params& p)
      : inputGainDb(p.p_gin),
        outputGainDb(p.p_gout - p.p_gin * p.p_iolk),  // the link keeps the level through the input gain
        width(0.01 * p.p_width),
        headroomDb(p.p_head),
        balance(0.01 * p.p_bal),
        bypass(p.p_byp) {}
};

struct SectionTargets {
  double threshold, makeupDb, mix, compIn, saturation, saturationMix, odd, even, tone, listen;

  explicit SectionTargets(const SectionParams& p)
      : threshold(p.thr),
        // Auto gain: 0.395 dB of make-up per step of the (unsmoothed) threshold control below 10.
        makeupDb(p.mkp + 0.395 * (10.0 - p.thr) * p.tlk),
        mix(0.01 * p.mix),
        compIn(p.in),
        saturation(p.sat),
        saturationMix(0.01 * p.smix),
        odd(0.01 * p.odd),
        even(0.01 * p.even),
        tone(p.tone),
        listen(p.solo) {}
};

// Each pass of the core steps the controls it reads.
struct GlobalControls {
  Follower inputGainDb, outputGainDb, width, headroomDb, balance, bypass;

  void Reset() { *this = GlobalControls{.width = {1.0}}; }
  bool FrontSettled(const GlobalTargets& t, const RateShares& k) const {
    return AtRest(inputGainDb, t.inputGainDb, k.control) && AtRest(headroomDb, t.headroomDb, k.control);
  }
  void StepFront(const GlobalTargets& t, const RateShares& k) {
    Follow(inputGainDb, t.inputGainDb, k.control);
    Follow(headroomDb, t.headroomDb, k.control);
  }
  bool AmplifierSettled(const GlobalTargets& t, const RateShares& k) const {
    return AtRest(balance, t.balance, k.control);
  }
  void StepAmplifier(const GlobalTargets& t, const RateShares& k) { Follow(balance, t.balance, k.control); }
  bool OutputSettled(const GlobalTargets& t, const RateShares& k) const {
    return AtRest(outputGainDb, t.outputGainDb, k.control) && AtRest(width, t.width, k.control) &&
           AtRest(bypass, t.bypass, k.switched);
  }
  void StepOutput(const GlobalTargets& t, const RateShares& k) {
    Follow(outputGainDb, t.outputGainDb, k.control);
    Follow(width, t.width, k.control);
    Follow(bypass, t.bypass, k.switched);
  }
};

struct SectionControls {
  Follower threshold, makeupDb, mix, compIn, saturation, saturationMix, odd, even, tone, listen;

  // The values the default targets give, so that a reset with default settings glides nowhere.
  void Reset() {
    *this = SectionControls{
        .threshold = {10.0}, .mix = {1.0}, .compIn = {1.0}, .saturationMix = {1.0}, .odd = {0.5}};
  }
  bool FrontSettled(const SectionTargets& t, const RateShares& k) const {
    return AtRest(saturation, t.saturation, k.switched) && AtRest(saturationMix, t.saturationMix, k.control) &&
           AtRest(odd, t.odd, k.control) && AtRest(even, t.even, k.control);
  }
  void StepFront(const SectionTargets& t, const RateShares& k) {
    Follow(saturation, t.saturation, k.switched);
    Follow(saturationMix, t.saturationMix, k.control);
    Follow(odd, t.odd, k.control);
    Follow(even, t.even, k.control);
  }
  bool AmplifierSettled(const SectionTargets& t, const RateShares& k) const {
    return AtRest(makeupDb, t.makeupDb, k.control) && AtRest(mix, t.mix, k.control) &&
           AtRest(compIn, t.compIn, k.switched);
  }
  void StepAmplifier(const SectionTargets& t, const RateShares& k) {
    Follow(makeupDb, t.makeupDb, k.control);
    Follow(mix, t.mix, k.control);
    Follow(compIn, t.compIn, k.switched);
  }
  bool OutputSettled(const SectionTargets& t, const RateShares& k) const {
    return AtRest(tone, t.tone, k.control) && AtRest(listen, t.listen, k.switched);
  }
  void StepOutput(const SectionTargets& t, const RateShares& k) {
    Follow(tone, t.tone, k.control);
    Follow(listen, t.listen, k.switched);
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
