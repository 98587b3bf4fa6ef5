// Cost of the two-strip limiter core per stereo frame.
#include "devices/amberlin/dsp/core.h"
#include "tools/benchmark/core_bench.h"

namespace {

using qm::amberlin::Core;

void BM_AmberlinDefaults(benchmark::State& state) { qm::bench::RunDefaults<Core>(state); }

// The values the host's parameter defaults give.
void BM_AmberlinHostDefaults(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, [](Core& core) {
    core.params.p_in = core.params.p_inR = 0.2;
    core.params.p_out = core.params.p_outR = 0.6259;
    core.params.p_rel = core.params.p_relR = 5.0;
  });
}

// Unlinked strips with every button in, hot input, mid/side, side-chain filter and a partial link.
void BM_AmberlinHeavy(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, [](Core& core) {
    auto& p = core.params;
    p.p_model = 2.0;
    p.p_clk = 0.0;
    p.p_ms = 1.0;
    p.p_link = 0.5;
    p.p_schp = 150.0;
    p.p_in = 0.8;
    p.p_inR = 0.9;
    p.p_att = 7.0;
    p.p_attR = 6.0;
    p.p_rel = 7.0;
    p.p_relR = 6.5;
    p.p_b1 = p.p_b2 = p.p_b3 = p.p_b4 = 1.0;
    p.p_b1R = p.p_b2R = p.p_b3R = p.p_b4R = 1.0;
  });
}

// The input knob and side-chain frequency moving every block: redesigns and glides.
void BM_AmberlinAutomated(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, qm::bench::kAtDefaults, [](Core& c, long block) {
    c.params.p_in = 0.3 + 0.4 * static_cast<double>(block % 16) / 16.0;
    c.params.p_schp = 20.0 + 10.0 * static_cast<double>(block % 7);
  });
}

}  // namespace

BENCHMARK(BM_AmberlinDefaults);
BENCHMARK(BM_AmberlinHostDefaults);
BENCHMARK(BM_AmberlinHeavy);
BENCHMARK(BM_AmberlinAutomated);
BENCHMARK_MAIN();
