#pragma once
// Complex linear systems of up to 12 unknowns by Gaussian elimination with partial pivoting:
// the network's nodal equations and the fits' interpolation conditions.

#include <array>

#include "devices/verrow/dsp/network_math.h"

namespace qm::verrow {

struct ComplexSystem {
  static constexpr int kMax = 12;
  std::array<std::array<Complex, kMax>, kMax> matrix{};
  std::array<Complex, kMax> rhs{};
  std::array<Complex, kMax> x{};

  void Clear();
  // Solves the first n equations for the first n unknowns into x; false when a pivot is 0.
  // The matrix and right-hand side are overwritten.
  bool Solve(int n);
};

}  // namespace qm::verrow
