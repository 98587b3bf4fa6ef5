#pragma once
// The two-strip levelling amplifier beside its plain transcription, at the shared settings.

#include <cmath>
#include <vector>

#include "devices/lumisk/plugin/lumisk.h"
#include "tests/devices/lumisk/dsp/reference_core.h"
#include "tools/benchmark/random_settings.h"

namespace qm::bench {

struct LumiskPair {
  static constexpr const char* kDevice = "Lumisk";
  using Core = lumisk::Core;
  using Params = lumisk::Params;

  struct Plain : lumisk::reference::Model {
    explicit Plain(const Params& p) { params = p; }
  };

  // The slopes, which the core counts from 1, and the link of the chosen stereo mode are written
  // by the plug-in's class.
  static std::vector<Params> Settings() {
    return DspSettings<Params>(lumisk::kParams, [](const HostSetting& host, Params& p) {
      p.mode = std::trunc(host[lumisk::kSlope]) + 1.0;
      p.modeb = std::trunc(host[lumisk::kSlopeB]) + 1.0;
      p.link = lumisk::EffectiveLink(host.data()) ? 1.0 : 0.0;
    });
  }
};

}  // namespace qm::bench
