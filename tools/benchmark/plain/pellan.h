#pragma once
// The two-channel compressor beside its plain transcription, at the shared settings.

#include <vector>

#include "devices/pellan/plugin/pellan.h"
#include "tests/devices/pellan/dsp/plain_core.h"
#include "tools/benchmark/random_settings.h"

namespace qm::bench {

struct PellanPair {
  static constexpr const char* kDevice = "Pellan";
  using Core = pellan::Core;
  using Params = pellan::Params;

  struct Plain : pellan::test::PlainCore {
    explicit Plain(const Params& p) {
      Init();
      params = p;
    }
  };

  static std::vector<Params> Settings() { return DspSettings<Params>(pellan::kParams); }
};

}  // namespace qm::bench
