#pragma once
// The two-strip compressor beside its plain transcription, at the shared settings.

#include <vector>

#include "devices/corvin/plugin/corvin.h"
#include "tests/devices/corvin/dsp/reference_core.h"
#include "tools/benchmark/random_settings.h"

namespace qm::bench {

struct CorvinPair {
  static constexpr const char* kDevice = "Corvin";
  using Core = corvin::Core;
  using Params = corvin::Params;

  struct Plain : corvin::reference::ReferenceCore {
    explicit Plain(const Params& p) {
      Init();
      params = p;
    }
  };

  static std::vector<Params> Settings() { return DspSettings<Params>(corvin::kParams); }
};

}  // namespace qm::bench
