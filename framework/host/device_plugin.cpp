/*
 * Carries a device's audio blocks from the host to its DSP core and links that core with the
 * message runtime and the editor. Each block collects the host parameters and pending DSP values,
 * writes them into the core, then either puts out silence while the core sleeps or renders in
 * chunks. The UI side leaves values in atomics for a later block and reads back monitor and dump
 * copies instead of touching the core. Start has to come after the core's Init and the parameter
 * declarations.
 */
#include "framework/host/device_plugin.h"

#include <algorithm>
#include <cmath>
#include <xmmintrin.h>

#include "framework/host/idle_pass.h"
#include "framework/host/runtime_bridge.h"

namespace qm {

namespace {
// Flush-to-zero and denormals-are-zero for the duration of a block, so that decaying state in
// the cores' loops never runs into denormal slow paths; the caller's state comes back on exit.
class DenormalGuard {
 public:
  static constexpr unsigned kFlushToZero = 0x8000;
  static constexpr unsigned kDenormalsAreZero = 0x0040;
  // The two bits are ORed into the caller's control word, so its rounding mode and exception masks
  // stay in force during the block.
  DenormalGuard() : mSaved(_mm_getcsr()) { _mm_setcsr(mSaved | kFlushToZero | kDenormalsAreZero); }
  ~DenormalGuard() { _mm_setcsr(mSaved); }
  DenormalGuard(const DenormalGuard&) = delete;
  DenormalGuard& operator=(const DenormalGuard&) = delete;

 private:
  unsigned mSaved;
};

// Lies far outside any practical parameter value, so the first comparison with a real value
// reports a change.
constexpr double kNeverApplied = -1e300;
}  // namespace

Config MakeDeviceConfig(const DeviceDescriptor& d, int nParams) {
  Config config;
  config.nParams = nParams;
  config.nPresets = 1;
  config.channelIO = "2-2";
  config.pluginName = d.pluginName;
  config.productName = d.pluginName;
  config.mfrName = kMakerName;
  config.vendorVersion = kVendorVersion;
  config.uniqueId = d.deviceCode;
  config.mfrId = FourCC("Qlmr");
  config.latency = 0;
  config.plugHasUI = true;
  config.editorWidth = d.editorWidth;
  config.editorHeight = d.editorHeight;
  // One third and three times the base size.
  config.minWidth = d.editorWidth / 3, config.maxWidth = d.editorWidth * 3;
  config.minHeight = d.editorHeight / 3, config.maxHeight = d.editorHeight * 3;
  config.hostResize = true;
  return config;
}

DevicePlugin::DevicePlugin(const DeviceDescriptor& descriptor, int nParams, int nOutputs, int sleepStateLength,
                           std::vector<const char*> stateNames)
    : IPlugVST3(MakeDeviceConfig(descriptor, nParams)),
      mDescriptor(descriptor),
      mNumOutputs(nOutputs),
      mGenStateNames(std::move(stateNames)),
      mSleep(sleepStateLength, descriptor.sleepExceptions) {
  // The null entry lets the list be walked as a plain pointer; code that needs the number of names
  // subtracts one for it.
  mGenStateNames.push_back(nullptr);
  // Without names of its own the device gets one pending slot per DSP state entry, so slot i and
  // state index i mean the same parameter. The copy leaves out the null entry, which is added
  // again below.
  if (descriptor.genParamNames)
    for (const char* const* name = descriptor.genParamNames; *name; ++name) mGenParamNames.push_back(*name);
  else
    mGenParamNames.assign(mGenStateNames.begin(), mGenStateNames.end() - 1);
  mGenParamNames.push_back(nullptr);

  const size_t slots = mGenParamNames.size() - 1;
  // Atomics can be neither copied nor moved, so these vectors are built at their final size and
  // cannot grow later.
  mPendingGenValues = std::vector<std::atomic<double>>(slots);
  mPendingGenFlags = std::vector<std::atomic<bool>>(slots);
  mMonitorValues = std::vector<std::atomic<double>>(static_cast<size_t>(nOutputs));
  mDumpValues = std::vector<std::atomic<double>>(mGenStateNames.size() - 1);
  for (auto& v : mPendingGenValues) v.store(0.0);
  for (auto& f : mPendingGenFlags) f.store(false);
  for (int j = 0; j < nOutputs; ++j)
    mMonitorValues[static_cast<size_t>(j)].store(descriptor.monitorStartValues ? descriptor.monitorStartValues[j] : 0.0);

  mBlockValues.assign(static_cast<size_t>(nParams), 0.0);
  mBlockParamValues.assign(static_cast<size_t>(nParams), kNeverApplied);
  mBlockGenValues.assign(slots, kNeverApplied);
  // With 4 outputs this makes 7 zeroed buffers: 0 to 3 for the outputs, 4 for silence, 5 and 6 for
  // the inputs. The vector must not be resized afterwards, because mCoreOutputs keeps pointers
  // into it.
  mDspBuffers.assign(static_cast<size_t>(nOutputs) + 3, DspBuffer{});
  for (int j = 0; j < nOutputs; ++j) mCoreOutputs.push_back(mDspBuffers[static_cast<size_t>(j)].samples);
}

DevicePlugin::~DevicePlugin() {
  // The idle pass was built on the runtime, so it goes first. The editor goes last because runtime
  // calls to the panel arrive through mEditor.
  mIdlePass.reset();
  mRuntime.reset();
  mEditor.reset();
}

// Cannot run in the base constructor: CoreDspParam is pure virtual here and reads a core that the
// derived class has yet to build. The editor is made before the runtime boots, so panel calls from
// the booting patch already find it.
void DevicePlugin::Start() {
  for (size_t i = 0; i < mDumpValues.size(); ++i) mDumpValues[i].store(CoreDspParam(static_cast<int>(i)));
  if (mDescriptor.makeEditor) mEditor = mDescriptor.makeEditor(*this);
  // A device without a patch counts as started from here on. A failed boot takes this back and
  // leaves before the default preset is made; StartPlugin then releases the instance.
  mStarted = true;
  if (!mDescriptor.patchJson.empty()) {
    RuntimeConfig config;
    config.patchJson = mDescriptor.patchJson;
    config.dspParamNames = GenParamNames();
    mRuntime = RuntimeBridge::Boot(*this, config);
    if (!mRuntime) {
      mStarted = false;
      return;
    }
    std::vector<MonitorRoute> routes;
    if (mDescriptor.snapshotRoutes)
      for (const SnapshotRoute* r = mDescriptor.snapshotRoutes; r->id; ++r) routes.push_back({r->id, r->output, r->interval});
    mIdlePass = std::make_unique<IdlePass>(*mRuntime, std::move(routes), GenStateNames());
  }
  MakeDefaultPreset("Default");
}

// ---- Audio thread -----------------------------------------------------------------------------

void DevicePlugin::ReadInputChunk(const double* source, double* destination, int frames) const {
  for (int i = 0; i < frames; ++i) {
    const double x = source[i];
    // The limit itself still passes: 1e6 is kept, while 2e6 and infinity become 0.
    destination[i] = std::fabs(x) <= kInputLimit ? x : 0.0;  // false for NaN as well
  }
}

// Applies the same test as ReadInputChunk, so a block whose samples would all be read as 0 counts
// as silent even if it holds NaN or oversized values. With no connected input the result is true.
bool DevicePlugin::InputSilent(double* const* inputs, int nIn, int frames) const {
  for (int c = 0; c < nIn; ++c)
    for (int i = 0; i < frames; ++i)
      if (std::fabs(inputs[c][i]) <= kInputLimit && inputs[c][i] != 0.0) return false;
  return true;
}

void DevicePlugin::ProcessBlock(double** inputs, double** outputs, int nFrames) {
  DenormalGuard denormals;
  const int nParams = NParams();
  bool changed = false;

  for (int i = 0; i < nParams; ++i) {
    const double value = GetParam(i)->Value();
    mBlockValues[static_cast<size_t>(i)] = value;
    if (value != mBlockParamValues[static_cast<size_t>(i)]) {
      mBlockParamValues[static_cast<size_t>(i)] = value;
      changed = true;
    }
  }
  const int slots = NumPendingSlots();
  for (int slot = 0; slot < slots; ++slot) {
    // The flag is not cleared after use, so once a slot has been set its latest value is written
    // into the core on every block. The acquire load pairs with the release store in
    // SetPendingDspValue and makes the value visible.
    if (!mPendingGenFlags[static_cast<size_t>(slot)].load(std::memory_order_acquire)) continue;
    const double value = mPendingGenValues[static_cast<size_t>(slot)].load(std::memory_order_relaxed);
    // Only a different value counts as a change; otherwise the repeated writes would report one on
    // every block.
    if (value != mBlockGenValues[static_cast<size_t>(slot)]) {
      mBlockGenValues[static_cast<size_t>(slot)] = value;
      changed = true;
    }
    CoreApplyPending(slot, value);
  }
  // Comes after the pending slots, so where a slot and a host parameter feed the same field, the
  // host value wins.
  CoreApplyHostValues(mBlockValues.data());
  // Done ahead of the sleep gate, so the dump copy follows parameter values even while the core is
  // asleep.
  for (size_t i = 0; i < mDumpValues.size(); ++i)
    mDumpValues[i].store(CoreDspParam(static_cast<int>(i)), std::memory_order_relaxed);

  const int nIn = std::clamp(NInChansConnected(), 0, 2);
  const bool silent = mSleep.Enabled() && InputSilent(inputs, nIn, std::max(0, nFrames));
  // While the gate holds, the core does not run and the monitor slots keep the values of the last
  // rendered chunk.
  if (mSleep.Enabled() && mSleep.Gate(silent, changed)) {
    std::fill(outputs[0], outputs[0] + std::max(0, nFrames), 0.0);
    std::fill(outputs[1], outputs[1] + std::max(0, nFrames), 0.0);
    return;
  }

  const size_t zero = static_cast<size_t>(mNumOutputs);
  double* readInputs[2] = {mDspBuffers[zero + 1].samples, mDspBuffers[zero + 2].samples};
  const double sampleRate = GetSampleRate();
  // A block of 2500 frames is rendered as 1024, 1024 and 452. Both inputs of a chunk are copied
  // before its outputs are written, so the host may pass the same buffers for input and output.
  for (int offset = 0; offset < nFrames; offset += kChunkFrames) {
    const int len = std::min(nFrames - offset, kChunkFrames);
    const double* coreInputs[2];
    for (int c = 0; c < 2; ++c) {
      if (c < nIn) {
        ReadInputChunk(inputs[c] + offset, readInputs[c], len);
        coreInputs[c] = readInputs[c];
      } else {
        // An unconnected channel reads the shared zero buffer, which must stay unwritten.
        coreInputs[c] = mDspBuffers[zero].samples;
      }
    }
    CorePerform(coreInputs, mCoreOutputs.data(), len, sampleRate);
    // The first two core outputs are the audio, so a core needs at least two; further outputs
    // reach only the monitor slots.
    std::copy(mCoreOutputs[0], mCoreOutputs[0] + len, outputs[0] + offset);
    std::copy(mCoreOutputs[1], mCoreOutputs[1] + len, outputs[1] + offset);
    // Each chunk overwrites the slots, so after the block they hold its final sample: for 2500
    // frames, index 451 of the third chunk.
    for (int j = 0; j < mNumOutputs; ++j)
      mMonitorValues[static_cast<size_t>(j)].store(mCoreOutputs[static_cast<size_t>(j)][len - 1],
                                                   std::memory_order_relaxed);
  }

  if (mSleep.Enabled() && nFrames > 0)
    mSleep.AfterBlock(silent, changed, outputs, nFrames, sampleRate,
                      [this](double* destination) { CoreCopyState(destination); },
                      [this] { return CoreTakingUpChange(); });
}

// Core and sleep are reset together, since the sleep judges by state captured from the core. The
// last seen parameter values are kept, so a reset alone does not count as a change.
void DevicePlugin::OnReset() {
  CoreReset();
  mSleep.Reset();
}

// ---- UI thread --------------------------------------------------------------------------------

void DevicePlugin::OnIdle() {
  // Only a device with a patch has an idle pass; without one the editor's two steps are run
  // directly, scripts first.
  if (mIdlePass) {
    mIdlePass->Run();
  } else {
    TickPanelScripts();
    RefreshEditorView();
  }
}

// Each restore raises the count by two, for example from 4 to 5 while writing and to 6 afterwards,
// whatever position the base class returns. A reader that compares the count before and after its
// work also notices a restore that began and ended in between.
int DevicePlugin::UnserializeState(const Chunk& chunk, int startPos) {
  // Odd while the values are being written, so the idle pass can tell a restore in progress.
  mRestoreCount.fetch_add(1, std::memory_order_acq_rel);
  const int pos = IPlugVST3::UnserializeState(chunk, startPos);
  mRestoreCount.fetch_add(1, std::memory_order_acq_rel);
  return pos;
}

vst3::IPlugView* DevicePlugin::CreateEditorView() { return mEditor ? mEditor->CreateView() : nullptr; }

// The value arrives in the parameter's own units and is normalized for the host.
void DevicePlugin::SendParamValue(int index, double value) {
  SendParameterValueFromUI(index, GetParam(index)->ToNormalized(value));
}

void DevicePlugin::SetPendingDspValue(int slot, double value) {
  if (slot < 0 || slot >= NumPendingSlots()) return;
  // The value is stored before the flag is released; the other way round, the audio thread could
  // see the flag and read an outdated value.
  mPendingGenValues[static_cast<size_t>(slot)].store(value, std::memory_order_relaxed);
  mPendingGenFlags[static_cast<size_t>(slot)].store(true, std::memory_order_release);
}

void DevicePlugin::CallPanelFunction(int ui, std::string_view function, std::string_view argsJson) {
  if (mEditor) mEditor->CallPanelFunction(ui, function, argsJson);
}

void DevicePlugin::ShowUiGroup(std::string_view name, bool visible) {
  if (mEditor) mEditor->ShowUiGroup(name, visible);
}

double DevicePlugin::MonitorValue(int output) const {
  if (output < 0 || output >= mNumOutputs) return 0.0;
  return mMonitorValues[static_cast<size_t>(output)].load(std::memory_order_relaxed);
}

// The index follows the DSP state order, not the pending slots. The value dates from the latest
// block, or from Start if none has run.
double DevicePlugin::DspParamForDump(int index) const {
  if (index < 0 || index >= static_cast<int>(mDumpValues.size())) return 0.0;
  return mDumpValues[static_cast<size_t>(index)].load(std::memory_order_relaxed);
}

void DevicePlugin::TickPanelScripts() {
  if (mEditor) mEditor->TickPanelScripts();
}

void DevicePlugin::RefreshEditorView() {
  if (mEditor) mEditor->RefreshView();
}

// ---- Parameter table --------------------------------------------------------------------------

void DeclareParam(IParam& param, const ParamRow& row) {
  // For an enum the initial value is an index into the texts, so 2.0 selects the third one; min,
  // max, step and shape are not used.
  if (row.type == IParam::Type::kEnum) {
    std::vector<std::string> texts(row.texts, row.texts + row.nTexts);
    param.InitEnum(row.name, static_cast<int>(row.range.initial), std::move(texts), row.label, row.flags);
  } else {
    param.InitDouble(row.name, row.range.initial, row.range.min, row.range.max, row.range.step, row.label,
                     row.flags, "", IParam::Shape::kLinear, row.display);
    param.SetShapeExponent(row.shapeExponent);
  }
}

}  // namespace qm
