#pragma once
// The settings at which a core is held against its plain transcription, by the benchmark's speed
// ratio and by the devices' tests: the host defaults, then a fixed set of random host settings,
// the same on every run. A knob is drawn evenly over its travel; a switch keeps its default three
// times in four, so that most settings are neither bypassed nor off.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/host/param_table.h"

namespace qm::bench {

inline constexpr int kRandomSettingCount = 8;
inline constexpr std::uint64_t kSettingsSeed = 0x51ed'2026;
inline constexpr double kSwitchKeepsDefault = 0.75;

// A 64-bit generator whose every value is fixed by the seed (the library's distributions are not
// the same on every standard library).
class SettingsRandom {
 public:
  explicit SettingsRandom(std::uint64_t seed) : mState(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (mState += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Evenly in [0, 1).
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t mState;
};

// One setting: a plain host value per row of the device's parameter table.
using HostSetting = std::vector<double>;

// The host defaults, then kRandomSettingCount random settings.
template <class Params>
std::vector<HostSetting> HostSettings(std::span<const ParamSpec<Params>> rows) {
  std::vector<HostSetting> settings(1 + kRandomSettingCount, HostSetting(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) settings[0][i] = rows[i].range.initial;
  SettingsRandom random(kSettingsSeed);
  for (int s = 1; s <= kRandomSettingCount; ++s) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Range& r = rows[i].range;
      double& value = settings[static_cast<std::size_t>(s)][i];
      if (rows[i].type == IParam::Type::kEnum) {
        const int others = rows[i].nTexts - 1;
        const double keep = random.Uniform(), pick = random.Uniform();
        const int initial = static_cast<int>(r.initial);
        int position = initial;
        if (keep >= kSwitchKeepsDefault && others > 0) {
          position = static_cast<int>(pick * others);
          if (position >= initial) ++position;
        }
        value = position;
      } else {
        value = r.min + (r.max - r.min) * std::pow(random.Uniform(), rows[i].shapeExponent);
      }
    }
  }
  return settings;
}

// The DSP parameters that a setting's host values feed, as the block mapping writes them, over
// the core's own defaults.
template <class Params>
Params FedParams(std::span<const ParamSpec<Params>> rows, const HostSetting& host) {
  Params params{};
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].feed) params.*(rows[i].feed) = host[i] * rows[i].feedScale;
  return params;
}

// Every setting as DSP parameters; `convert(host, params)` adds what a device's class writes
// itself from the host values.
template <class Params, class Convert>
std::vector<Params> DspSettings(std::span<const ParamSpec<Params>> rows, Convert convert) {
  std::vector<Params> settings;
  for (const HostSetting& host : HostSettings(rows)) {
    settings.push_back(FedParams(rows, host));
    convert(host, settings.back());
  }
  return settings;
}

template <class Params>
std::vector<Params> DspSettings(std::span<const ParamSpec<Params>> rows) {
  return DspSettings(rows, [](const HostSetting&, Params&) {});
}

}  // namespace qm::bench
