// The preamplifier's core at the defaults, with every section working, and under automation.
#include "devices/sarrow/dsp/core.h"
#include "tools/benchmark/core_bench.h"

namespace {

using qm::sarrow::Core;

void Defaults(benchmark::State& state) { qm::bench::RunDefaults<Core>(state); }

void Heaviest(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, [](Core& core) {
    core.params = {.p_gain = 21, .p_hf = 8, .p_midf = 3, .p_midg = 9, .p_lff = 2, .p_lfg = -6, .p_hpf = 2,
                   .p_eq = 1, .p_phase = 0, .p_out = -3, .p_noise = 1};
  });
}

// Every gain knob moving every block keeps the blends being remade every sample.
void Automated(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, qm::bench::kAtDefaults, [](Core& c, long block) {
    const double phase = (block % 200) / 100.0 - 1.0;
    c.params.p_midg = 18.0 * phase;
    c.params.p_lfg = -16.0 * phase;
    c.params.p_hf = 16.0 * phase;
    c.params.p_out = -10.0 + 5.0 * phase;
  });
}

}  // namespace

BENCHMARK(Defaults);
BENCHMARK(Heaviest);
BENCHMARK(Automated);
BENCHMARK_MAIN();
