// The two-strip compressor's core at the defaults, with every stage working, and under automation.
#include "devices/corvin/dsp/core.h"
#include "tools/benchmark/core_bench.h"

namespace {

using qm::corvin::Core;

void Defaults(benchmark::State& state) { qm::bench::RunDefaults<Core>(state); }

// Unlinked strips, M/S, British mode, both distortion modes, all detector stages and image link:
// every optional term of the gain stage runs, one strip in the opto ratio.
void Heaviest(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, [](Core& core) {
    core.params = {.p_in = 8, .p_atk = 2, .p_rel = 9, .p_out = 4, .p_ratio = 5, .p_det = 7, .p_audio = 5,
                   .p_ilink = 1, .p_brit = 1, .p_mix = 80, .p_ms = 1, .p_sth = 4, .p_lnk = 0, .p_in_r = 7,
                   .p_atk_r = 6, .p_rel_r = 3, .p_ratio_r = 7, .p_det_r = 3, .p_audio_r = 3, .p_brit_r = 1,
                   .p_mix_r = 60};
  });
}

// Knobs moving every block: the strip derivation is redone and the glides never settle.
void Automated(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, qm::bench::kAtDefaults, [](Core& c, long block) {
    const double phase = static_cast<double>(block % 200) / 100.0 - 1.0;
    c.params.p_in = 5.0 + 3.0 * phase;
    c.params.p_atk = 5.0 - 4.0 * phase;
    c.params.p_rel = 5.0 + 4.0 * phase;
    c.params.p_mix = 70.0 + 30.0 * phase;
  });
}

}  // namespace

BENCHMARK(Defaults);
BENCHMARK(Heaviest);
BENCHMARK(Automated);
BENCHMARK_MAIN();
