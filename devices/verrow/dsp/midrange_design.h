#pragma once
// The mid-range section's design: a passive ladder (source 50 ohm, 620 ohm, the low-peak series
// branch, 1 kilohm, 510 ohm, the mid-dip shunt branch, the high-peak series branch, load 5.1
// kilohm) whose transfer function is a ratio of two degree-6 polynomials in s' (kHz). Their roots
// are grouped into three quadratic factors each, which become three digital second-order
// sections by pre-warping and the bilinear transform, levelled to the ladder's gain at 0 Hz.
// The whole design runs within one frame.

#include <array>

#include "devices/verrow/dsp/network_math.h"
#include "devices/verrow/dsp/programme_design.h"

namespace qm::verrow {

// The six network controls, in the order they are latched.
struct MidRangeControls {
  std::array<double, 6> values{};  // me_low_freq, me_low_peak, me_mid_freq, me_mid_dip, me_high_freq, me_high_peak
};

class MidRangeDesign {
 public:
  static constexpr int kSections = 3;
  using Sections = std::array<SectionCoefficients, kSections>;

  void Reset();
  bool ControlsDiffer(const MidRangeControls& controls) const;
  // Latches the controls and designs; on success writes the sections into `target`, matched to
  // the order of the sections already there when `matchOrder` is set. False when the design is
  // invalid (then `target` is untouched).
  bool Design(const MidRangeControls& controls, double sampleRate, bool matchOrder, Sections& target);

  const std::array<double, 6>& Latched() const { return mLatched; }

 private:
  std::array<double, 6> mLatched{};
};

}  // namespace qm::verrow
