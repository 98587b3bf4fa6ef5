#pragma once
// The two-strip limiter beside its plain transcription, at the shared settings.

#include <vector>

#include "devices/amberlin/plugin/amberlin.h"
#include "tests/devices/amberlin/dsp/plain_reference.h"
#include "tools/benchmark/random_settings.h"

namespace qm::bench {

struct AmberlinPair {
  static constexpr const char* kDevice = "Amberlin";
  using Core = amberlin::Core;
  using Params = amberlin::Params;

  struct Plain : amberlin::test::PlainReference {
    explicit Plain(const Params& p) { params = p; }
  };

  static std::vector<Params> Settings() { return DspSettings<Params>(amberlin::kParams); }
};

}  // namespace qm::bench
