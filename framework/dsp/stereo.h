#pragma once
// Two lanes of one value: left and right (or mid and side) processed by the same instructions.
// A block written over a sample type T works on `double` and on `Stereo` alike.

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

inline Stereo Abs(Stereo x) { return PerLane(x, [](double a) { return std::fabs(a); }); }
inline Stereo Max(Stereo a, Stereo b) { return Stereo(a.v[0] > b.v[0] ? a.v[0] : b.v[0], a.v[1] > b.v[1] ? a.v[1] : b.v[1]); }
inline Stereo Min(Stereo a, Stereo b) { return Stereo(a.v[0] < b.v[0] ? a.v[0] : b.v[0], a.v[1] < b.v[1] ? a.v[1] : b.v[1]); }

}  // namespace qm::dsp
