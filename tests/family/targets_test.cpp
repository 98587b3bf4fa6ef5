// Linux and Windows builds of a device sound the same to rounding. Each build plays the same
// signal through its bundle at the defaults, at the heaviest settings and at a random setting and
// compares a sample every 5 ms with one recording kept in the source tree, made by a Linux build:
// `QM_WRITE_REFERENCE=<folder> family_targets_test` writes it anew, after a change of sound.

#include "tests/family/family.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/vst3/text16.h"
#include "tools/benchmark/device_settings.h"

namespace qm::family {
namespace {

using namespace vst3;

constexpr double kSampleRate = 48000.0;
constexpr size_t kEveryFrames = 240;

// How far the two may differ, against the setting's loudest recorded sample: -120 dB is rounding
// (the two targets measured -190 dB apart at worst); a different formula, constant or order of
// stages is far above it.
constexpr double kRoundingDb = -120.0;

using Recording = std::map<std::string, std::vector<std::pair<double, double>>>;

void SetPlain(testhost::Instance& instance, const std::string& title, double plain) {
  for (int i = 0; i < instance.ParamCount(); ++i) {
    const ParameterInfo info = instance.ParamInfo(i);
    if (Text8(info.title) != title) continue;
    const double normalized = instance.Controller()->plainParamToNormalized(info.id, plain);
    instance.Controller()->setParamNormalized(info.id, normalized);
    instance.SetParameter(info.id, normalized);
    return;
  }
  ADD_FAILURE() << "no parameter \"" << title << "\"";
}

void SetHeaviest(testhost::Instance& instance, const std::string& device) {
  for (const bench::DeviceSettings& s : bench::AllDeviceSettings())
    if (s.device == device)
      for (const bench::Setting& setting : s.heaviest) SetPlain(instance, std::string(setting.title), setting.plain);
}

// Every settable parameter drawn from `seed`, the bypass off.
void SetRandom(testhost::Instance& instance, uint64_t seed) {
  Random random(seed);
  SetRandomState(instance, random);
  for (const ParameterInfo& info : SettableParams(instance))
    if (info.flags & ParameterInfo::kIsBypass) {
      instance.Controller()->setParamNormalized(info.id, 0.0);
      instance.SetParameter(info.id, 0.0);
    }
}

// Whether the output is the input within -60 dB: the device turned off or to dry.
bool PassesInputThrough(const Stereo& in, const Stereo& out) {
  for (size_t n = 0; n < in.size(); ++n)
    if (std::fabs(out.left[n] - in.left[n]) > 1e-3 || std::fabs(out.right[n] - in.right[n]) > 1e-3) return false;
  return true;
}

// A sample every 5 ms at the defaults, the heaviest settings and a random setting. The random one
// is the first of a row of seeds that does not turn the device off or to dry, since the plain
// input would agree whatever the device's arithmetic did.
Recording Record(const testhost::Module& module, const std::string& device) {
  Recording recording;
  const Stereo signal = TestSignal(kSampleRate, 1.5);
  auto play = [&](auto&& apply) {
    std::string error;
    auto instance = testhost::Instance::Create(module, {kSampleRate, 4096, true}, error);
    EXPECT_TRUE(instance) << error;
    if (!instance) return Stereo{};
    apply(*instance);
    return Play(*instance, signal, 256, 1);
  };
  auto keep = [&](const std::string& name, const Stereo& out) {
    for (size_t n = kEveryFrames; n < out.size(); n += kEveryFrames)
      recording[name].emplace_back(out.left[n], out.right[n]);
  };
  keep("defaults", play([](testhost::Instance&) {}));
  keep("heaviest", play([&](testhost::Instance& instance) { SetHeaviest(instance, device); }));
  for (uint64_t seed = 3; seed < 40; ++seed) {
    const Stereo out = play([&](testhost::Instance& instance) { SetRandom(instance, seed); });
    if (!PassesInputThrough(signal, out)) {
      keep("random", out);
      break;
    }
  }
  return recording;
}

std::string ReferencePath(const std::string& folder, const std::string& device) {
  return folder + "/" + device + ".txt";
}

// One line a recorded frame: setting, left and right as exact hexadecimal doubles.
void Write(const Recording& recording, const std::string& path) {
  std::ofstream file(path);
  char left[40], right[40];
  for (const auto& [name, frames] : recording)
    for (const auto& [l, r] : frames) {
      *std::to_chars(left, left + sizeof left - 1, l, std::chars_format::hex).ptr = 0;
      *std::to_chars(right, right + sizeof right - 1, r, std::chars_format::hex).ptr = 0;
      file << name << ' ' << left << ' ' << right << '\n';
    }
}

bool Read(const std::string& path, Recording& recording) {
  std::ifstream file(path);
  if (!file) return false;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string name, left, right;
    if (!(fields >> name >> left >> right)) return false;
    double l = 0.0, r = 0.0;
    if (std::from_chars(left.data(), left.data() + left.size(), l, std::chars_format::hex).ec != std::errc() ||
        std::from_chars(right.data(), right.data() + right.size(), r, std::chars_format::hex).ec != std::errc())
      return false;
    recording[name].emplace_back(l, r);
  }
  return true;
}

class FamilyTargets : public ::testing::TestWithParam<Device> {};

TEST_P(FamilyTargets, OutputAgreesWithTheReferenceToRounding) {
  QM_LOAD_DEVICE(module);
  const std::string device = GetParam().name;
  const Recording played = Record(*module, device);
  if (const char* folder = std::getenv("QM_WRITE_REFERENCE")) {
    Write(played, ReferencePath(folder, device));
    GTEST_SKIP() << "reference written";
  }

  Recording reference;
  ASSERT_TRUE(Read(ReferencePath(QM_REFERENCE_FOLDER, device), reference)) << device << ": no readable reference";
  for (const auto& [name, frames] : reference) {
    ASSERT_TRUE(played.count(name)) << device << ": no " << name << " setting played";
    const auto& ours = played.at(name);
    ASSERT_EQ(frames.size(), ours.size()) << device << ", " << name;
    double loudest = 1e-3, largest = 0.0;
    size_t at = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      loudest = std::max({loudest, std::fabs(frames[i].first), std::fabs(frames[i].second)});
      const double e = std::max(std::fabs(frames[i].first - ours[i].first), std::fabs(frames[i].second - ours[i].second));
      if (!(e <= largest)) largest = e, at = i;
    }
    const double residueDb = 20.0 * std::log10(std::max(largest, 1e-300) / loudest);
    EXPECT_LT(residueDb, kRoundingDb) << device << ", " << name << ": differs by " << residueDb
                                     << " dB at frame " << (at + 1) * kEveryFrames;
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, FamilyTargets, ::testing::ValuesIn(Devices()), DeviceName);

}  // namespace
}  // namespace qm::family
