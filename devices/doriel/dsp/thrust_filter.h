#pragma once
// The side chain's "Thrust" filters: four first-order shelves in series that tilt the detector
// towards the mid and high frequencies, so that bass moves the gain less. The loud and medium
// filters both run on every frame, so a switch between them finds a filter already settled.

#include <array>
#include <numbers>

#include "framework/dsp/iir.h"
#include "framework/dsp/stereo.h"
#include "devices/doriel/dsp/lanes.h"

namespace qm::doriel {

struct ShelfCorners {
  double zeroHz, poleHz;
};

inline constexpr std::array<ShelfCorners, 4> kLoudThrust{
    {{1.534, 4.032}, {36.9958, 237.472}, {1607.1764, 5368.5494}, {8534.5639, 15775.5158}}};
inline constexpr std::array<ShelfCorners, 4> kMediumThrust{
    {{60.8755, 49.605}, {15.5235, 73.9834}, {3064.5412, 4905.946}, {6558.9023, 16117.9528}}};
inline constexpr double kLoudThrustGain = 0.09365;
inline constexpr double kMediumThrustGain = 0.258404;

using ThrustCoefficients = std::array<dsp::FirstOrderCoefficients, 4>;

// A first-order shelf (1 + s / wz) / (1 + s / wp) by the bilinear transform, without pre-warping.
inline ThrustCoefficients DesignThrust(const std::array<ShelfCorners, 4>& corners, double sampleRate) {
  ThrustCoefficients sections;
  for (int i = 0; i < 4; ++i) {
    const double kz = 1.0 / (std::numbers::pi * corners[i].zeroHz) * sampleRate;
    const double kp = 1.0 / (std::numbers::pi * corners[i].poleHz) * sampleRate;
    sections[i].b = {(1 + kz) / (1 + kp), (1 - kz) / (1 + kp)};
    sections[i].a = {1, (1 - kp) / (1 + kp)};
  }
  return sections;
}

class ThrustFilter {
 public:
  dsp::Stereo Process(dsp::Stereo x, const ThrustCoefficients& c) {
    for (int i = 0; i < 4; ++i) x = mSections[i].Process(x, c[i]);
    return x;
  }
  void Clear() {
    for (auto& s : mSections) s.Clear();
  }
  void Flush(double floor) {
    for (auto& s : mSections) {
      for (auto& v : s.x) v = FlushBelow(v, floor);
      for (auto& v : s.y) v = FlushBelow(v, floor);
    }
  }

 private:
  std::array<dsp::IirDf1<1, dsp::Stereo>, 4> mSections;
};

}  // namespace qm::doriel
