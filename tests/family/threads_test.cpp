// Every device with the host's threads all busy at once: audio with automation in every block,
// restores of saved settings, and the UI thread's timer with the editor opening and closing.
// Run under the thread sanitizer, any unguarded sharing between them fails the test.

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "platform/graphics/editor_view.h"
#include "tests/family/family.h"

namespace qm::family {
namespace {

using namespace vst3;

class FamilyThreads : public ::testing::TestWithParam<Device> {};

TEST_P(FamilyThreads, AudioAutomationRestoresAndEditorAtOnce) {
  QM_LOAD_DEVICE(module);
  std::string error;
  auto instance = testhost::Instance::Create(*module, {48000.0, 256, true}, error);
  ASSERT_TRUE(instance) << error;
  const std::vector<ParameterInfo> params = SettableParams(*instance);
  std::vector<std::vector<unsigned char>> states;
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    auto source = testhost::Instance::Create(*module, {48000.0, 256, true}, error);
    ASSERT_TRUE(source) << error;
    Random random(seed);
    SetRandomState(*source, random);
    states.push_back(source->SaveState());
  }
  const Stereo signal = TestSignal(48000.0, 0.25);
  const bool editors = DisplayAvailable();
  std::atomic<bool> stop{false};
  std::atomic<bool> finite{true};

  std::thread audio([&] {
    Random random(1);
    Stereo out{std::vector<double>(256), std::vector<double>(256)};
    while (!stop.load()) {
      for (size_t at = 0; at + 256 <= signal.size() && !stop.load(); at += 256) {
        const ParameterInfo& info =
            params[static_cast<size_t>(random.Below(static_cast<int>(params.size())))];
        instance->SetParameter(info.id, DrawValue(info, random), random.Below(256));
        instance->Process(std::vector<const double*>{signal.left.data() + at, signal.right.data() + at},
                          std::vector<double*>{out.left.data(), out.right.data()}, 256);
        std::string where;
        if (!AllFinite(out, where)) finite.store(false);
      }
    }
  });
  std::thread restores([&] {
    for (int i = 0; !stop.load(); ++i) {
      testhost::MemoryStream stream(states[static_cast<size_t>(i) % states.size()]);
      instance->Component()->setState(&stream);
      stream.Rewind();
      instance->Controller()->setComponentState(&stream);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  });

  // This thread is the host's UI thread: timers, the host's own edits, and the editor.
  Random random(2);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  std::unique_ptr<OpenEditor> editor;
  for (int pass = 0; std::chrono::steady_clock::now() < end; ++pass) {
    const ParameterInfo& info = params[static_cast<size_t>(random.Below(static_cast<int>(params.size())))];
    instance->Controller()->setParamNormalized(info.id, DrawValue(info, random));
    instance->Context().FireTimers();
    if (editors && pass % 10 == 0) {
      if (editor) {
        editor.reset();
      } else {
        editor = std::make_unique<OpenEditor>(*instance);
        EXPECT_TRUE(editor->Open()) << GetParam().name << ": the editor does not open";
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  editor.reset();
  stop.store(true);
  audio.join();
  restores.join();
  EXPECT_TRUE(finite.load()) << GetParam().name << ": the output went non-finite";
}

// A host whose engine thread calls the run loop's handlers while its UI thread runs them too:
// the editor's work stays on the thread that attached the view, and the editor goes on being
// drawn there.
TEST_P(FamilyThreads, TheEditorDrivenFromTwoThreadsAtOnce) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no X server";
  QM_LOAD_DEVICE(module);
  std::string error;
  auto instance = testhost::Instance::Create(*module, {48000.0, 256, true}, error);
  ASSERT_TRUE(instance) << error;
  OpenEditor editor(*instance);
  ASSERT_TRUE(editor.Open()) << GetParam().name << ": the editor does not open";
  testhost::HostContext& loop = instance->Context();
  const auto turn = [&loop] {
    loop.FireTimers();
    loop.FireEventHandlers();
  };
  std::atomic<bool> stop{false};
  std::thread engine([&] {
    while (!stop.load()) turn();
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
  while (std::chrono::steady_clock::now() < end) {
    turn();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  stop.store(true);
  engine.join();

  auto* readback = Query<IEditorFrameReadback>(editor.View());
  ASSERT_NE(readback, nullptr);
  ViewRect size{};
  editor.View()->getSize(&size);
  std::vector<uint8_t> frame(static_cast<size_t>(size.Width()) * size.Height() * 4);
  int32 w = 0, h = 0;
  ASSERT_EQ(readback->readFrame(frame.data(), static_cast<int32>(frame.size()), &w, &h), kResultOk);
  readback->release();
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < frame.size(); i += 4 * 61) colours.insert((frame[i] << 16) | (frame[i + 1] << 8) | frame[i + 2]);
  EXPECT_GT(colours.size(), 20u) << GetParam().name << ": the panel was not drawn";
}

INSTANTIATE_TEST_SUITE_P(Devices, FamilyThreads, ::testing::ValuesIn(Devices()), DeviceName);

}  // namespace
}  // namespace qm::family
