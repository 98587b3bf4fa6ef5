// The two-channel compressor's core at the defaults, at its heaviest settings and under automation.
#include "devices/pellan/dsp/core.h"
#include "tools/benchmark/core_bench.h"

namespace {

using qm::pellan::Core;

void Defaults(benchmark::State& state) { qm::bench::RunDefaults<Core>(state); }

// Two independent channels, input metering (two more logarithms) and noise on.
void Heaviest(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, [](Core& core) {
    core.params.cmode = 1;
    core.params.metersel = 0;
    core.params.noiseamt = 60;
    core.params.thrL = core.params.thrR = -20;
  });
}

void Automated(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(
      state, [](Core& core) { core.params.cmode = 1; },
      [](Core& c, long block) {
        const double phase = (block % 200) / 100.0 - 1.0;
        c.params.thrL = -13.0 + 20.0 * phase;
        c.params.thrR = -13.0 - 20.0 * phase;
        c.params.ratL = 0.5 + 0.4 * phase;
        c.params.ogR = 10.0 * phase;
      });
}

}  // namespace

BENCHMARK(Defaults);
BENCHMARK(Heaviest);
BENCHMARK(Automated);
BENCHMARK_MAIN();
