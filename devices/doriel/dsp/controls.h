#pragma once
// The control set: what the detector, the link, the gain stage and the meters take from the
// switches, read from the measured tables of the unit. It depends on the switches, the tuning
// values and the sample rate; the parts that follow the gliding threshold are separate functions,
// so a threshold glide costs two table look-ups per sample and no exponential.

#include "devices/doriel/dsp/params.h"

namespace qm::doriel {

struct ControlSet {
  // Static curve.
  double slope = 0;         // share of the overshoot taken as gain reduction
  double kneeHalf = 0;      // half the knee width, dB
  double kneeInv = 0;       // 1 / knee width
  double kneeHalfInv = 0;   // half of kneeInv
  double thresholdOffsetDb = 0;  // of the knee and ratio
  double releaseOffsetDb = 0;    // of the release setting
  int ratioIndex = 0;            // selects the automatic make-up row
  // Detector.
  double oldOffsetDb = 0;   // level offset of the feedback detector
  double typeOld = 0;       // 1: feedback detector
  double lateKnee = 0;      // soft knee applied after the release branches (feed-forward)
  double lateKneeOld = 0;   // soft knee applied after smoothing (feedback)
  double wFast = 0, wX = 0, wY = 0;  // weights of the release branches
  double kAttack = 0, kLevelRelease = 0;   // level follower, feed-forward
  double kOldAttack = 0, kOldRelease = 0;  // level follower, feedback
  double kRelX = 0, kRelY = 0, kRelMeter = 0;
  double kAttackFast = 0, kAttackSlow = 0;
  double kRms = 0, kRmsAttack = 0;  // mean-square detector, falling and rising
  double kFast = 0;                 // release of the fast branch, 0.3 ms
  // Link, blend, meter and colour.
  double linkTarget = 0;
  int thrustIndex = 0, shapeIndex = 0, blendIndex = 0, meterIndex = 0;
  double msTarget = 0;
  double analogOn = 0, analogGate = 0, noiseAmp = 0, h2Amount = 0;
};

// Everything but the threshold's share, for the current parameters at `sampleRate`.
ControlSet DesignControls(const Params& p, double sampleRate);

namespace detail {
// Threshold correction, every 2.5 dB from -20 to +10 dB.
inline constexpr double kThresholdCorrection[13] = {1.745, 1.261,  0.744, 0.141, -0.067, -0.251, -0.506,
                                                    -0.379, 0,     -0.2,  -0.44, -0.745, 2.424};
// Automatic make-up per ratio, every 5 dB of threshold from -20 to +10 dB.
inline constexpr double kAutoMakeup[7][7] = {{2.511, 2.181, 1.834, 1.454, 0.996, 0.616, -0.039},
                                             {5.381, 4.682, 3.944, 3.139, 2.165, 1.359, -0.033},
                                             {7.626, 6.637, 5.594, 4.456, 3.079, 1.94, -0.028},
                                             {9.02, 7.852, 6.619, 5.274, 3.646, 2.3, -0.026},
                                             {10.489, 9.132, 7.699, 6.136, 4.245, 2.68, -0.022},
                                             {11.113, 9.675, 8.157, 6.502, 4.499, 2.842, -0.021},
                                             {12.214, 10.634, 8.967, 7.148, 4.947, 3.127, -0.019}};

// Linear interpolation between equally spaced points at `position` in 0..(points - 1), clamped to
// 0..`last`; NaN reads as 0. Positions are never negative, so truncation is the floor.
inline double InterpolateClamped(const double* points, double position, double last) {
  if (!(position > 0)) position = 0;
  if (position > last) position = last;
  const int i = static_cast<int>(position);
  return points[i] + (points[i + 1] - points[i]) * (position - i);
}
}  // namespace detail

// Correction of the threshold measured over its range, dB, at the smoothed threshold.
inline double ThresholdCorrectionDb(double thresholdDb) {
  return detail::InterpolateClamped(detail::kThresholdCorrection, 0.4 * thresholdDb + 8, 11.9999);
}

// Automatic make-up gain for a ratio index at the smoothed threshold, dB (0 outside the table).
inline double AutoMakeupDb(int ratioIndex, double thresholdDb) {
  if (ratioIndex < 0 || ratioIndex > 6) return 0;
  return detail::InterpolateClamped(detail::kAutoMakeup[ratioIndex], 0.2 * thresholdDb + 4, 5.9999);
}

// The threshold the detector works against.
inline double EffectiveThresholdDb(const ControlSet& c, double thresholdDb, double offsetDb) {
  return ThresholdCorrectionDb(thresholdDb) + thresholdDb + c.thresholdOffsetDb - c.releaseOffsetDb + offsetDb;
}

// Nearest whole number, as the switches are read.
int Nearest(double value);

}  // namespace qm::doriel
