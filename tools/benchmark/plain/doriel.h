#pragma once
// The stereo bus compressor beside its plain transcription, at the shared settings.

#include <vector>

#include "devices/doriel/plugin/doriel.h"
#include "tests/devices/doriel/dsp/reference_core.h"
#include "tools/benchmark/random_settings.h"

namespace qm::bench {

struct DorielPair {
  static constexpr const char* kDevice = "Doriel";
  using Core = doriel::Core;
  using Params = doriel::Params;

  struct Plain : doriel::testing::ReferenceCore {
    explicit Plain(const Params& p) {
      Init();
      params = p;
    }
  };

  // The calibration position becomes a level in dBu in the plug-in's class.
  static std::vector<Params> Settings() {
    return DspSettings<Params>(doriel::kParams, [](const HostSetting& host, Params& p) {
      p.p_cal = doriel::CalibrationDbu(host[doriel::kCalibration]);
    });
  }
};

}  // namespace qm::bench
