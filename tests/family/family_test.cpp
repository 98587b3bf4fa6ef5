// Every device of the family through its built bundle, as a workstation drives it: settings
// survive a restore bit for bit without a word to the host; corrupt states, bad samples, odd
// rates, odd blocks and wild automation leave it finite and sounding as before; and its sound
// does not depend on how the host cuts the audio into blocks nor on the idle timer.

#include "tests/family/family.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace qm::family {
namespace {

using namespace vst3;
using testhost::Instance;
using testhost::Module;

std::unique_ptr<Instance> Make(const Module& module, double rate = 48000.0, int maxBlock = 4096) {
  std::string error;
  auto instance = Instance::Create(module, {rate, maxBlock, true}, error);
  EXPECT_TRUE(instance) << error;
  return instance;
}

// The edits the plug-in sent the host, other than asking it to re-read values.
std::string EditsSent(const Instance& instance) {
  std::string list;
  for (const testhost::Edit& e : const_cast<Instance&>(instance).Handler().edits) {
    if (e.kind == testhost::Edit::kRestart) continue;
    static const char* const kKinds[] = {"begin", "perform", "end"};
    list += std::string(kKinds[e.kind]) + " " + std::to_string(e.id) + "; ";
  }
  return list;
}

std::vector<double> Normalized(Instance& instance) {
  std::vector<double> values;
  for (const ParameterInfo& info : SettableParams(instance)) values.push_back(instance.Normalized(info.id));
  return values;
}

// The largest difference between two signals, and where it is.
struct Difference {
  double largest = 0.0;
  size_t frame = 0;
};
Difference Compare(const Stereo& a, const Stereo& b, size_t from = 0) {
  Difference d;
  for (size_t n = from; n < a.size(); ++n) {
    const double e = std::max(std::fabs(a.left[n] - b.left[n]), std::fabs(a.right[n] - b.right[n]));
    if (!(e <= d.largest)) d = {e, n};
  }
  return d;
}

double PeakOf(const Stereo& s, size_t from = 0) {
  double peak = 0.0;
  for (size_t n = from; n < s.size(); ++n)
    peak = std::max({peak, std::fabs(s.left[n]), std::fabs(s.right[n])});
  return peak;
}

// Once memories have settled, the largest difference from a fresh instance (-80 dBFS): history
// that only glides away is below it, a stage stuck at an extreme or muted is far above.
constexpr double kSoundsAgain = 1e-4;

class Family : public ::testing::TestWithParam<Device> {};

// ---- Nothing lost

// Random valid settings saved from one instance come back bit for bit in a fresh one, in one that
// was playing other settings, and in either with its editor open, once the start-up timers have
// fired; and restoring them sends the host no edit.
TEST_P(Family, RestoredSettingsComeBackBitForBitWithoutEdits) {
  QM_LOAD_DEVICE(module);
  const Stereo signal = TestSignal(48000.0, 0.2);
  const bool editors = DisplayAvailable();
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    Random random(seed);
    auto source = Make(*module);
    ASSERT_TRUE(source);
    const std::vector<double> drawn = SetRandomState(*source, random);
    const std::vector<unsigned char> saved = source->SaveState();

    std::vector<double> reference;
    for (int kind = 0; kind < (editors ? 4 : 2); ++kind) {
      const bool running = kind & 1, withEditor = kind & 2;
      const std::string what = std::string(GetParam().name) + ", seed " + std::to_string(seed) +
                               (running ? ", running" : ", fresh") + (withEditor ? ", editor open" : "");
      auto target = Make(*module);
      ASSERT_TRUE(target);
      std::unique_ptr<OpenEditor> editor;
      if (withEditor) {
        editor = std::make_unique<OpenEditor>(*target);
        ASSERT_TRUE(editor->Open()) << what;
      }
      if (running) {
        Random other(seed + 100);
        SetRandomState(*target, other);
        Play(*target, signal, 256, 1);
      }
      target->Handler().edits.clear();
      ASSERT_EQ(kResultOk, target->RestoreState(saved)) << what;
      Play(*target, signal, 256, 1);
      Idle(*target, 20);
      Play(*target, signal, 256, 1);

      EXPECT_EQ("", EditsSent(*target)) << what;
      EXPECT_TRUE(target->SaveState() == saved) << what << ": the saved state differs";
      const std::vector<double> restored = Normalized(*target);
      if (reference.empty()) {
        reference = restored;
        const auto params = SettableParams(*target);
        for (size_t i = 0; i < params.size(); ++i)
          EXPECT_NEAR(drawn[i], restored[i], 1e-9) << what << ": parameter " << params[i].id;
      } else {
        EXPECT_TRUE(restored == reference) << what << ": the values differ from a fresh restore";
      }
    }
  }
}

// Cut, garbled and non-finite states are refused or read safely: the instance stays finite,
// every value stays in range, and a good state then sounds as it does in a fresh instance.
TEST_P(Family, CorruptStatesLeaveItSafeAndItSoundsAgain) {
  QM_LOAD_DEVICE(module);
  const Device& device = GetParam();
  const Stereo signal = TestSignal(48000.0, 0.1);
  auto good = Make(*module);
  ASSERT_TRUE(good);
  Random random(11);
  SetRandomState(*good, random);
  const std::vector<unsigned char> valid = good->SaveState();
  ASSERT_FALSE(valid.empty()) << device.name;

  std::vector<std::pair<std::string, std::vector<unsigned char>>> states;
  for (size_t length : {size_t{0}, size_t{1}, size_t{4}, valid.size() / 2, valid.size() - 1})
    states.emplace_back("cut to " + std::to_string(length) + " bytes",
                        std::vector<unsigned char>(valid.begin(), valid.begin() + static_cast<long>(length)));
  std::vector<unsigned char> garbage(valid.size() * 2);
  for (auto& b : garbage) b = static_cast<unsigned char>(random.Next());
  states.emplace_back("garbage", garbage);
  const double kBadValues[] = {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), 1e300};
  for (double bad : kBadValues) {
    // Every value of the state, wherever its fields start, made non-finite or absurd.
    for (size_t phase = 0; phase < 8; phase += 4) {
      std::vector<unsigned char> state = valid;
      for (size_t at = phase; at + 8 <= state.size(); at += 8) std::memcpy(state.data() + at, &bad, 8);
      states.emplace_back("every value " + std::to_string(bad) + " from byte " + std::to_string(phase),
                          state);
    }
  }

  auto abused = Make(*module);
  ASSERT_TRUE(abused);
  for (const auto& [name, state] : states) {
    abused->RestoreState(state);
    Idle(*abused, 3);
    std::string where;
    EXPECT_TRUE(AllFinite(Play(*abused, signal, 256, 1), where))
        << device.name << ", " << name << ": " << where;
    for (const ParameterInfo& info : SettableParams(*abused)) {
      const double v = abused->Normalized(info.id);
      EXPECT_TRUE(v >= 0.0 && v <= 1.0)
          << device.name << ", " << name << ": parameter " << info.id << " is " << v;
    }
  }

  auto fresh = Make(*module);
  ASSERT_TRUE(fresh);
  ASSERT_EQ(kResultOk, abused->RestoreState(valid)) << device.name;
  ASSERT_EQ(kResultOk, fresh->RestoreState(valid)) << device.name;
  EXPECT_TRUE(abused->SaveState() == valid)
      << device.name << ": a good state after bad ones is not read whole";
  const Stereo later = TestSignal(48000.0, device.settleSeconds + 0.5);
  const Stereo a = Play(*abused, later, 256, 1), b = Play(*fresh, later, 256, 1);
  const size_t from = static_cast<size_t>(48000.0 * device.settleSeconds);
  const Difference d = Compare(a, b, from);
  EXPECT_LT(d.largest, kSoundsAgain) << device.name
                                     << ": after corrupt states it differs from a fresh instance by "
                                     << d.largest << " at frame " << d.frame;
}

// Non-finite and absurd samples, every parameter jumping every block, odd block lengths: the
// output stays finite, and afterwards the device sounds as a fresh one does.
TEST_P(Family, AbuseLeavesOutputFiniteAndTheSoundComesBack) {
  QM_LOAD_DEVICE(module);
  const Device& device = GetParam();
  auto abused = Make(*module, 48000.0, 4096);
  ASSERT_TRUE(abused);
  const std::vector<ParameterInfo> params = SettableParams(*abused);
  const Stereo signal = TestSignal(48000.0, 0.5);
  Random random(5);
  std::string where;

  // Bad samples, alone and amid the signal, on one side and on both.
  const double kBad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), 1e30, -1e30};
  for (double bad : kBad) {
    Stereo hit = TestSignal(48000.0, 0.05);
    for (size_t n = 100; n < hit.size(); n += 97) hit.left[n] = bad;
    for (size_t n = 500; n < 700; ++n) hit.right[n] = bad;
    EXPECT_TRUE(AllFinite(Play(*abused, hit, 128, 1), where))
        << device.name << ": input samples of " << bad << " give " << where;
  }

  // Every parameter jumping every block, in blocks of every kind of length.
  const int kBlocks[] = {0, 1, 2, 7, 37, 64, 255, 1024, 1025, 4096};
  for (int round = 0; round < 40; ++round) {
    for (const ParameterInfo& info : params) {
      const double value = DrawValue(info, random);
      abused->Controller()->setParamNormalized(info.id, value);
      abused->SetParameter(info.id, value, 0);
      abused->SetParameter(info.id, DrawValue(info, random), 0);
    }
    const int block = kBlocks[round % std::size(kBlocks)];
    const size_t at = static_cast<size_t>(random.Below(static_cast<int>(signal.size()) - 4096));
    Stereo part{std::vector<double>(signal.left.begin() + static_cast<long>(at),
                                    signal.left.begin() + static_cast<long>(at) + block),
                std::vector<double>(signal.right.begin() + static_cast<long>(at),
                                    signal.right.begin() + static_cast<long>(at) + block)};
    Stereo out{std::vector<double>(static_cast<size_t>(block)),
               std::vector<double>(static_cast<size_t>(block))};
    abused->Process(std::vector<const double*>{part.left.data(), part.right.data()},
                    std::vector<double*>{out.left.data(), out.right.data()}, block);
    if (round % 3 == 0) Idle(*abused, 1);
    EXPECT_TRUE(AllFinite(out, where))
        << device.name << ": automation round " << round << ", block of " << block << ": " << where;
  }

  // Back at one state in both instances, the same signal sounds the same once memories settle.
  auto fresh = Make(*module, 48000.0, 4096);
  ASSERT_TRUE(fresh);
  Random settings(21);
  SetRandomState(*fresh, settings);
  const std::vector<unsigned char> state = fresh->SaveState();
  ASSERT_EQ(kResultOk, abused->RestoreState(state));
  Idle(*abused, 3);
  Idle(*fresh, 3);
  const Stereo later = TestSignal(48000.0, device.settleSeconds + 0.5);
  const Stereo a = Play(*abused, later, 256, 1), b = Play(*fresh, later, 256, 1);
  const size_t from = static_cast<size_t>(48000.0 * device.settleSeconds);
  const Difference d = Compare(a, b, from);
  EXPECT_TRUE(AllFinite(a, where)) << device.name << ": " << where;
  EXPECT_LT(d.largest, kSoundsAgain) << device.name << ": after abuse it differs from a fresh instance by "
                                     << d.largest << " at frame " << d.frame;
}

// At every rate from 8 to 384 kHz, at random settings, the output is finite and not silent.
TEST_P(Family, EveryRateFrom8To384kHzPlays) {
  QM_LOAD_DEVICE(module);
  const double kRates[] = {8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0};
  for (double rate : kRates) {
    for (uint64_t seed : {0u, 3u}) {
      auto instance = Make(*module, rate, 1024);
      ASSERT_TRUE(instance) << GetParam().name << " at " << rate;
      if (seed) {
        Random random(seed);
        SetRandomState(*instance, random);
      }
      const Stereo out = Play(*instance, TestSignal(rate, 0.3), 1024, 1);
      std::string where;
      EXPECT_TRUE(AllFinite(out, where))
          << GetParam().name << " at " << rate << " Hz, seed " << seed << ": " << where;
      if (!seed) {
        EXPECT_GT(PeakOf(out), 1e-4) << GetParam().name << " at " << rate << " Hz is silent at the defaults";
      }
    }
  }
}

// ---- Independent of blocks and timers

// The same signal in blocks of 1, 37, 256, 1024 and 4096 frames gives the same samples, at the
// defaults and at random settings, with the idle timer running or not.
TEST_P(Family, OutputDoesNotDependOnBlocksNorOnTheIdleTimer) {
  QM_LOAD_DEVICE(module);
  const Stereo signal = TestSignal(48000.0, 1.2);
  for (uint64_t seed : {0u, 9u, 13u}) {
    std::vector<unsigned char> state;
    if (seed) {
      auto source = Make(*module);
      ASSERT_TRUE(source);
      Random random(seed);
      SetRandomState(*source, random);
      state = source->SaveState();
    }
    Stereo reference;
    for (int block : {4096, 1024, 256, 37, 1}) {
      for (int idle : {0, 1}) {
        auto instance = Make(*module);
        ASSERT_TRUE(instance);
        if (seed) {
          ASSERT_EQ(kResultOk, instance->RestoreState(state));
        }
        const Stereo out = Play(*instance, signal, block, idle);
        if (reference.size() == 0) {
          reference = out;
          continue;
        }
        const Difference d = Compare(reference, out);
        EXPECT_EQ(0.0, d.largest) << GetParam().name << ", seed " << seed << ": in blocks of " << block
                                  << (idle ? " with" : " without") << " idle passes the output differs by "
                                  << d.largest << " at frame " << d.frame;
      }
    }
  }
}

// ---- What the host is told

// The output bus's silence flags name exactly the channels whose block is all zeros, in both
// sample sizes: through sound, a long silence (in which some devices sleep), a bypassed silence
// (silent in every device) and sound again, which must clear the flags the silence left.
TEST_P(Family, OutputSilenceFlagsNameTheSilentChannels) {
  QM_LOAD_DEVICE(module);
  constexpr int kBlock = 256;
  const Stereo sound = TestSignal(48000.0, 0.25);
  const Stereo silence{std::vector<double>(48000 * 3), std::vector<double>(48000 * 3)};
  for (const bool sample64 : {true, false}) {
    std::string error;
    auto instance = Instance::Create(*module, {48000.0, kBlock, sample64}, error);
    ASSERT_TRUE(instance) << error;
    ParamID bypass = 0;
    for (int i = 0; i < instance->ParamCount(); ++i)
      if (instance->ParamInfo(i).flags & ParameterInfo::kIsBypass) bypass = instance->ParamInfo(i).id;
    int silentBlocks = 0, wrong = 0;
    std::string firstWrong;
    const auto play = [&](const Stereo& signal, const char* phase) {
      std::vector<double> left(kBlock), right(kBlock);
      std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
      for (size_t at = 0; at + kBlock <= signal.size(); at += kBlock) {
        if (sample64) {
          instance->Process(std::vector<const double*>{signal.left.data() + at, signal.right.data() + at},
                            std::vector<double*>{left.data(), right.data()}, kBlock);
        } else {
          std::copy_n(signal.left.begin() + static_cast<long>(at), kBlock, inL.begin());
          std::copy_n(signal.right.begin() + static_cast<long>(at), kBlock, inR.begin());
          instance->Process(std::vector<const float*>{inL.data(), inR.data()},
                            std::vector<float*>{outL.data(), outR.data()}, kBlock);
          std::copy(outL.begin(), outL.end(), left.begin());
          std::copy(outR.begin(), outR.end(), right.begin());
        }
        const auto silent = [](const std::vector<double>& x) {
          return std::all_of(x.begin(), x.end(), [](double v) { return v == 0.0; });
        };
        const uint64 expected = (silent(left) ? 1u : 0u) | (silent(right) ? 2u : 0u);
        silentBlocks += expected == 3u;
        if (instance->OutputSilenceFlags() != expected && wrong++ == 0)
          firstWrong = std::string(phase) + ", frame " + std::to_string(at) + ": flags " +
                       std::to_string(instance->OutputSilenceFlags()) + " for " + std::to_string(expected);
      }
    };
    play(sound, "sound");
    play(silence, "silence");
    instance->SetParameter(bypass, 1.0);
    play({std::vector<double>(kBlock * 4), std::vector<double>(kBlock * 4)}, "bypassed silence");
    instance->SetParameter(bypass, 0.0);
    play(sound, "sound again");
    EXPECT_EQ(wrong, 0) << GetParam().name << (sample64 ? ", 64-bit" : ", 32-bit") << ": " << wrong
                        << " blocks with wrong flags, first at " << firstWrong;
    EXPECT_GE(silentBlocks, 4) << GetParam().name << ": the bypassed silence was not silent";
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, Family, ::testing::ValuesIn(Devices()), DeviceName);

}  // namespace
}  // namespace qm::family
