#pragma once
// The programme equaliser: a passive boost and attenuation section (input gain, four network
// sections, valve stage, output gain) followed by a passive mid-range section (three network
// sections, soft limiter with its gain), each switched in and out with a 10 ms cross-fade.
// Both networks are modelled electrically and redesigned when a control moves; the audio path
// only runs the section cascades. Outputs: 0, 1 audio.
//
// Audio thread only. Init obtains all memory; Perform obtains none.

#include <array>
#include <memory>

#include "devices/verrow/dsp/audio_path.h"
#include "devices/verrow/dsp/glide_step.h"
#include "devices/verrow/dsp/midrange_design.h"
#include "devices/verrow/dsp/params.h"
#include "devices/verrow/dsp/programme_design.h"

namespace qm::verrow {

class Core {
 public:
  static constexpr int kNumOutputs = 2;
  static constexpr int kSleepStateLength = 44;
  // Capture positions of the two free-running control clocks, which never settle.
  static constexpr int kProgrammeTickState = 2;
  static constexpr int kMidRangeTickState = 28;

  Params params;

  Core() { Init(); }
  void Init();
  void Reset();
  // Releases the design's working memory; only Init or Reset make the core usable again.
  void FreeBuffers();
  void Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate);
  void CopyState(double* destination) const;

  // True while a change is still on its way in: a programme design runs or its glide moves, a
  // control or gain differs from the value last taken up, or the mid-range coefficients are
  // more than 1e-6 from their targets. The captured state may look settled meanwhile (the
  // 8 ms clocks take changes up late), so the silence sleep must wait for this to clear.
  bool TakingUpChange() const;

  const std::array<dsp::BiquadCoefficients, ProgrammeDesign::kSections>& ProgrammeInUse() const {
    return mPeCascade.coefficients;
  }
  const ProgrammeDesign::Sections& ProgrammeTarget() const { return mPeTarget; }
  const MidRangeDesign::Sections& MidRangeTarget() const { return mMeTarget; }
  const MidRangeDesign::Sections& MidRangeInUse() const { return mMeCoefs; }
  double MidRangeFailures() const { return mMeFailures; }

 private:
  struct Fresh {};
  explicit Core(Fresh) {}  // every value at its start value, nothing else

  // Parameter values and what follows from them alone, fixed for one Perform call.
  struct CallSettings {
    ProgrammeControls programme;
    MidRangeControls midRange;
    bool armed, valveOn, programmeIn, midRangeIn;
    double inGainTarget, outGainTarget, midRangeGainTarget;
  };

  CallSettings Settings();
  void SetProgrammeRate(double sampleRate);
  void SetMidRangeRate(double sampleRate);
  void ProgrammeControlFrame(const CallSettings& call, double sampleRate);
  void FinishProgrammeDesign(bool armed, int& glideSteps);
  bool GlideStep();
  void RestartRamp();
  void AdvanceRamp();
  void MidRangeControlFrame(const CallSettings& call, double sampleRate);
  void SmoothMidRange();
  bool Quiet(const CallSettings& call, double sampleRate) const;
  void QuietRun(const double* inL, const double* inR, double* outL, double* outR, int frames, const CallSettings& call);
  void FullFrame(const CallSettings& call, Stereo x, double* left, double* right, double sampleRate);

  std::unique_ptr<ProgrammeDesign> mPeDesign;
  MidRangeDesign mMeDesign;

  // Programme section state.
  bool mPrimed = false;
  double mPeRate = 0.0;
  double mPeTick = 0.0;
  int mPeStage = -1;
  bool mPeApplied = false;
  bool mPeGliding = false;
  double mInGain = 1.0, mOutGain = 1.0;
  double mInGainTarget = 1.0, mOutGainTarget = 1.0;
  double mInGainSeen = 0.0, mOutGainSeen = 0.0;
  int mRampPos = 64;
  bool mProgrammeControlsDiffer = true;
  bool mInUseStale = true;  // the ramp's end moved while the ramp stood at its end
  ProgrammeDesign::Sections mPeTarget{}, mPeSmoothed{}, mPeRampFrom{}, mPeRampTo{};
  SectionCascade<ProgrammeDesign::kSections> mPeCascade;
  ValveStage mValve;

  // Cross-fade of the programme section.
  double mPeMixRate = 0.0;
  double mPeMixCoef = 0.0;
  double mPeMix = 1.0;
  bool mPeMixPrimed = false;

  // Mid-range section state.
  double mMeRate = 0.0;
  bool mMeDesigned = false;
  double mMeTick = 0.0;
  bool mMeApplied = false;
  double mMeFailures = 0.0;
  double mMeSmooth = 0.0;
  double mMeGain = 1.0, mMeMix = 1.0;
  bool mMidRangeControlsDiffer = true;
  bool mMeMoving = false;  // the smoothing has not yet come to rest at a fixed point
  MidRangeDesign::Sections mMeTarget{}, mMeCoefs{};
  SectionCascade<MidRangeDesign::kSections> mMeCascade;
};

}  // namespace qm::verrow
