#include "devices/corvin/dsp/core.h"

#include <algorithm>
#include <cmath>

namespace qm::corvin {
namespace {

// The half-band pair, to the twelve decimals the model was tuned with.
constexpr dsp::HalfbandCoefficients<4> kHalfband{{0.053662356131, 0.372559234556, 0.693291544753, 0.894143716584},
                                                 {0.193588001098, 0.546969637228, 0.806908825733, 0.965920222665}};

constexpr double kDenormalGuard = 1e-25;
constexpr double kMaxDistortionPercent = 100.0;

// Input noise, uniform within +/-1.26e-5 on the raised level.
double InputNoise(std::uint32_t u) { return static_cast<double>(u >> 8) * 1.5020370483398437e-12 - 1.26e-5; }

StripKnobs Knobs(double input, double attack, double release, double output, double ratio, double detector,
                 double audio, double bypass, double british, const Params& p, double sampleRate) {
  return {attack, audio, british, bypass, detector, input, p.p_j11, output, p.p_power, ratio, release, sampleRate};
}

}  // namespace

void Core::Init() {
  params = Params{};
  Reset();
}

void Core::Reset() {
  const Params keep = params;
  *this = Core{};
  params = keep;
  for (Strip& strip : mStrips) strip.settings.Invalidate(kNoStripKnobs);
}

void Core::UpdateControls(double sampleRate) {
  const Params& p = params;
  if (sampleRate != mRate.sampleRate) mRate = RateConstants::For(sampleRate);
  if (p.p_hr != mHeadroomParam) {
    mHeadroomTarget = std::pow(10.0, 0.05 * std::clamp(p.p_hr, 4.0, 28.0) + 0.3);
    mHeadroomParam = p.p_hr;
  }
  if (!mHeadroom.Settled(mHeadroomTarget)) mHeadroom.StepSnapped(mHeadroomTarget, mRate.paramShare);

  const StripKnobs first = Knobs(p.p_in, p.p_atk, p.p_rel, p.p_out, p.p_ratio, p.p_det, p.p_audio, p.p_byp,
                                 p.p_brit, p, sampleRate);
  const bool linked = p.p_lnk > 0.5;
  const StripKnobs second = linked ? first
                                   : Knobs(p.p_in_r, p.p_atk_r, p.p_rel_r, p.p_out_r, p.p_ratio_r, p.p_det_r,
                                           p.p_audio_r, p.p_byp_r, p.p_brit_r, p, sampleRate);
  const double mix[2] = {p.p_mix, linked ? p.p_mix : p.p_mix_r};
  const StripKnobs* knobs[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    Strip& strip = mStrips[i];
    mSettings[i] = &strip.settings.Get(*knobs[i], DeriveStripSettings);
    strip.glides.Step(*mSettings[i], mix[i], mRate);
  }
  mImageLink = p.p_ilink > 0.5;
}

Stereo Core::ProcessSubSample(Stereo dry, bool first) {
  const RateConstants& c = mRate;
  const StripGlides& g1 = mStrips[0].glides;
  const StripGlides& g2 = mStrips[1].glides;

  // Draw order per sub-sample: both strips' input noise, then both strips' output noise.
  const double noise1 = InputNoise(mNoise.Next(dsp::kLcgNumericalRecipes));
  const double noise2 = InputNoise(mNoise.Next(dsp::kLcgNumericalRecipes));
  const std::uint32_t outputNoise[2] = {mNoise.Next(dsp::kLcgNumericalRecipes), mNoise.Next(dsp::kLcgNumericalRecipes)};

  const dsp::TanhKnee ceilings[2] = {InputStage::Ceiling(g1.Ceiling()), InputStage::Ceiling(g2.Ceiling())};
  const double headroom = mHeadroom.value;
  const InputStage::Output in =
      mInput.Process(dry, headroom, Stereo(g1.inputGain.value, g2.inputGain.value), Stereo(noise1, noise2), ceilings,
                     Stereo(g1.audioHighPass.value, g2.audioHighPass.value), c);

  const DetectorSwitches switches{Stereo(g1.detectorLink.value, g2.detectorLink.value),
                                  Stereo(g1.detectorHighPass.value, g2.detectorHighPass.value),
                                  Stereo(g1.bandEmphasis.value, g2.bandEmphasis.value),
                                  {mSettings[0]->opto, mSettings[1]->opto}};
  StripLevels levels[2];
  mDetector.Process(in.audio, switches, c, levels);

  const double sideOffsetDb[2] = {0.0, mStereoMode.sideOffsetDb()};
  double fastDb[2];
  for (int i = 0; i < 2; ++i) fastDb[i] = mStrips[i].gainComputer.Process(levels[i], sideOffsetDb[i], *mSettings[i], c);
  if (mImageLink) {
    const double joined = std::max(fastDb[0], fastDb[1]);
    for (int i = 0; i < 2; ++i) mStrips[i].gainComputer.JoinReduction(fastDb[i] = joined);
  }

  double totalDb[2];
  for (int i = 0; i < 2; ++i) {
    Strip& strip = mStrips[i];
    totalDb[i] = strip.reductionSum.Process(fastDb[i], strip.gainComputer.slowReductionDb(), levels[i].levelDb,
                                            mDetector.meanSquare()[i], strip.glides.british.value, *mSettings[i], c);
  }
  if (mImageLink) totalDb[0] = totalDb[1] = std::max(totalDb[0], totalDb[1]);

  double wet[2];
  for (int i = 0; i < 2; ++i) {
    Strip& strip = mStrips[i];
    const StripGlides& g = strip.glides;
    strip.meterHoldDb = std::max(c.meterDecay * strip.meterHoldDb, totalDb[i]);
    const AmplifierControls controls{g.british.value, g.EvenOrder(), g.distortion2.value, g.distortion3.value,
                                     g.outputGain.value};
    const double out = strip.amplifier.Process(in.audio[i], in.ceilingResidual[i], totalDb[i], mDetector.ripple()[i],
                                               outputNoise[i], controls, *mSettings[i], c, first);
    wet[i] = dry[i] + g.mix.value * (out / headroom - dry[i]);
  }
  return Stereo(wet[0], wet[1]);
}

void Core::WriteMeters(double* const* outputs, int n) const {
  const double power = params.p_power > 0.5 ? 1.0 : 0.0;
  double distortion = 0.0;
  for (const Strip& strip : mStrips) {
    const double clip = strip.amplifier.clipFlag() > 0.5 ? 100.0 : 0.0;
    distortion = std::max(distortion, std::max(clip, strip.amplifier.DistortionPercent()) * (1.0 - strip.glides.off.value));
  }
  outputs[2][n] = power * mStrips[0].meterHoldDb;
  outputs[3][n] = power * mStrips[1].meterHoldDb;
  outputs[4][n] = power * std::min(distortion, kMaxDistortionPercent);
}

void Core::Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate) {
  for (int n = 0; n < frames; ++n) {
    UpdateControls(sampleRate);
    mStereoMode.Step(params.p_ms, params.p_sth, mRate.rampStep);
    const Stereo dry = mStereoMode.Encode(inputs[0][n], inputs[1][n]);

    Stereo sub1, sub2;
    mInterpolator.Process(dry + kDenormalGuard, kHalfband, sub1, sub2);
    const Stereo wet1 = ProcessSubSample(sub1, true);
    const Stereo wet2 = ProcessSubSample(sub2, false);
    const Stereo joined = mDcBlocker.Process(mDecimator.Process(wet1, wet2, kHalfband), mRate.dcBlockerPole);

    const Stereo off(mStrips[0].glides.off.value, mStrips[1].glides.off.value);
    double wetLeft, wetRight, dryLeft, dryRight;
    mStereoMode.Decode(joined * (1.0 - off), wetLeft, wetRight);
    mStereoMode.Decode(dry * off, dryLeft, dryRight);
    const double ramp = mStereoMode.ramp();
    outputs[0][n] = ramp * wetLeft + dryLeft;
    outputs[1][n] = ramp * wetRight + dryRight;
    WriteMeters(outputs, n);

    for (Strip& strip : mStrips) {
      strip.gainComputer.FlushDecayed();
      strip.reductionSum.FlushDecayed();
      strip.amplifier.FlushDecayed();
      strip.meterHoldDb = dsp::FlushBelow(strip.meterHoldDb, 1e-12);
    }
  }
}

}  // namespace qm::corvin
