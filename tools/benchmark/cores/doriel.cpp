// The bus compressor's core at the defaults, at heavy settings, and with the threshold gliding
// towards 0 dB, which keeps the control set's threshold share redone every sample.
#include "devices/doriel/dsp/core.h"
#include "tools/benchmark/core_bench.h"

namespace {

using qm::doriel::Core;

void Defaults(benchmark::State& state) { qm::bench::RunDefaults<Core>(state); }

// Mid/side with side levels, the soft knee on the variable release, the band-pass link shape,
// parallel blend, a low threshold that keeps the clippers and the colour busy.
void Heavy(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, [](Core& core) {
    qm::doriel::Params& p = core.params;
    p.p_thresh = -20;
    p.p_knee = 2;
    p.p_release = 6;
    p.p_relvar = 1300;
    p.p_shape = 3;
    p.p_blend = 2;
    p.p_mix = 60;
    p.p_man = 0;
    p.p_ms = 1;
    p.p_sth = 3;
    p.p_mlev = 2;
    p.p_slev = -4;
    p.p_tilt = 1.5;
    p.p_meter = 1;
    p.p_cal = 24;
  });
}

void FeedbackDetector(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, [](Core& core) {
    core.params.p_type = 1;
    core.params.p_thresh = -10;
  });
}

// The threshold near 0 dB and always gliding, so the control set's threshold share is redone on
// every sample (a threshold set to exactly 0 dB glides so for about 14 s of audio).
void ThresholdGliding(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, qm::bench::kAtDefaults,
                                [](Core& c, long block) { c.params.p_thresh = block % 2 ? 1e-3 : 0.0; });
}

// The same level of compression with the threshold settled.
void ThresholdSettled(benchmark::State& state) {
  qm::bench::RunFreshCore<Core>(state, [](Core& core) { core.params.p_thresh = 5e-4; });
}

}  // namespace

BENCHMARK(Defaults);
BENCHMARK(Heavy);
BENCHMARK(FeedbackDetector);
BENCHMARK(ThresholdGliding);
BENCHMARK(ThresholdSettled);
BENCHMARK_MAIN();
