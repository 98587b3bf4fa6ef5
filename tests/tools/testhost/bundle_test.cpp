// The small test device's bundle as a workstation sees it: loaded from its folder, described by
// its factory, processing, automated, saved and restored through the binary interface alone.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/vst3/text16.h"
#include "tools/testhost/test_host.h"

namespace qm::testhost {
namespace {

using namespace vst3;

// Each test gets its own fixture object and so its own load of the module. Instances are locals of
// the test bodies, so they are destroyed before the module member whose code they run.
class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    module = Module::Load(QM_TINY_BUNDLE, error);
    // A fatal failure here keeps the test body from running, which is why the tests use the module
    // without checking it.
    ASSERT_TRUE(module) << error;
  }
  std::unique_ptr<Instance> Make(const HostSetup& setup = {}, bool runLoop = true) {
    std::string error;
    auto instance = Instance::Create(*module, setup, error, runLoop);
    // This failure doesn't stop the test and a null pointer is still returned, so callers assert
    // on the result before using it.
    EXPECT_TRUE(instance) << error;
    return instance;
  }
  std::unique_ptr<Module> module;
};

TEST_F(BundleTest, FactoryDescribesOneAudioEffectClass) {
  PFactoryInfo factory{};
  ASSERT_EQ(kResultOk, module->Factory()->getFactoryInfo(&factory));
  EXPECT_STREQ("Quillmere", factory.vendor);
  EXPECT_STREQ("", factory.url);
  EXPECT_EQ(PFactoryInfo::kUnicode, factory.flags);
  EXPECT_EQ(1, module->Factory()->countClasses());

  const PClassInfo2 info = module->ClassInfo();
  EXPECT_STREQ("Audio Module Class", info.category);
  EXPECT_STREQ("Tiny Test Device", info.name);
  EXPECT_STREQ("Fx|Dynamics", info.subCategories);
  EXPECT_STREQ("1.2.0", info.version);
  EXPECT_STREQ("VST 3.8.1", info.sdkVersion);
  // The class leaves its vendor empty although the factory names one.
  EXPECT_STREQ("", info.vendor);
  EXPECT_EQ(2u, info.classFlags);
  EXPECT_EQ(0x7FFFFFFF, info.cardinality);
  // The last eight bytes of the class id are plain characters without a terminator, hence a
  // comparison by length. They are the same on every platform, unlike the first eight.
  EXPECT_EQ(0, std::memcmp(info.cid + 8, "QlmrTiny", 8));
#if defined(_WIN32)
  // Windows stores the leading 32-bit field and the two 16-bit fields after it with the low byte
  // first: F2 AE E7 0D becomes 0D E7 AE F2, and 00 DE becomes DE 00.
  const unsigned char head[8] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F};
#else
  const unsigned char head[8] = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E};
#endif
  EXPECT_EQ(0, std::memcmp(info.cid, head, 8));

  // The query hands back a counted reference, which the release at the end of the test returns.
  IPluginFactory3* factory3 = Query<IPluginFactory3>(module->Factory());
  ASSERT_TRUE(factory3);
  PClassInfoW wide{};
  ASSERT_EQ(kResultOk, factory3->getClassInfoUnicode(0, &wide));
  EXPECT_EQ("Tiny Test Device", Text8(wide.name, 64));
  EXPECT_EQ("VST 3.8.1", Text8(wide.sdkVersion, 64));
  factory3->release();
}

TEST_F(BundleTest, TheFactoryIsCreatedOnceAndCountsItsReferences) {
  IPluginFactory* again = module->GetPluginFactory();
  EXPECT_EQ(module->Factory(), again);
  EXPECT_EQ(3u, again->addRef());  // the module object's, this call's and the one just added
  // Gives back the two references taken in this test and leaves the module object's own.
  again->release();
  again->release();
}

TEST_F(BundleTest, AudioPassesIn64And32BitsAndFollowsAutomation) {
  for (bool sample64 : {true, false}) {
    auto instance = Make({44100.0, 256, sample64});
    ASSERT_TRUE(instance);
    // 1000 frames in blocks of 256 make three full blocks and one of 232, so a short last block is
    // covered too.
    std::vector<double> left(1000, 0.5), right(1000, -0.25), outLeft, outRight;
    instance->ProcessSignal(left, right, outLeft, outRight, 256);
    EXPECT_NEAR(0.5, outLeft[999], 1e-4) << sample64;
    EXPECT_NEAR(-0.25, outRight[999], 1e-4) << sample64;
    instance->SetParameter(0, 0.0);  // "Gain" to -24 dB
    instance->SetParameter(1, 1.0);  // "Mode" to "Inverted"
    instance->ProcessSignal(left, right, outLeft, outRight, 256);
    // Read at frame 0, so both settings must already hold at the first sample of the next call:
    // -24 dB is a factor of about 0.0631, and inverted that turns 0.5 into about -0.0315.
    EXPECT_NEAR(-0.5 * std::pow(10.0, -24.0 / 20.0), outLeft[0], 1e-6) << sample64;
    EXPECT_EQ("-24.000 dB", instance->Text(0, instance->Normalized(0)));
  }
}

TEST_F(BundleTest, StateSavedByOneInstanceRestoresAnother) {
  auto first = Make();
  auto second = Make();
  ASSERT_TRUE(first && second);
  first->SetParameter(0, 0.3);
  first->SetParameter(65536, 1.0);
  std::vector<double> silence(16, 0.0), l, r;
  // Parameter values travel to the plug-in with a processed block, so one has to run before the
  // state is saved.
  first->ProcessSignal(silence, silence, l, r, 16);
  const std::vector<unsigned char> state = first->SaveState();
  // Three values of 8 bytes and a bypass word of 4 make 28 bytes.
  ASSERT_EQ(3u * 8 + 4, state.size());
  EXPECT_EQ(kResultOk, second->RestoreState(state));
  for (ParamID id : {0u, 1u, 2u, 65536u}) EXPECT_EQ(first->Normalized(id), second->Normalized(id)) << id;
  // Saving the restored instance must give the same bytes, which also covers anything the four
  // values above don't show.
  EXPECT_EQ(state, second->SaveState());
}

TEST_F(BundleTest, ParametersAsTheHostListsThem) {
  auto instance = Make();
  ASSERT_TRUE(instance);
  ASSERT_EQ(4, instance->ParamCount());
  // Parameters are listed by index but addressed by id: the bypass is at index 3 and has id 65536.
  const ParameterInfo gain = instance->ParamInfo(0), bypass = instance->ParamInfo(3);
  EXPECT_EQ("Gain", Text8(gain.title));
  EXPECT_EQ("dB", Text8(gain.units));
  EXPECT_EQ(65536u, bypass.id);
  EXPECT_TRUE(bypass.flags & ParameterInfo::kIsBypass);
  double normalized = 0.0;
  ASSERT_TRUE(instance->FromText(1, "Inverted", normalized));
  EXPECT_EQ(1.0, normalized);

  IUnitInfo* units = Query<IUnitInfo>(instance->Component());
  ASSERT_TRUE(units);
  String128 name{};
  ASSERT_EQ(kResultOk, units->getProgramName(0, 0, name));
  EXPECT_EQ("Default", Text8(name));
  units->release();
}

TEST_F(BundleTest, IdleTimerRunsFromTheHostsRunLoopOnLinuxOnly) {
  auto offered = Make({}, true);
  auto notOffered = Make({}, false);
  ASSERT_TRUE(offered && notOffered);
  EXPECT_EQ(0, notOffered->Context().TimerCount());
#if defined(_WIN32)
  // Windows has a thread timer of the creating thread; a run loop is never asked for.
  EXPECT_EQ(0, offered->Context().TimerCount());
#else
  EXPECT_EQ(1, offered->Context().TimerCount());
  offered->Context().FireTimers();
  // Terminated by hand while the instance still exists, so that its context can be asked whether
  // the timer was taken off the run loop.
  offered->Component()->terminate();
  EXPECT_EQ(0, offered->Context().TimerCount());
#endif
}

TEST_F(BundleTest, InstancesCreatedFromManyThreadsAtOnce) {
  // Sized before any thread starts: each thread writes only its own slot, and the vector never
  // reallocates under the references they hold.
  std::vector<std::unique_ptr<Instance>> instances(8);
  std::vector<std::thread> threads;
  for (auto& slot : instances)
    threads.emplace_back([this, &slot] {
      // Local to the thread, as a shared string would be written by several at once.
      std::string error;
      slot = Instance::Create(*module, {}, error);
    });
  for (auto& t : threads) t.join();
  // Results are checked only after every thread has been joined, so no slot is still being
  // written.
  for (auto& instance : instances) EXPECT_TRUE(instance);
}

TEST(Bundle, ModulesLoadAndUnloadAgain) {
  for (int i = 0; i < 3; ++i) {
    std::string error;
    auto module = Module::Load(QM_TINY_BUNDLE, error);
    ASSERT_TRUE(module) << error;
    // Declared after the module, so each pass destroys the instance first and then lets the module
    // go; the second and third passes load it anew.
    auto instance = Instance::Create(*module, {}, error);
    ASSERT_TRUE(instance) << error;
  }
}

}  // namespace
}  // namespace qm::testhost

namespace qm::testhost {
namespace {

TEST(Bundle, TwoModulesShareAProcess) {
  std::string error;
  auto tiny = Module::Load(QM_TINY_BUNDLE, error);
  ASSERT_TRUE(tiny) << error;
  auto twin = Module::Load(QM_TWIN_BUNDLE, error);
  ASSERT_TRUE(twin) << error;
  // Separate factories show that neither module picked up the other's.
  EXPECT_NE(tiny->Factory(), twin->Factory());
  EXPECT_STREQ("Tiny Test Device", tiny->ClassInfo().name);
  EXPECT_STREQ("Tiny Twin", twin->ClassInfo().name);
  EXPECT_EQ(0, std::memcmp(twin->ClassInfo().cid + 8, "QlmrTwin", 8));
  auto a = Instance::Create(*tiny, {}, error);
  auto b = Instance::Create(*twin, {}, error);
  ASSERT_TRUE(a && b) << error;
  std::vector<double> signal(64, 0.5), l, r;
  // Only the twin is inverted. The first device still giving 0.5 shows that the setting did not
  // cross between modules.
  b->SetParameter(1, 1.0);
  a->ProcessSignal(signal, signal, l, r, 64);
  EXPECT_NEAR(0.5, l[63], 1e-4);
  b->ProcessSignal(signal, signal, l, r, 64);
  EXPECT_NEAR(-0.5, l[63], 1e-4);
  // The instance has to go before its module, since its code lives there.
  a.reset();
  tiny.reset();  // the other module goes on after one is unloaded
  b->ProcessSignal(signal, signal, l, r, 64);
  EXPECT_NEAR(-0.5, l[63], 1e-4);
}

}  // namespace
}  // namespace qm::testhost
