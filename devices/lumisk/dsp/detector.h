#pragma once
// The levelling detector: a feedback detector that hears a strip's signal after a cell's gain,
// through a coupling high-pass, a low-frequency shelf, the emphasis lift and an optional
// side-chain high-pass, then a soft rectifier and a fast envelope. Two chains run in the lanes of
// one value; the core pairs them so that a lane-wise maximum gives each cell its linked drive.

#include <array>
#include <cmath>

#include "devices/lumisk/dsp/short_math.h"
#include "framework/dsp/glide.h"
#include "framework/dsp/iir.h"
#include "framework/dsp/stereo.h"

namespace qm::lumisk {

using dsp::Stereo;

struct DetectorCoefficients {
  dsp::FirstOrderCoefficients couplingHighPass;
  dsp::FirstOrderCoefficients shelf;
  double kEmphasis = 0.0;
  double kEnvelope = 0.0;
  dsp::BiquadCoefficients sideChainHighPass;
  bool sideChainHighPassOn = false;
};

// A chain's eight values in the engine's record order.
using ChainState = std::array<double, 8>;

class DetectorPair {
 public:
  // Filters one sub-sample of detector drive; returns what the rectifier hears.
  Stereo Filter(Stereo drive, Stereo emphasisGain, const DetectorCoefficients& c) {
    const Stereo coupled = mCouplingHighPass.Process(drive, c.couplingHighPass);
    const Stereo shelved = mShelf.Process(coupled, c.shelf);
    // The lift follows the emphasised signal, not its input.
    const Stereo emphasised = shelved + emphasisGain * (shelved - mEmphasisLowPass.value);
    mEmphasisLowPass.Step(emphasised, c.kEmphasis);
    const Stereo highPassed = mSideChainHighPass.Process(emphasised, c.sideChainHighPass);
    return c.sideChainHighPassOn ? highPassed : emphasised;
  }

  // The rectifier's tanh knee (skipped where it is the identity) and the envelope follower.
  void Rectify(Stereo heard, Stereo driveGain, double kEnvelope) {
    const Stereo v = heard * driveGain * kRectifierIn;
    const Stereo bent = dsp::PerLane(v, [](double x) {
      const double a = std::fabs(x);
      return a > kKneeFloor ? shortmath::TanhOfMagnitude(a) : a;
    });
    mEnvelope.Step(bent * kRectifierOut, kEnvelope);
  }

  Stereo Envelope() const { return mEnvelope.value; }

  ChainState Chain(int lane) const {
    return {mCouplingHighPass.x[0][lane], mCouplingHighPass.y[0][lane], mShelf.x[0][lane], mShelf.y[0][lane],
            mEmphasisLowPass.value[lane], mEnvelope.value[lane], mSideChainHighPass.s[0][lane],
            mSideChainHighPass.s[1][lane]};
  }
  void SetChain(int lane, const ChainState& s) {
    mCouplingHighPass.x[0].v[lane] = s[0];
    mCouplingHighPass.y[0].v[lane] = s[1];
    mShelf.x[0].v[lane] = s[2];
    mShelf.y[0].v[lane] = s[3];
    mEmphasisLowPass.value.v[lane] = s[4];
    mEnvelope.value.v[lane] = s[5];
    mSideChainHighPass.s[0].v[lane] = s[6];
    mSideChainHighPass.s[1].v[lane] = s[7];
  }

 private:
  static constexpr double kRectifierIn = 0.9999967762803799;
  static constexpr double kRectifierOut = 1.0000032237300125;
  static constexpr double kKneeFloor = 1e-8;

  dsp::IirDf1<1, Stereo> mCouplingHighPass;
  dsp::IirDf1<1, Stereo> mShelf;
  dsp::Glide<Stereo> mEmphasisLowPass;
  dsp::Glide<Stereo> mEnvelope;
  dsp::BiquadTdf2<Stereo> mSideChainHighPass;
};

}  // namespace qm::lumisk
