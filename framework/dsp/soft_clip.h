#pragma once
// A tanh-knee clipper: linear up to the knee, then bending smoothly towards the ceiling with a
// hyperbolic tangent, so the curve and its slope are continuous at the knee.
//   |x| <= knee:  y = x
//   |x| >  knee:  y = sign(x) (knee + (ceiling - knee) tanh((|x| - knee) / (ceiling - knee)))

#include <cmath>

#include "framework/dsp/fast_math.h"

namespace qm::dsp {

struct TanhKnee {
  double knee;
  double ceiling;

  double operator()(double x) const {
    const double magnitude = std::fabs(x);
    if (magnitude <= knee) return x;
    const double span = ceiling - knee;
    const double bent = knee + span * Tanh((magnitude - knee) / span);
    return x < 0.0 ? -bent : bent;
  }
};

}  // namespace qm::dsp
