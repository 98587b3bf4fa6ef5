#pragma once
// The plug-in object of every device: the VST 3 plug-in base, the device's DSP core behind the
// shared block flow (pending DSP values, host values, chunks of at most 1024 frames, monitor
// slots, silence sleep), the message runtime and its idle pass, the editor part and the saved
// state. A device is data: a DeviceDescriptor, a parameter table, a DSP parameter table and an
// editor maker; `Device<Core>` binds them to the core's type.
//
// Threads: ProcessBlock and OnReset run on the audio thread and touch the core, the change
// detection, the sleep and the monitor slots; everything else runs on the UI thread. The two
// share only atomics: parameter values, pending DSP values with their flags, monitor slots, the
// dump copy of the DSP parameters and the restore count.

#include <atomic>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "framework/host/device_descriptor.h"
#include "framework/host/device_editor.h"
#include "framework/host/dsp_core.h"
#include "framework/host/param_table.h"
#include "framework/host/runtime_host.h"
#include "framework/host/silence_sleep.h"
#include "platform/plugin/plug_vst3.h"

namespace qm {

class RuntimeBridge;
class IdlePass;

class DevicePlugin : public IPlugVST3, public RuntimeHost {
 public:
  // The longest run of frames handed to the core at once.
  static constexpr int kChunkFrames = 1024;
  // Input samples beyond this magnitude, like those that are not finite, are read as 0: one such
  // sample would otherwise leave a core's filters and detectors unusable until a reset.
  static constexpr double kInputLimit = 1e6;
  struct alignas(32) DspBuffer {
    double samples[kChunkFrames];
  };

  ~DevicePlugin() override;

  const DeviceDescriptor& Descriptor() const { return mDescriptor; }
  // False when the runtime could not be booted; such an instance is not handed to the host.
  bool Started() const { return mStarted; }
  RuntimeBridge* Runtime() { return mRuntime.get(); }
  DeviceEditor* Editor() { return mEditor.get(); }
  int NumDspOutputs() const { return mNumOutputs; }
  int NumPendingSlots() const { return static_cast<int>(mPendingGenValues.size()); }
  // The DSP parameter names of the pending slots and of the DSP state, null-terminated.
  const char* const* GenParamNames() const { return mGenParamNames.data(); }
  const char* const* GenStateNames() const { return mGenStateNames.data(); }
  bool Asleep() const { return mSleep.Asleep(); }

  // ---- IPlugVST3
  void ProcessBlock(double** inputs, double** outputs, int nFrames) override;
  void OnReset() override;
  void OnIdle() override;
  int UnserializeState(const Chunk& chunk, int startPos) override;
  vst3::IPlugView* CreateEditorView() override;

  // ---- RuntimeHost
  int ParamCount() const override { return NParams(); }
  double ParamValue(int index) const override { return GetParam(index)->Value(); }
  void SetParamSilently(int index, double value) override { GetParam(index)->Set(value); }
  void BeginParamEdit(int index) override { BeginInformHostOfParamChange(index); }
  void SendParamValue(int index, double value) override;
  void EndParamEdit(int index) override { EndInformHostOfParamChange(index); }
  bool ParamBatchActive() const override { return mEditor && mEditor->ParamBatchActive(); }
  bool TouchBatchParam(int index) override { return mEditor && mEditor->TouchBatchParam(index); }
  void SetPendingDspValue(int slot, double value) override;
  void CallPanelFunction(int ui, std::string_view function, std::string_view argsJson) override;
  bool PanelOpen() const override { return mEditor && mEditor->HasPanelControls(); }
  void ShowUiGroup(std::string_view name, bool visible) override;
  std::uint64_t RestoreCount() const override { return mRestoreCount.load(std::memory_order_acquire); }
  double MonitorValue(int output) const override;
  double DspParamForDump(int index) const override;
  void TickPanelScripts() override;
  void RefreshEditorView() override;

 protected:
  DevicePlugin(const DeviceDescriptor& descriptor, int nParams, int nOutputs, int sleepStateLength,
               std::vector<const char*> stateNames);

  // The end of construction, after the core's Init and the parameter declarations: the copy of
  // the DSP parameters for the dump, the editor part, the runtime boot with its idle pass, and the
  // default preset.
  void Start();

  // The core, reached through Device<Core>. Audio thread, except CoreDspParam during Start.
  virtual void CoreReset() = 0;
  virtual void CorePerform(const double* const* inputs, double* const* outputs, int frames, double sampleRate) = 0;
  virtual void CoreCopyState(double* destination) const = 0;
  virtual bool CoreTakingUpChange() const = 0;
  // Block mapping: (a) pending slot i with value v, (b) the block's host values.
  virtual void CoreApplyPending(int slot, double value) = 0;
  virtual void CoreApplyHostValues(const double* hostValues) = 0;
  virtual double CoreDspParam(int stateIndex) const = 0;

 private:
  void ReadInputChunk(const double* source, double* destination, int frames) const;
  bool InputSilent(double* const* inputs, int nIn, int frames) const;

  const DeviceDescriptor& mDescriptor;
  const int mNumOutputs;
  bool mStarted = false;
  std::vector<const char*> mGenStateNames;
  std::vector<const char*> mGenParamNames;

  // Shared with the UI thread.
  std::vector<std::atomic<double>> mPendingGenValues;
  std::vector<std::atomic<bool>> mPendingGenFlags;
  std::vector<std::atomic<double>> mMonitorValues;
  std::vector<std::atomic<double>> mDumpValues;
  std::atomic<std::uint64_t> mRestoreCount{0};

  // Audio thread.
  std::vector<double> mBlockValues;
  std::vector<double> mBlockParamValues;
  std::vector<double> mBlockGenValues;
  SilenceSleep mSleep;
  // Outputs 0 .. nOutputs - 1, then the zero buffer, then the two read inputs.
  std::vector<DspBuffer> mDspBuffers;
  std::vector<double*> mCoreOutputs;

  // UI thread. The runtime is destroyed first, then the editor part.
  std::unique_ptr<DeviceEditor> mEditor;
  std::unique_ptr<RuntimeBridge> mRuntime;
  std::unique_ptr<IdlePass> mIdlePass;
};

// The configuration a device's descriptor gives the plug-in base.
Config MakeDeviceConfig(const DeviceDescriptor& descriptor, int nParams);

// A device: its DSP core behind the shared behaviour, with its descriptor and two tables.
template <DspCore Core>
class Device : public DevicePlugin {
 public:
  using Params = decltype(Core::params);

  Device(const DeviceDescriptor& descriptor, std::span<const ParamSpec<Params>> params,
         std::span<const DspParamRow<Params>> dspParams)
      : DevicePlugin(descriptor, static_cast<int>(params.size()), Core::kNumOutputs, SleepStateLength<Core>(),
                     NamesOf(dspParams)),
        mParams(params),
        mDspParams(dspParams) {
    mDsp.Init();
    for (int i = 0; i < NParams(); ++i) DeclareParam(*GetParam(i), mParams[static_cast<size_t>(i)]);
    const char* const* slotNames = GenParamNames();
    for (int slot = 0; slotNames[slot]; ++slot) {
      double Params::*field = nullptr;
      for (const auto& row : mDspParams)
        if (std::strcmp(row.name, slotNames[slot]) == 0) field = row.field;
      mSlotFields.push_back(field);
    }
    Start();
  }

  const Core& Dsp() const { return mDsp; }

 protected:
  void CoreReset() override { mDsp.Reset(); }
  void CorePerform(const double* const* inputs, double* const* outputs, int frames, double sampleRate) override {
    mDsp.Perform(inputs, outputs, frames, sampleRate);
  }
  void CoreCopyState(double* destination) const override {
    if constexpr (SleepingDspCore<Core>) mDsp.CopyState(destination);
  }
  bool CoreTakingUpChange() const override {
    if constexpr (ChangeTrackingDspCore<Core>)
      return mDsp.TakingUpChange();
    else
      return false;
  }
  void CoreApplyPending(int slot, double value) override {
    if (double Params::*field = mSlotFields[static_cast<size_t>(slot)]) mDsp.params.*field = value;
  }
  void CoreApplyHostValues(const double* hostValues) override {
    for (size_t i = 0; i < mParams.size(); ++i)
      if (mParams[i].feed) mDsp.params.*(mParams[i].feed) = hostValues[i] * mParams[i].feedScale;
  }
  double CoreDspParam(int stateIndex) const override {
    return mDsp.params.*(mDspParams[static_cast<size_t>(stateIndex)].field);
  }

 private:
  static std::vector<const char*> NamesOf(std::span<const DspParamRow<Params>> rows) {
    std::vector<const char*> names;
    for (const auto& row : rows) names.push_back(row.name);
    return names;
  }

  Core mDsp;
  std::span<const ParamSpec<Params>> mParams;
  std::span<const DspParamRow<Params>> mDspParams;
  std::vector<double Params::*> mSlotFields;
};

}  // namespace qm
