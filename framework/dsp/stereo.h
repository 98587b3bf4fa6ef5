#pragma once
// Two lanes of one value: left and right (or mid and side) processed by the same instructions.
// A block written over a sample type T works on `double` and on `Stereo` alike.

#include <emmintrin.h>

#include <cmath>

namespace qm::dsp {

struct Stereo {
  using Lanes = double __attribute__((vector_size(16)));
  Lanes v;

  Stereo() : v{0.0, 0.0} {}
  Stereo(double both) : v{both, both} {}  // NOLINT: a scalar broadcasts to both lanes
  Stereo(double left, double right) : v{left, right} {}
  explicit Stereo(Lanes lanes) : v(lanes) {}

  double Left() const { return v[0]; }
  double Right() const { return v[1]; }
  double operator[](int lane) const { return v[lane]; }

  Stereo& operator+=(Stereo o) { v += o.v; return *this; }
  Stereo& operator-=(Stereo o) { v -= o.v; return *this; }
  Stereo& operator*=(Stereo o) { v *= o.v; return *this; }
  Stereo& operator/=(Stereo o) { v /= o.v; return *this; }
  friend Stereo operator+(Stereo a, Stereo b) { return Stereo(a.v + b.v); }
  friend Stereo operator-(Stereo a, Stereo b) { return Stereo(a.v - b.v); }
  friend Stereo operator*(Stereo a, Stereo b) { return Stereo(a.v * b.v); }
  friend Stereo operator/(Stereo a, Stereo b) { return Stereo(a.v / b.v); }
  friend Stereo operator-(Stereo a) { return Stereo(-a.v); }
};

// Applies a scalar function to each lane.
template <typename F>
inline Stereo PerLane(Stereo x, F f) {
  return Stereo(f(x.v[0]), f(x.v[1]));
}

// Lane-wise comparisons and selections, in vector instructions (no lane-by-lane branches).
inline Stereo Abs(Stereo x) {
  using Bits = long long __attribute__((vector_size(16)));
  const Bits magnitude = reinterpret_cast<Bits>(x.v) & Bits{0x7FFFFFFFFFFFFFFFll, 0x7FFFFFFFFFFFFFFFll};
  return Stereo(reinterpret_cast<Stereo::Lanes>(magnitude));
}
inline Stereo Max(Stereo a, Stereo b) { return Stereo(a.v > b.v ? a.v : b.v); }
inline Stereo Min(Stereo a, Stereo b) { return Stereo(a.v < b.v ? a.v : b.v); }
inline Stereo Clamp(Stereo x, Stereo lo, Stereo hi) { return Min(Max(x, lo), hi); }
// Per lane: `ifTrue` where a > b, else `ifFalse`.
inline Stereo SelectGreater(Stereo a, Stereo b, Stereo ifTrue, Stereo ifFalse) {
  return Stereo(a.v > b.v ? ifTrue.v : ifFalse.v);
}
inline bool AnyGreater(Stereo a, Stereo b) {
  const auto mask = a.v > b.v;
  return (mask[0] | mask[1]) != 0;
}
inline Stereo Sqrt(Stereo x) { return Stereo(_mm_sqrt_pd(x.v)); }

}  // namespace qm::dsp
