// The programme equaliser's core at the host defaults (armed, flat network, valve on, both
// sections in), and with every network control away from its flat setting, so that all four
// programme sections and the three mid-range sections shape the sound.
#include "devices/verrow/dsp/core.h"
#include "tools/benchmark/core_bench.h"

namespace {

using qm::verrow::Core;

void Defaults(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, [](Core& core) { core.params.armed = 1.0; });
}

void Heavy(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, [](Core& core) {
    qm::verrow::Params& p = core.params;
    p.armed = 1.0;
    p.lf_boost = 5.0;
    p.lf_atten = 3.0;
    p.hf_boost = 6.0;
    p.hf_bw = 5.0;
    p.hf_atten = 4.0;
    p.in_gain = 3.0;
    p.me_low_peak = 6.0;
    p.me_mid_dip = 4.0;
    p.me_high_peak = 7.0;
    p.me_out_gain = -2.0;
  });
}

// A network control that moves every 8th block, so that designs and glides keep running.
void Automated(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(
      state, [](Core& core) { core.params.armed = 1.0; },
      [](Core& c, long block) {
        if (block % 8 == 0) c.params.hf_boost = static_cast<double>((block / 8) % 11);
        if (block % 8 == 4) c.params.me_mid_dip = static_cast<double>((block / 8) % 11);
      });
}

}  // namespace

BENCHMARK(Defaults);
BENCHMARK(Heavy);
BENCHMARK(Automated);
BENCHMARK_MAIN();
