// The device plug-in object over the small test device, driven through its binary interface
// where a host would drive it.

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>
#include <xmmintrin.h>

#include "tests/framework/host/tinydevice/tiny_device.h"
#include "framework/host/runtime_bridge.h"
#include "platform/vst3/text16.h"
#include "tools/testhost/host_objects.h"

// Counts every allocation of the process while `gCounting` is set. The replacements pair
// operator new with free() on purpose, which the compiler would otherwise flag.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Switched on only around the measured loop, so set-up and the test framework's own work are not
// counted. Both atomics are constant-initialised, so they are ready for allocations made by static
// constructors. The count covers every thread.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// Replaces the allocator for the whole test program, not just this test. A request for 0 bytes
// asks malloc for 1, because operator new must return a non-null pointer while malloc(0) may
// return null.
void* operator new(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Goes through the scalar form, so an array counts as one allocation.
void* operator new[](std::size_t size) { return operator new(size); }
// Each delete form, sized or not, must end in free(), since the memory comes from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace qm::tiny {
namespace {

using testhost::MemoryStream;
using testhost::ParameterChanges;
using vst3::kResultOk;

constexpr double kRate = 48000.0;

// Gives each test its own active device, opened for 64-bit blocks of up to 512 frames and released
// at the end. The audio helpers all end in Run, which builds the host structures and calls
// process(), so parameter changes queued in `changes` go out with the next block whichever helper
// sends it.
class DevicePluginTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(512, vst3::kSample64); }
  void TearDown() override { plug->release(); }

  // Can be called again within a test to reopen with another format. That releases the earlier
  // instance, so a reference taken from Dsp() before the call must not be used after it. The
  // set-up comes before the activation, as the host protocol requires.
  void Open(int maxBlock, vst3::int32 sampleSize) {
    if (plug) plug->release();
    plug = new TinyDevice(kDescriptor, kParams, kDspParams);
    vst3::ProcessSetup setup{vst3::kRealtime, sampleSize, maxBlock, kRate};
    plug->setupProcessing(setup);
    plug->setActive(1);
  }
  const Core& Dsp() const { return plug->Dsp(); }

  // One 64-bit block through process(); `nIn` input channels, two outputs.
  void Process(std::vector<double>& left, std::vector<double>& right, std::vector<double>& outLeft,
               std::vector<double>& outRight, int nIn = 2) {
    // The frame count is taken from `left`, so the other three vectors must be at least as long.
    // Both pointers are filled in whatever nIn says; nIn only decides how many channels are
    // announced.
    double* in[2] = {left.data(), right.data()};
    double* out[2] = {outLeft.data(), outRight.data()};
    Run(in, nIn, out, 2, static_cast<int>(left.size()), vst3::kSample64);
  }
  template <typename Sample>
  void Run(Sample** in, int nIn, Sample** out, int nOut, int frames, vst3::int32 sampleSize) {
    vst3::AudioBusBuffers inBus{}, outBus{};
    inBus.numChannels = nIn, outBus.numChannels = nOut;
    // The 32-bit and 64-bit channel pointers share storage in the bus structure, so only the one
    // that matches the sample type is set.
    if constexpr (sizeof(Sample) == 8)
      inBus.channelBuffers64 = in, outBus.channelBuffers64 = out;
    else
      inBus.channelBuffers32 = in, outBus.channelBuffers32 = out;
    vst3::ProcessData data{};
    data.symbolicSampleSize = sampleSize;
    data.numSamples = frames;
    // A null channel array means no bus at all, which differs from a bus with zero channels as
    // sent by Process with nIn = 0.
    data.numInputs = in ? 1 : 0, data.numOutputs = out ? 1 : 0;
    data.inputs = &inBus, data.outputs = &outBus;
    // A list set in nextChanges takes precedence for one block. Otherwise `changes` is sent, or a
    // null pointer when it is empty, as from a host with nothing to report.
    data.inputParameterChanges = nextChanges ? nextChanges : changes.Empty() ? nullptr : &changes;
    nextChanges = nullptr;
    ASSERT_EQ(kResultOk, plug->process(data));
    // Without this the same changes would be sent again with each later block.
    changes.Clear();
  }
  // With frames = 0 the block carries no audio, only whatever parameter changes are queued.
  void SilentBlocks(int count, int frames = 512) {
    std::vector<double> l(frames, 0.0), r(frames, 0.0), ol(frames), orr(frames);
    for (int i = 0; i < count; ++i) Process(l, r, ol, orr);
  }

  TinyDevice* plug = nullptr;
  ParameterChanges changes;
  vst3::IParameterChanges* nextChanges = nullptr;  // for one block, instead of `changes`
};

TEST_F(DevicePluginTest, FreshInstanceDeclaresTheTable) {
  EXPECT_EQ(3, plug->NParams());
  EXPECT_EQ(0.0012, plug->GetParam(kGain)->Value());  // off its step grid, kept exactly
  EXPECT_EQ("dB", plug->GetParam(kGain)->GetLabel());
  EXPECT_EQ(1.0, plug->GetParam(kView)->Value());
  vst3::ParameterInfo info{};
  plug->getParameterInfo(kView, info);
  EXPECT_FALSE(info.flags & vst3::ParameterInfo::kCanAutomate);
  plug->getParameterInfo(kGain, info);
  EXPECT_TRUE(info.flags & vst3::ParameterInfo::kCanAutomate);
  // A step count of 0 means a continuous parameter; 1 means two states.
  EXPECT_EQ(0, info.stepCount);
  plug->getParameterInfo(kMode, info);
  EXPECT_EQ(1, info.stepCount);
  EXPECT_EQ("Default", plug->GetPresetName());
  // The core's Init ran before the table was declared; its pending-only parameter keeps its own.
  EXPECT_EQ(1.0, Dsp().params.p_trim);
}

TEST_F(DevicePluginTest, LongBlocksRunInChunksOf1024AndLeaveTheLastSampleInTheMonitors) {
  const int before = Dsp().performCalls;
  std::vector<double> l(2600, 0.5), r(2600, 0.25), ol(2600), orr(2600);
  Process(l, r, ol, orr);
  // 2600 frames split into 1024 + 1024 + 552, which gives three calls and the last length checked
  // below.
  EXPECT_EQ(before + 3, Dsp().performCalls);
  EXPECT_EQ(552, Dsp().lastFrames);
  EXPECT_EQ(Dsp().follower, plug->MonitorValue(2));
  // A gain of 0.0012 dB is a factor of about 1.000138, so the expected sample is close to
  // 0.500069.
  EXPECT_DOUBLE_EQ(0.5 * std::pow(10.0, 0.0012 / 20.0), ol[2599]);
  EXPECT_EQ(kRate, Dsp().lastSampleRate);
}

TEST_F(DevicePluginTest, MissingInputsReadZero) {
  std::vector<double> l(64, 0.5), r(64, 0.5), ol(64), orr(64);
  Process(l, r, ol, orr, 1);
  EXPECT_NE(0.0, ol[10]);
  EXPECT_EQ(0.0, orr[10]);
  // The output still holds the non-zero samples of the call before, so a zero here has to be
  // written by the device.
  Process(l, r, ol, orr, 0);
  EXPECT_EQ(0.0, ol[10]);
}

TEST_F(DevicePluginTest, HostValuesWinOverPendingValuesWhichLastOnlyWithoutAHostParameter) {
  plug->SetPendingDspValue(1, -6.0);  // p_gain, which has a host parameter
  plug->SetPendingDspValue(0, 0.5);   // p_trim, which has none
  plug->SetPendingDspValue(3, 9.0);   // a name the core does not have
  SilentBlocks(1);
  // The pending -6 is lost because the host parameter still holds its default and wins.
  EXPECT_EQ(0.0012, Dsp().params.p_gain);
  EXPECT_EQ(0.5, Dsp().params.p_trim);
  // A second block with nothing new pending shows that the value stays and is not used up by the
  // first.
  SilentBlocks(1);
  EXPECT_EQ(0.5, Dsp().params.p_trim);
  EXPECT_EQ(0.5, plug->DspParamForDump(2));
}

TEST_F(DevicePluginTest, InputsThatAreNotFiniteOrBeyondTheLimitAreReadAsZero) {
  // 3e38 is finite but far beyond the limit, and -1.000001e6 lies just past it on the negative
  // side.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), 3e38, -1.000001e6}) {
    std::vector<double> l(16, 0.5), r(16, 0.5), ol(16), orr(16);
    l[3] = bad;
    Process(l, r, ol, orr);
    EXPECT_EQ(0.0, ol[3]) << bad;
    // The follower carries its value from sample to sample, so a single NaN let through would stay
    // in it for good.
    EXPECT_TRUE(std::isfinite(Dsp().follower)) << bad;
    // Only the bad sample is replaced; its neighbour still sounds.
    EXPECT_NE(0.0, ol[4]) << bad;
  }
  std::vector<double> l(4, 1e6), r(4, 0.0), ol(4), orr(4);
  Process(l, r, ol, orr);
  EXPECT_NE(0.0, ol[0]);  // the limit itself is a sample
}

TEST_F(DevicePluginTest, SleepsAfterTwoSecondsOfSettledSilence) {
  // 96000 frames are reached in block 188: its test only takes the first capture, block 189 can
  // fall asleep and block 190 is the first one skipped.
  SilentBlocks(188);
  EXPECT_FALSE(plug->Asleep());
  SilentBlocks(1);
  EXPECT_TRUE(plug->Asleep());
  const int calls = Dsp().performCalls;
  SilentBlocks(3);
  // The count of core calls stands still, which shows that sleeping blocks skip the core
  // altogether.
  EXPECT_EQ(calls, Dsp().performCalls);

  // A host change wakes the core for that block, whose output is the core's.
  std::vector<double> l(512, 0.0), r(512, 0.0), ol(512, 1.0), orr(512, 1.0);
  changes.Add(kMode, 1.0);
  Process(l, r, ol, orr);
  EXPECT_EQ(calls + 1, Dsp().performCalls);
  EXPECT_FALSE(plug->Asleep());
  SilentBlocks(1);  // a new capture, then sleep again
  EXPECT_TRUE(plug->Asleep());

  // A reset while asleep makes the next block run.
  plug->setActive(1);
  // Read after the activation, so that a core call made by the reset itself would not be mistaken
  // for the block's.
  const int resetCalls = Dsp().performCalls;
  SilentBlocks(1);
  EXPECT_EQ(resetCalls + 1, Dsp().performCalls);
}

TEST_F(DevicePluginTest, AnEmptyBlockDoesNotPutTheCoreToSleep) {
  SilentBlocks(188);  // the first capture is taken
  // Block 189 could fall asleep, but with no frames the core has had no time to change, so an
  // unchanged state would prove nothing.
  SilentBlocks(1, 0);
  EXPECT_FALSE(plug->Asleep());
}

TEST_F(DevicePluginTest, SoundKeepsTheCoreAwake) {
  SilentBlocks(200);
  ASSERT_TRUE(plug->Asleep());
  std::vector<double> l(512, 0.0), r(512, 0.0), ol(512), orr(512);
  // One non-zero sample in the block is enough to wake the core.
  l[100] = 0.1;
  const int calls = Dsp().performCalls;
  Process(l, r, ol, orr);
  EXPECT_EQ(calls + 1, Dsp().performCalls);
  // 100 blocks are 51200 frames, short of the 96000 needed. Had the count gone on from before the
  // sound, the core would be asleep by now.
  SilentBlocks(100);
  EXPECT_FALSE(plug->Asleep());  // the silent count started again
}

TEST_F(DevicePluginTest, FloatingPointControlStateIsRestored) {
  // The register holds the rounding and denormal modes and also the sticky exception flags. The
  // whole word is compared, so flags raised during the block must be undone as well.
  const unsigned before = _mm_getcsr();
  SilentBlocks(1);
  EXPECT_EQ(before, _mm_getcsr());
}

// ---- Saved state

std::vector<unsigned char> StateOf(std::initializer_list<double> values, int bypass) {
  // The layout is the raw 8 bytes of each double in memory order, then 4 bytes for the bypass
  // word, with no header or count. Three values make 28 bytes.
  std::vector<unsigned char> bytes;
  for (double v : values) {
    const auto* b = reinterpret_cast<const unsigned char*>(&v);
    bytes.insert(bytes.end(), b, b + 8);
  }
  const auto* b = reinterpret_cast<const unsigned char*>(&bypass);
  bytes.insert(bytes.end(), b, b + 4);
  return bytes;
}

TEST_F(DevicePluginTest, StateRoundTripsExactlyWithTheBypassWord) {
  // This is the double next to -3, so a trip through text or a narrower type with too few digits
  // would change it.
  plug->GetParam(kGain)->Set(-3.0000000000000004);
  plug->GetParam(kMode)->Set(1.0);
  plug->setParamNormalized(IPlugVST3::kBypassParamId, 1.0);
  MemoryStream saved;
  ASSERT_EQ(kResultOk, plug->getState(&saved));
  // Comparing the bytes fixes the layout itself; a round trip alone would also pass if writer and
  // reader changed together.
  EXPECT_EQ(StateOf({-3.0000000000000004, 1.0, 1.0}, 1), saved.Bytes());

  // Both values are moved away first, so that the checks below cannot pass on what was left from
  // before the save.
  plug->GetParam(kGain)->Set(5.0);
  plug->setParamNormalized(IPlugVST3::kBypassParamId, 0.0);
  // Saving leaves the stream at its end, and the restore must read from the start.
  saved.Rewind();
  ASSERT_EQ(kResultOk, plug->setState(&saved));
  EXPECT_EQ(-3.0000000000000004, plug->GetParam(kGain)->Value());
  EXPECT_TRUE(plug->GetBypassed());
}

TEST_F(DevicePluginTest, RestoreGivesDefaultsToMissingAndNonFiniteValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // In the first case the stream is 12 bytes long: 8 for the gain and 4 for the bypass word. Those
  // last 4 are too few for a second double, so the mode and the view take their defaults. In the
  // third case 99 is cut to 24, 7 to 1 and -1 to 0.
  struct Case {
    std::vector<unsigned char> bytes;
    double gain, mode, view;
    bool ok;
  } cases[] = {
      {StateOf({-6.0}, 0), -6.0, 0.0, 1.0, true},               // shorter stream: later defaults
      {StateOf({nan, 1.0, std::numeric_limits<double>::infinity()}, 0), 0.0012, 1.0, 1.0, true},
      {StateOf({99.0, 7.0, -1.0}, 0), 24.0, 1.0, 0.0, true},    // clamped
      {{}, 0.0012, 0.0, 1.0, false},                            // empty: defaults, and failure
  };
  for (const Case& c : cases) {
    // None of these is the default, so a default found afterwards must come from the restore.
    plug->GetParam(kGain)->Set(12.0), plug->GetParam(kMode)->Set(1.0), plug->GetParam(kView)->Set(0.0);
    MemoryStream stream(c.bytes);
    // The empty stream reports failure, yet the values are still reset to their defaults.
    EXPECT_EQ(c.ok, plug->setState(&stream) == kResultOk);
    EXPECT_EQ(c.gain, plug->GetParam(kGain)->Value());
    EXPECT_EQ(c.mode, plug->GetParam(kMode)->Value());
    EXPECT_EQ(c.view, plug->GetParam(kView)->Value());
  }
  EXPECT_EQ(8u, plug->RestoreCount());
}

// ---- Host parameters and processing forms

TEST_F(DevicePluginTest, HostValuesThatAreNotFiniteAreIgnored) {
  changes.Add(kGain, std::numeric_limits<double>::quiet_NaN());
  // In a block the bad value is dropped and process() still succeeds, while the direct call below
  // reports failure.
  SilentBlocks(1);
  EXPECT_EQ(0.0012, plug->GetParam(kGain)->Value());
  EXPECT_NE(kResultOk, plug->setParamNormalized(kGain, std::numeric_limits<double>::infinity()));
  EXPECT_EQ(0.0012, plug->GetParam(kGain)->Value());
}

TEST_F(DevicePluginTest, BypassPassesTheInputThrough) {
  vst3::ParameterInfo info{};
  // The bypass follows the three table parameters at index 3, but its id is 65536, so index and id
  // are not interchangeable here.
  ASSERT_EQ(kResultOk, plug->getParameterInfo(3, info));
  EXPECT_EQ(65536u, info.id);
  EXPECT_TRUE(info.flags & vst3::ParameterInfo::kIsBypass);
  changes.Add(65536, 1.0);
  changes.Add(kGain, 1.0);
  std::vector<double> l(32, 0.3), r(32, -0.3), ol(32), orr(32);
  const int calls = Dsp().performCalls;
  Process(l, r, ol, orr);
  EXPECT_EQ(0.3, ol[31]);
  EXPECT_EQ(-0.3, orr[31]);
  // The core is not called, so the output is the input itself and not a run at neutral settings.
  EXPECT_EQ(calls, Dsp().performCalls);
  // 1.0 is the normalised top of the range, which is 24 dB.
  EXPECT_EQ(24.0, plug->GetParam(kGain)->Value());  // changes still apply
}

TEST_F(DevicePluginTest, ChangesApplyAtTheStartOfTheirBlockAndWithoutAudio) {
  changes.Add(kGain, 0.25, 0);
  // Offset 100 lies beyond the zero frames of this block, so the point counts whatever its offset.
  changes.Add(kGain, 0.75, 100);  // the last point of the queue is the block's value
  SilentBlocks(1, 0);
  EXPECT_EQ(12.0, plug->GetParam(kGain)->Value());
  // The core has the value too, although it had no samples to process.
  EXPECT_EQ(12.0, Dsp().params.p_gain);
}

TEST_F(DevicePluginTest, FloatInPlaceLongerThanAnnouncedAndMonoOutput) {
  // Announces 64 frames and 32-bit samples; the block below is far longer than that.
  Open(64, vst3::kSample32);
  const int frames = 3000;
  std::vector<float> l(frames, 0.5f), r(frames, -0.5f);
  // Input and output share the buffers, so the device must read each stretch of input before it
  // writes there.
  float* io[2] = {l.data(), r.data()};
  const int before = Dsp().performCalls;
  Run<float>(io, 2, io, 2, frames, vst3::kSample32);
  EXPECT_EQ(before + 3, Dsp().performCalls);  // cut where the block flow cuts: 1024, 1024, 952
  // The expected value is computed in double and rounded to float once, so exact equality needs
  // the device to work in double up to the output.
  const float expected = static_cast<float>(0.5 * std::pow(10.0, 0.0012 / 20.0));
  EXPECT_EQ(expected, l[2999]);
  EXPECT_EQ(-expected, r[0]);

  // A host that goes on with one output channel gets that channel.
  std::vector<double> m(100, 0.25), out(100, 9.0);
  double* in[1] = {m.data()};
  double* mono[1] = {out.data()};
  // The sample size comes with each block, so 64-bit data is accepted although the set-up
  // announced 32-bit.
  Run<double>(in, 1, mono, 1, 100, vst3::kSample64);
  EXPECT_DOUBLE_EQ(0.25 * std::pow(10.0, 0.0012 / 20.0), out[99]);
  Run<double>(nullptr, 0, nullptr, 0, 100, vst3::kSample64);  // no buses at all
}

TEST_F(DevicePluginTest, ActivationResetsTheCore) {
  // Opening the device in SetUp has already activated it, so the test compares differences, not
  // absolute counts.
  const int resets = Dsp().resets;
  plug->setActive(0);
  EXPECT_EQ(resets, Dsp().resets);
  plug->setActive(1);
  EXPECT_EQ(resets + 1, Dsp().resets);
}

TEST_F(DevicePluginTest, TextsConvertBothWaysWhateverTheLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // The returned text can be overwritten by the next setlocale call, so it is copied before the
  // locale changes.
  const std::string saved = previous ? previous : "C";
  // A locale with a decimal comma where the system has one (Windows always does).
  std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "German_Germany.1252");
  vst3::String128 text{};
  ASSERT_EQ(kResultOk, plug->getParamStringByValue(kGain, plug->GetParam(kGain)->ToNormalized(-12.5), text));
  // With a decimal comma in force, a locale-dependent conversion would give -12,500 here and would
  // stop at the point when it reads 3.25 below.
  EXPECT_EQ(std::string("-12.500 dB"), Text8(text));
  double normalized = 0.0;
  CopyText16("3.25 dB", text);
  ASSERT_EQ(kResultOk, plug->getParamValueByString(kGain, text, normalized));
  EXPECT_DOUBLE_EQ(3.25, plug->GetParam(kGain)->FromNormalized(normalized));
  CopyText16("Inverted", text);
  ASSERT_EQ(kResultOk, plug->getParamValueByString(kMode, text, normalized));
  EXPECT_EQ(1.0, normalized);
  CopyText16("loud", text);
  // Text without a number must be refused, not read as 0.
  EXPECT_NE(kResultOk, plug->getParamValueByString(kGain, text, normalized));
  // The locale belongs to the whole process, so later tests would inherit it.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(DevicePluginTest, ProcessingAllocatesNothing) {
  std::vector<double> l(2048, 0.1), r(2048, 0.1), ol(2048), orr(2048);
  std::vector<double> zero(512, 0.0), zl(512), zr(512);
  std::vector<float> fl(700, 0.1f), fr(700, 0.1f);
  float* fio[2] = {fl.data(), fr.data()};
  double* zin[2] = {zero.data(), zero.data()};
  double* zout[2] = {zl.data(), zr.data()};
  // The change lists and buffers are all built before counting starts, so the test adds no
  // allocations of its own to the total.
  std::vector<ParameterChanges> perBlock(50);
  // The gain moves through ten values and the bypass flips with every round, so the loop takes
  // both the core path and the bypass path.
  for (int i = 0; i < 50; ++i) perBlock[i].Add(kGain, (i % 10) / 10.0), perBlock[i].Add(65536, i % 2);
  gAllocations = 0;
  gCounting = true;
  for (int i = 0; i < 50; ++i) {
    // Used up by the Process call that follows; the other two runs of the round get no changes and
    // keep the bypass state just set.
    nextChanges = &perBlock[i];
    Process(l, r, ol, orr);
    Run<float>(fio, 2, fio, 2, 700, vst3::kSample32);
    plug->SetPendingDspValue(0, 0.5 + i);
    Run<double>(zin, 2, zout, 2, 512, vst3::kSample64);
  }
  // Counting stops before the check, because reporting a failure may allocate.
  gCounting = false;
  EXPECT_EQ(0, gAllocations.load());
}

}  // namespace
}  // namespace qm::tiny

namespace qm::tiny {
namespace {

// The device with a patch: at load it sends the core's inlet "p_trim 0.5" and sets "Mode".
constexpr std::string_view kPatch = R"({"nodes": [
  {"id": "lb", "cls": "loadbang"},
  {"id": "trim", "cls": "message", "content": "p_trim 0.5"},
  {"id": "mode", "cls": "message", "content": "1"},
  {"id": "pm", "cls": "param", "param": {"index": 1, "kind": "enum", "min": 0, "duv": 1, "init": 0}},
  {"id": "dsp", "cls": "gen"}],
  "lines": [["lb", 0, "trim", 0], ["trim", 0, "dsp", 0], ["lb", 0, "mode", 0], ["mode", 0, "pm", 0]]})";

TEST(DevicePluginRuntime, BootsThePatchAndFeedsItOnIdle) {
  // Static storage keeps the descriptor alive for as long as the device may refer to it.
  static const DeviceDescriptor withPatch = [] {
    DeviceDescriptor d = kDescriptor;
    d.patchJson = kPatch;
    return d;
  }();
  auto* plug = new TinyDevice(withPatch, kParams, kDspParams);
  ASSERT_TRUE(plug->Started());
  ASSERT_TRUE(plug->Runtime() && plug->Runtime()->Ready());
  // The patch declares the mode with an initial 0, and its load message sends 1, so a value of 1
  // shows that the load message has run.
  EXPECT_EQ(1.0, plug->GetParam(kMode)->Value());  // set silently during the boot

  std::vector<double> l(8, 0.0), r(8, 0.0);
  double* in[2] = {l.data(), r.data()};
  // The same buffers serve as input and output.
  double* out[2] = {l.data(), r.data()};
  plug->ProcessBlock(in, out, 8);
  // The load message for p_trim has reached the core by the end of the first block.
  EXPECT_EQ(0.5, plug->Dsp().params.p_trim);

  plug->GetParam(kGain)->Set(-6.0);
  // The idle call passes the new gain on to the runtime, which then reports it as the last value
  // it knows.
  plug->OnIdle();
  EXPECT_EQ(-6.0, plug->Runtime()->LastKnownValue(kGain));
  // This test does not use the fixture, so it gives up its own reference.
  plug->release();
}

}  // namespace
}  // namespace qm::tiny
