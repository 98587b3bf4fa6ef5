#pragma once
// What a device's DSP core offers the shared block flow. A core is `qm::<device>::Core`:
//
//   Params params;        first member: one double per DSP parameter, in DSP state order
//   void Init();          parameter defaults, then Reset
//   void Reset();
//   void Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate);
//                         two inputs, kNumOutputs outputs; returns at once for frames < 1
//   static constexpr int kNumOutputs;
//
// and, for a core that may sleep through silence:
//
//   static constexpr int kSleepStateLength;
//   void CopyState(double* destination) const;   writes kSleepStateLength doubles
//
// and, for a sleeping core whose changes are taken up later than they arrive (on a control
// clock, through a design spread over frames), so that its captured state can look settled
// while a change is still on its way:
//
//   bool TakingUpChange() const;                 true while the core must not sleep

#include <concepts>

namespace qm {

template <class C>
concept DspCore = requires(C core, const double* const* in, double* const* out, int frames, double rate) {
  core.params;
  core.Init();
  core.Reset();
  core.Perform(in, out, frames, rate);
  { C::kNumOutputs } -> std::convertible_to<int>;
};

template <class C>
concept SleepingDspCore = DspCore<C> && requires(const C core, double* destination) {
  core.CopyState(destination);
  { C::kSleepStateLength } -> std::convertible_to<int>;
};

template <class C>
concept ChangeTrackingDspCore = SleepingDspCore<C> && requires(const C core) {
  { core.TakingUpChange() } -> std::convertible_to<bool>;
};

template <class C>
constexpr int SleepStateLength() {
  if constexpr (SleepingDspCore<C>)
    return C::kSleepStateLength;
  else
    return 0;
}

}  // namespace qm
