#pragma once
// The levelling detector: a feedback detector that hears a strip's signal after a cell's gain,
// through a coupling high-pass, a low-frequency shelf, the emphasis lift and an optional
// side-chain high-pass, then a soft rectifier and a fast envelope. Two chains run in the lanes of
// one value; the core pairs them so that a lane-wise maximum gives each cell its linked drive.

#include <array>
#include <cmath>

#include "framework/dsp/fast_math.h"
#include "framework/dsp/glide.h"
#include "framework/dsp/iir.h"
#include "framework/dsp/stereo.h"

namespace qm::lumisk {

using dsp::Stereo;

inline constexpr double kRectifierIn = 0.9999967762803799;
inline constexpr double kRectifierOut = 1.0000032237300125;

// The chains' coefficients, in both lanes, so that each product reads its coefficient whole.
struct DetectorCoefficients {
  dsp::IirLaneCoefficients<1> couplingHighPass;
  dsp::IirLaneCoefficients<1> shelf;
  Stereo couplingTimesShelf;  // what the drive reaches the shelf's output with
  Stereo kEmphasis;
  // The envelope's glide as keep times its value plus gain times the bent signal, the rectifier's
  // output gain folded in, so that the new value is one product and one sum behind the knee.
  Stereo envelopeKeep{1.0};
  Stereo envelopeGain;
  dsp::IirLaneCoefficients<2> sideChainHighPass;
  bool sideChainHighPassOn = false;
  Stereo one{1.0};
  Stereo rectifierIn{kRectifierIn};
};

// A chain's eight values in the engine's record order.
using ChainState = std::array<double, 8>;

class DetectorPair {
 public:
  // What the rectifier hears is linear in the cell gain g that scales this sub-sample's drive
  // d = signal (g + limitShare): v = slope g + offset, where `sideGain` is the rectifier's input
  // gain (the side threshold's, for the chains that feed cell B). Working out slope and offset
  // from the filter memories before g is known keeps the cell's feedback loop short.
  struct Linear {
    Stereo slope, offset;
  };
  Linear Prepare(Stereo signal, Stereo limitShare, Stereo emphasisGain, Stereo sideGain,
                 const DetectorCoefficients& c) const {
    const Stereo coupledAtZero =
        c.couplingHighPass.b[1] * mCouplingHighPass.x[0] - c.couplingHighPass.a[1] * mCouplingHighPass.y[0];
    const Stereo shelvedAtZero =
        c.shelf.b[0] * coupledAtZero + (c.shelf.b[1] * mShelf.x[0] - c.shelf.a[1] * mShelf.y[0]);
    const Stereo lift = c.one + emphasisGain;
    Stereo heardAtZero = lift * shelvedAtZero - emphasisGain * mEmphasisLowPass.value;
    Stereo perDrive = lift * c.couplingTimesShelf;
    if (c.sideChainHighPassOn) {
      const Stereo b0 = c.sideChainHighPass.b[0];
      heardAtZero = b0 * heardAtZero + mSideChainHighPass.s[0];
      perDrive = perDrive * b0;
    }
    const Stereo perGain = perDrive * signal * sideGain * c.rectifierIn;
    return {perGain, perGain * limitShare + heardAtZero * sideGain * c.rectifierIn};
  }

  // Steps the filters with this sub-sample's drive, as the chain runs them.
  void Filter(Stereo drive, Stereo emphasisGain, const DetectorCoefficients& c) {
    const Stereo coupled = mCouplingHighPass.Process(drive, c.couplingHighPass);
    const Stereo shelved = mShelf.Process(coupled, c.shelf);
    // The lift follows the emphasised signal, not its input.
    const Stereo emphasised = shelved + emphasisGain * (shelved - mEmphasisLowPass.value);
    mEmphasisLowPass.Step(emphasised, c.kEmphasis);
    mSideChainHighPass.Process(emphasised, c.sideChainHighPass);
  }

  // The rectifier's tanh knee (skipped where it is the identity) and the envelope follower, for
  // the rectifier input v (what the chain heard times its side gain).
  [[gnu::always_inline]] void Rectify(Stereo v, const DetectorCoefficients& c, const dsp::TanhTable& tanh) {
    const Stereo bent(Bend(v[0], tanh), Bend(v[1], tanh));
    mEnvelope.value = mEnvelope.value * c.envelopeKeep + bent * c.envelopeGain;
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
  static constexpr double kKneeFloor = 1e-8;

  // Inlined, since the cell's feedback loop waits on it.
  [[gnu::always_inline]] static double Bend(double x, const dsp::TanhTable& tanh) {
    const double a = std::fabs(x);
    return a > kKneeFloor ? tanh.OfMagnitude(a) : a;
  }

  dsp::IirDf1<1, Stereo> mCouplingHighPass;
  dsp::IirDf1<1, Stereo> mShelf;
  dsp::Glide<Stereo> mEmphasisLowPass;
  dsp::Glide<Stereo> mEnvelope;
  dsp::BiquadTdf2<Stereo> mSideChainHighPass;
};

}  // namespace qm::lumisk
