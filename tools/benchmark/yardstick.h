#pragma once
// The yardstick that makes timings comparable between machines: one link of the dependent chain
// y = y * a + b, with the multiply and the add rounded separately. Costs are reported in these
// steps as well as in nanoseconds.

#include <chrono>

namespace qm::bench {

// Nanoseconds per yardstick step, the best of several runs of a long chain.
inline double YardstickNanoseconds() {
  constexpr long kSteps = 50'000'000;
  double best = 1e300;
  for (int run = 0; run < 5; ++run) {
    volatile double seedA = 0.999999, seedB = 1e-7;
    double a = seedA, b = seedB, y = 1.0;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < kSteps; ++i) {
      y = y * a;
      asm volatile("" : "+x"(y));  // keeps the multiply and the add separate and in order
      y = y + b;
    }
    const auto stop = std::chrono::steady_clock::now();
    volatile double sink = y;
    (void)sink;
    const double ns = std::chrono::duration<double, std::nano>(stop - start).count() / kSteps;
    if (ns < best) best = ns;
  }
  return best;
}

}  // namespace qm::bench
