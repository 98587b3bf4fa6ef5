// The class factory builds instances one at a time in the whole process, however many threads
// ask at once: a construction here waits inside for a second one to arrive, which only a missing
// creation lock lets happen.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/plugin/plug_vst3.h"
#include "platform/vst3/factory.h"

namespace qm::vst3 {
namespace {

std::atomic<int> gInside{0};
std::atomic<int> gMostInside{0};
std::atomic<int> gBuilt{0};

class PlainPlug final : public IPlugVST3 {
 public:
  PlainPlug() : IPlugVST3(MakeConfig()) { MakeDefaultPreset(); }
  void ProcessBlock(double**, double** outputs, int frames) override {
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < frames; ++i) outputs[c][i] = 0.0;
  }

 private:
  static Config MakeConfig() {
    Config config;
    config.nParams = 1;
    return config;
  }
};

// Stays in the constructor until another construction has begun, or for a quarter of a second.
IAudioProcessor* BuildSlowly() {
  const int inside = ++gInside;
  int most = gMostInside.load();
  while (inside > most && !gMostInside.compare_exchange_weak(most, inside)) {
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
  while (gInside.load() < 2 && std::chrono::steady_clock::now() < end) std::this_thread::yield();
  auto* plug = new PlainPlug;
  ++gBuilt;
  --gInside;
  return static_cast<IAudioProcessor*>(plug);
}

const ClassRecord kSlowClass{DeviceClassId(0x516C6D72, 0x536C6F77), "Quillmere", "Slow", "Fx", "1.0.0", BuildSlowly};

}  // namespace

const ClassRecord& ModuleClass() { return kSlowClass; }

namespace {

TEST(Factory, BuildsOneInstanceAtATimeWhateverTheThreads) {
  PluginFactory factory(kSlowClass);
  constexpr int kThreads = 6;
  std::atomic<int> ready{0};
  std::atomic<int> made{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&] {
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();  // ask all at once
      void* obj = nullptr;
      if (factory.createInstance(kSlowClass.cid.Data(), IComponent::iid.Data(), &obj) == kResultOk && obj) {
        ++made;
        static_cast<IComponent*>(obj)->release();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(kThreads, made.load());
  EXPECT_EQ(kThreads, gBuilt.load());
  EXPECT_EQ(1, gMostInside.load()) << "constructions overlapped";
}

}  // namespace
}  // namespace qm::vst3
