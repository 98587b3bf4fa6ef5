// The levelling amplifier's core at its defaults (linked strips sharing one cell), and with the
// strips linked in mid/side with a side threshold, so that all four detectors and both cells run,
// with the side-chain filter, emphasis and limit working.
#include "devices/lumisk/dsp/core.h"
#include "tools/benchmark/core_bench.h"

namespace {

using qm::lumisk::Core;

void Defaults(benchmark::State& state) { qm::bench::RunDefaults<Core>(state); }

void Heavy(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, [](Core& core) {
    qm::lumisk::Params& p = core.params;
    p.stmode = 1.0;
    p.sthr = 6.0;
    p.schpf = 150.0;
    p.peak = p.peakb = 90.0;
    p.gainc = p.gaincb = 60.0;
    p.mode = 2.0;
    p.emph = 6.0;
    p.emphb = -4.0;
  });
}

}  // namespace

BENCHMARK(Defaults);
BENCHMARK(Heavy);
BENCHMARK_MAIN();
