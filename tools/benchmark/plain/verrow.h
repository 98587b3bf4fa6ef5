#pragma once
// The programme equaliser beside its plain transcription, at the shared settings.

#include <vector>

#include "devices/verrow/plugin/verrow.h"
#include "tests/devices/verrow/dsp/plain_core.h"
#include "tools/benchmark/random_settings.h"

namespace qm::bench {

struct VerrowPair {
  static constexpr const char* kDevice = "Verrow";
  using Core = verrow::Core;
  using Params = verrow::Params;

  // The transcription runs a frame at a time.
  struct Plain : verrow::test::PlainCore {
    explicit Plain(const Params& p) { params = p; }
    void Perform(const double* const* in, double* const* out, int frames, double rate) {
      for (int i = 0; i < frames; ++i) Frame(in[0][i], in[1][i], out[0][i], out[1][i], rate);
    }
  };

  // The patch arms the core at load.
  static std::vector<Params> Settings() {
    return DspSettings<Params>(verrow::kParams, [](const HostSetting&, Params& p) { p.armed = 1.0; });
  }
};

}  // namespace qm::bench
