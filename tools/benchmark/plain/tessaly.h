#pragma once
// The dual-section bus compressor beside its plain transcription, at the shared settings.

#include <vector>

#include "devices/tessaly/plugin/tessaly.h"
#include "tests/devices/tessaly/dsp/plain_core.h"
#include "tools/benchmark/random_settings.h"

namespace qm::bench {

struct TessalyPair {
  static constexpr const char* kDevice = "Tessaly";
  using Core = tessaly::Core;
  using Params = tessaly::Params;

  // The transcription keeps its parameters by slot.
  struct Plain : tessaly::test::PlainCore {
    explicit Plain(const Params& params) {
      Init();
      for (int i = 0; i < tessaly::kNumDspParams; ++i) p[i] = tessaly::ParamSlot(params, i);
    }
  };

  static std::vector<Params> Settings() { return DspSettings<Params>(tessaly::kParams); }
};

}  // namespace qm::bench
