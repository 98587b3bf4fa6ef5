/*
 * Solves a dense complex linear system by Gaussian elimination with row pivoting; Solve overwrites
 * matrix and rhs, so both must be filled again before the next call.
 */
#include "devices/verrow/dsp/complex_solver.h"

#include <utility>

namespace qm::verrow {

void ComplexSystem::Clear() {
  for (auto& row : matrix) row.fill(Complex{});
  rhs.fill(Complex{});
}

bool ComplexSystem::Solve(int n) {
  for (int c = 0; c < n; ++c) {
    int pivot = c;
    double largest = Magnitude(matrix[c][c]);
    for (int r = c + 1; r < n; ++r) {
      const double m = Magnitude(matrix[r][c]);
      if (m > largest) {
        largest = m;
        pivot = r;
      }
    }
    // Written as a negation so that a NaN on the diagonal fails like an all-zero column.
    if (!(largest > 0.0)) return false;
    if (pivot != c) {
      std::swap(matrix[c], matrix[pivot]);
      std::swap(rhs[c], rhs[pivot]);
    }
    for (int r = c + 1; r < n; ++r) {
      const Complex factor = Div(matrix[r][c], matrix[c][c]);
      if (factor.re == 0.0 && factor.im == 0.0) continue;
      for (int j = c; j < n; ++j) matrix[r][j] = Sub(matrix[r][j], Mul(factor, matrix[c][j]));
      rhs[r] = Sub(rhs[r], Mul(factor, rhs[c]));
    }
  }
  // Bottom row first: row r needs the x values of the rows below it.
  for (int r = n - 1; r >= 0; --r) {
    Complex known{};
    for (int j = r + 1; j < n; ++j) known = Add(known, Mul(matrix[r][j], x[j]));
    x[r] = Div(Sub(rhs[r], known), matrix[r][r]);
  }
  return true;
}

}  // namespace qm::verrow
