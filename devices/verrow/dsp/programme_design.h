#pragma once
// The programme section's design: an electrical model of the passive boost and attenuation
// network whose component values follow the eight controls. The network is solved at 45
// frequencies, rational functions of rising order are fitted to its response until one follows it
// within 0.01 dB, and the chosen function is factored, its near-cancelling pole-zero pairs
// removed and its roots grouped into at most four digital second-order sections (bilinear, with
// pre-warping). The work is cut into 53 stages so that a control change costs the audio thread
// at most one stage per frame.

#include <array>

#include "devices/verrow/dsp/complex_solver.h"
#include "devices/verrow/dsp/network_math.h"

namespace qm::verrow {

// {b0, b1, b2, a1, a2} of (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
using SectionCoefficients = std::array<double, 5>;
inline constexpr SectionCoefficients kFlatSection = {1.0, 0.0, 0.0, 0.0, 0.0};

// The eight network controls, in the order they are latched.
struct ProgrammeControls {
  std::array<double, 8> values{};  // lf_freq, lf_boost, lf_atten, hf_freq, hf_boost, hf_bw, hfa_freq, hf_atten
};

class ProgrammeDesign {
 public:
  static constexpr int kSections = 4;
  static constexpr int kLastStage = 52;
  using Sections = std::array<SectionCoefficients, kSections>;

  // One fitted rational function H(s') = (b0 + ... + bk s'^k) / (1 + a1 s' + ... + ak s'^k).
  struct Fit {
    bool valid = false;  // evaluated against the grid
    double errorDb = 0.0;
    double skew = 0.0;   // largest imaginary part of the solution over its largest real part
    std::array<double, 6> b{};
    std::array<double, 6> a{};
  };

  // The orders to try converting, best first: the chosen one, then every other evaluated order
  // by ascending error (the lower order first among equal errors). Returns their number.
  static int ConversionCandidates(const std::array<Fit, 6>& fits, int chosen, std::array<int, 6>& orders);

  void Reset();
  // Evaluation frequencies and the network's topology; forgets the previous design.
  void SetRate(double sampleRate);
  void RunStage(int stage, const ProgrammeControls& controls, double sampleRate);

  bool ControlsDiffer(const ProgrammeControls& controls) const;
  const Sections& Result() const { return mDesign; }

  // Values of the sleep capture.
  const std::array<double, 8>& Latched() const { return mLatched; }
  int FitOrder() const { return mFitOrder; }
  int FitFallback() const { return mFitFallback; }
  double FitFallbackSkew() const { return mFitFallbackSkew; }
  bool SolveFailed() const { return mSolveFailed; }
  bool HasPrevious() const { return mHasPrevious; }
  const Fit& FitOfOrder(int order) const { return mFits[order]; }
  Complex ResponseAt(int point) const { return mResponse[point]; }
  double EvaluationHz(int point) const { return mEvalHz[point]; }

 private:
  struct Element {
    int type = 0;  // 0 resistor (ohm), 1 capacitor (farad), 2 inductor (henry)
    double value = 0.0;
    int nodeA = -1, nodeB = -1;  // -1 is ground
  };

  void SetComponentValues(const ProgrammeControls& controls);
  void SolveNetwork(int point);
  void FitOrderOf(int order);
  void Conclude(double sampleRate);
  int ChooseOrder() const;
  bool Convert(int order, double sampleRate);
  bool SetLevel(const Fit& fit, int order, double sampleRate);
  void MatchToPrevious(double sampleRate);

  std::array<double, 45> mEvalHz{};
  std::array<Element, 16> mNetwork{};
  ComplexSystem mSystem;
  std::array<Complex, 45> mResponse{};
  std::array<bool, 45> mResponseOk{};
  std::array<Fit, 6> mFits{};
  Sections mDesign{};
  Sections mPrevious{};

  std::array<double, 8> mLatched{};
  int mFitOrder = -1;
  int mFitFallback = -1;
  double mFitFallbackSkew = 0.0;
  bool mSolveFailed = false;
  bool mHasPrevious = false;
};

}  // namespace qm::verrow
