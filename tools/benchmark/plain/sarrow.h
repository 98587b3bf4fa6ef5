#pragma once
// The preamplifier and equaliser beside its plain transcription, at the shared settings.

#include <vector>

#include "devices/sarrow/plugin/sarrow.h"
#include "tests/devices/sarrow/dsp/plain_core.h"
#include "tools/benchmark/random_settings.h"

namespace qm::bench {

struct SarrowPair {
  static constexpr const char* kDevice = "Sarrow";
  using Core = sarrow::Core;
  using Params = sarrow::Params;

  struct Plain : sarrow::test::PlainCore {
    explicit Plain(const Params& p) {
      Init();
      params = p;
    }
  };

  static std::vector<Params> Settings() { return DspSettings<Params>(sarrow::kParams); }
};

}  // namespace qm::bench
