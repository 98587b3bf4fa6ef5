// The bus compressor's core at the host defaults and with every costly stage at work.

#include "devices/tessaly/dsp/core.h"
#include "tools/benchmark/core_bench.h"

namespace {

using qm::tessaly::Core;

void Defaults(benchmark::State& state) { qm::bench::RunDefaults<Core>(state); }

// Mid/side with unequal sections, both saturators on at 4x (one before, one after its
// compressor), tone on both, free attack and Auto release.
void Heavy(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, [](Core& core) {
    qm::tessaly::Params& p = core.params;
    p.p_mode = 2.0;
    p.p_bal = 30.0;
    p.p_hq = 2.0;
    p.p_sat_a = p.p_sat_b = 1.0;
    p.p_post_a = 0.0;
    p.p_odd_a = p.p_odd_b = 80.0;
    p.p_even_a = 30.0;
    p.p_tone_a = -4.0;
    p.p_tone_b = 6.0;
    p.p_thr_a = 0.0;
    p.p_thr_b = -6.0;
    p.p_atk_a = 2.6;
    p.p_amod_a = 1.0;
    p.p_rel_a = 5.0;
    p.p_rmod_a = 1.0;
    p.p_rat_b = 6.0;
  });
}

}  // namespace

BENCHMARK(Defaults)->MinTime(1.0);
BENCHMARK(Heavy)->MinTime(1.0);
BENCHMARK_MAIN();
