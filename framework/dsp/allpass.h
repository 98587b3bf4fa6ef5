#pragma once
// First-order all-pass sections and the polyphase half-band built from two chains of them.
// Coefficients are data; the chains own only their memories.

#include <array>
#include <cstddef>
#include <type_traits>

#include "framework/dsp/stereo.h"

namespace qm::dsp {

// y = x1 + a (x - y1), where x1 and y1 are the section's previous input and output.
template <typename T = double>
struct AllpassSection {
  T x1{};
  T y1{};

  T Process(T x, double a) {
    const T y = x1 + a * (x - y1);
    x1 = x;
    y1 = y;
    return y;
  }
};

// Sections in cascade, each feeding the next, with one coefficient per section.
template <std::size_t N, typename T = double>
struct AllpassChain {
  std::array<AllpassSection<T>, N> sections{};

  T Process(T x, const std::array<double, N>& coefficients) {
    for (std::size_t i = 0; i < N; ++i) x = sections[i].Process(x, coefficients[i]);
    return x;
  }
  // With each coefficient held in both lanes (T = Stereo), read whole rather than spread at every
  // sample; the same arithmetic.
  T Process(T x, const std::array<T, N>& coefficients)
    requires(!std::is_same_v<T, double>)
  {
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) {
      AllpassSection<T>& s = sections[i];
      const T y = s.x1 + coefficients[i] * (x - s.y1);
      s.x1 = x;
      s.y1 = y;
      x = y;
    }
    return x;
  }
  void Clear() { sections = {}; }
};

// The two paths of a polyphase IIR half-band filter.
template <std::size_t N>
struct HalfbandCoefficients {
  std::array<double, N> path1;
  std::array<double, N> path2;
};

// The four-section design that the two-times oversampled devices share (about 100 dB of
// stop-band rejection above 0.6 of the host Nyquist).
inline constexpr HalfbandCoefficients<4> kHalfband4{
    {0.05366235613126508, 0.3725592345558832, 0.6932915447533193, 0.8941437165843532},
    {0.1935880010975501, 0.5469696372284895, 0.8069088257330219, 0.9659202226650997}};

// Up-sampling by two: one host sample feeds both paths; path 1 gives sub-sample 1 and path 2
// sub-sample 2. No gain is applied.
template <std::size_t N, typename T = double>
struct HalfbandInterpolator {
  AllpassChain<N, T> path1;
  AllpassChain<N, T> path2;

  void Process(T x, const HalfbandCoefficients<N>& c, T& subSample1, T& subSample2) {
    subSample1 = path1.Process(x, c.path1);
    subSample2 = path2.Process(x, c.path2);
  }
  // A block at a time: frame i's sub-samples at out[2 i] and out[2 i + 1]. The memories stay in
  // registers for the whole block.
  void ProcessBlock(const T* in, T* out, int frames, const HalfbandCoefficients<N>& c) {
    HalfbandInterpolator local = *this;
    for (int i = 0; i < frames; ++i) local.Process(in[i], c, out[2 * i], out[2 * i + 1]);
    *this = local;
  }
  void Clear() {
    path1.Clear();
    path2.Clear();
  }
};

// Down-sampling by two: sub-sample 1 enters path 2 and sub-sample 2 path 1; the host sample is
// half the sum of the two path outputs.
template <std::size_t N, typename T = double>
struct HalfbandDecimator {
  AllpassChain<N, T> path1;
  AllpassChain<N, T> path2;

  T Process(T subSample1, T subSample2, const HalfbandCoefficients<N>& c) {
    const T a = path2.Process(subSample1, c.path2);
    const T b = path1.Process(subSample2, c.path1);
    return 0.5 * (b + a);
  }
  // A block at a time: frame i from in[2 i] and in[2 i + 1].
  void ProcessBlock(const T* in, T* out, int frames, const HalfbandCoefficients<N>& c) {
    HalfbandDecimator local = *this;
    for (int i = 0; i < frames; ++i) out[i] = local.Process(in[2 * i], in[2 * i + 1], c);
    *this = local;
  }
  void Clear() {
    path1.Clear();
    path2.Clear();
  }
};

// The two paths of a half-band in the lanes of one value, path 1 left: each section's pair of
// coefficients side by side.
template <std::size_t N>
std::array<Stereo, N> PathLanes(const HalfbandCoefficients<N>& c) {
  std::array<Stereo, N> lanes;
  for (std::size_t i = 0; i < N; ++i) lanes[i] = Stereo(c.path1[i], c.path2[i]);
  return lanes;
}

// Up-sampling by two with both paths in the lanes of one value: sub-sample 1 left, sub-sample 2
// right, each lane computing what HalfbandInterpolator's path does.
template <std::size_t N>
struct HalfbandInterpolatorLanes {
  AllpassChain<N, Stereo> paths;

  Stereo Process(double x, const std::array<Stereo, N>& pathLanes) { return paths.Process(Stereo(x), pathLanes); }
  void Clear() { paths.Clear(); }
};

// Down-sampling by two with both paths in the lanes of one value: sub-sample 2 enters path 1 (left)
// and sub-sample 1 path 2 (right), as in HalfbandDecimator; the host sample is half their sum.
template <std::size_t N>
struct HalfbandDecimatorLanes {
  AllpassChain<N, Stereo> paths;

  double Process(Stereo subSamples, const std::array<Stereo, N>& pathLanes) {
    const Stereo y = paths.Process(Stereo(subSamples.Right(), subSamples.Left()), pathLanes);
    return 0.5 * (y.Left() + y.Right());
  }
  void Clear() { paths.Clear(); }
};

}  // namespace qm::dsp
