#pragma once
// One strip's gain stage at the oversampled rate: the total gain reduction, then the amplifier
// model that applies it (an even-order term growing with reduction, British harmonics, a
// reduction-dependent term, the two distortion modes, a third-order term and asymmetric soft
// clippers around the output gain) with the output noise. Alongside, the non-linear residual is
// tracked for the distortion indicator.

#include <cstdint>

#include "devices/corvin/dsp/rate_constants.h"
#include "devices/corvin/dsp/strip_settings.h"
#include "framework/dsp/glide.h"
#include "framework/dsp/soft_clip.h"

namespace qm::corvin {

// The sum of the fast and slow reductions, the British extra and a relief that grows with the
// programme's RMS level.
class ReductionSum {
 public:
  double Process(double fastDb, double slowDb, double levelDb, double meanSquare, double british,
                 const StripSettings& s, const RateConstants& c);
  void FlushDecayed() { mSlowFollower.value = dsp::FlushBelow(mSlowFollower.value, 1e-12); }
  void Reset() { *this = {}; }

 private:
  dsp::Glide<double> mSlowFollower;  // of the fast reduction, for the British term
  double mRmsDb = 0.0;               // smoothed RMS level
};

// Per frame, from the strip's glides.
struct AmplifierControls {
  double british;     // b
  double evenOrder;   // even-order weight at no reduction, lower in British mode
  double distortion2, distortion3;
  double outputGain;
};

// Positive excursions bend into 14.2, negative ones into -16.25.
struct AsymmetricClipper {
  dsp::TanhKnee positive{13.2, 14.2};
  dsp::TanhKnee negative{15.0, 16.25};
  double operator()(double x) const { return x >= 0.0 ? positive(x) : negative(x); }
};

class AmplifierModel {
 public:
  // `trackResidual` is set on the first sub-sample of a frame: the residual statistics run once per
  // frame.
  double Process(double audio, double ceilingResidual, double reductionDb, double ripple, std::uint32_t noise,
                 const AmplifierControls& k, const StripSettings& s, const RateConstants& c, bool trackResidual);

  // RMS of the residual part not correlated with the output, relative to the output, in percent.
  double DistortionPercent() const;
  double clipFlag() const { return mClipFlag; }
  void FlushDecayed() { mClipFlag = dsp::FlushBelow(mClipFlag, 1e-12); }
  void Reset() { *this = {}; }

 private:
  static constexpr AsymmetricClipper kClipper{};

  double mAudioPeak = 0.0;
  double mClipFlag = 0.0;
  double mResidualMean = 0.0;
  double mResidualSquare = 0.0;   // Sqq
  double mOutputResidual = 0.0;   // Soq
  double mOutputSquare = 0.0;     // Soo
};

}  // namespace qm::corvin
