// The two-channel compressor's core at the defaults, at its heaviest settings and under automation.
#include "devices/pellan/dsp/core.h"
#include "tools/benchmark/core_bench.h"

namespace {

using qm::pellan::Core;

void Defaults(benchmark::State& state) {
  Core core;
  core.Init();
  qm::bench::RunCore(state, core, [](Core&, long) {});
}

// Two independent channels, input metering (two more logarithms) and noise on.
void Heaviest(benchmark::State& state) {
  Core core;
  core.Init();
  core.params.cmode = 1;
  core.params.metersel = 0;
  core.params.noiseamt = 60;
  core.params.thrL = core.params.thrR = -20;
  qm::bench::RunCore(state, core, [](Core&, long) {});
}

void Automated(benchmark::State& state) {
  Core core;
  core.Init();
  core.params.cmode = 1;
  qm::bench::RunCore(state, core, [](Core& c, long block) {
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
