#pragma once
// Recursive filters of any small order, with a0 normalised to 1. Coefficients are data: a design
// function fills them, a filter instance owns only its memory. Order 2 is the biquad.

#include <array>

#include "framework/dsp/stereo.h"

namespace qm::dsp {

template <int N>
struct IirCoefficients {
  std::array<double, N + 1> b{};  // feed-forward b0..bN
  std::array<double, N + 1> a{};  // feedback a0..aN, a[0] == 1 and unused
};
using BiquadCoefficients = IirCoefficients<2>;
using FirstOrderCoefficients = IirCoefficients<1>;

// The same coefficients held in both lanes, for filters over Stereo: each product then reads its
// coefficient whole from memory instead of spreading a scalar into both lanes at every sample.
template <int N>
struct IirLaneCoefficients {
  std::array<Stereo, N + 1> b{};
  std::array<Stereo, N + 1> a{};

  IirLaneCoefficients() = default;
  explicit IirLaneCoefficients(const IirCoefficients<N>& c) {
    for (int k = 0; k <= N; ++k) b[k] = c.b[k], a[k] = c.a[k];
  }
};

// Transposed direct form II: y = b0 x + s1; s_k = b_k x - a_k y + s_(k+1); s_N = b_N x - a_N y.
template <int N, typename T = double>
struct IirTdf2 {
  std::array<T, N> s{};

  T Process(T x, const IirCoefficients<N>& c) { return Step(x, c); }
  T Process(T x, const IirLaneCoefficients<N>& c) { return Step(x, c); }
  template <typename Coefficients>
  T Step(T x, const Coefficients& c) {
    const T y = c.b[0] * x + s[0];
    for (int k = 1; k < N; ++k) s[k - 1] = c.b[k] * x - c.a[k] * y + s[k];
    s[N - 1] = c.b[N] * x - c.a[N] * y;
    return y;
  }
  void Clear() { s.fill(T{}); }
};

// Direct form I: y = sum b_k x[n-k] - sum a_k y[n-k], over the previous inputs and outputs.
template <int N, typename T = double>
struct IirDf1 {
  std::array<T, N> x{};  // x[0] is one sample back
  std::array<T, N> y{};

  T Process(T in, const IirCoefficients<N>& c) { return Step(in, c); }
  T Process(T in, const IirLaneCoefficients<N>& c) { return Step(in, c); }
  template <typename Coefficients>
  T Step(T in, const Coefficients& c) {
    T out = c.b[0] * in;
    for (int k = 1; k <= N; ++k) out = out + c.b[k] * x[k - 1];
    for (int k = 1; k <= N; ++k) out = out - c.a[k] * y[k - 1];
    for (int k = N - 1; k > 0; --k) {
      x[k] = x[k - 1];
      y[k] = y[k - 1];
    }
    x[0] = in;
    y[0] = out;
    return out;
  }
  void Clear() {
    x.fill(T{});
    y.fill(T{});
  }
};

template <typename T = double>
using BiquadTdf2 = IirTdf2<2, T>;
template <typename T = double>
using BiquadDf1 = IirDf1<2, T>;

}  // namespace qm::dsp
