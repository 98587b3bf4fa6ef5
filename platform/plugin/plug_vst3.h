#pragma once
// The plug-in base: one object that is the VST 3 component, audio processor and edit controller at
// once, with the host parameters, the host's bypass, the saved state, the "2-2" stereo buses and the
// 20 ms idle timer. A plug-in derives from it and overrides the virtual operations at the end.
//
// Threads: `process` and the processing setup run on the host's audio thread, everything else on
// its UI thread. The two share only the parameter values, which are atomic.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/plugin/idle_timer.h"
#include "platform/plugin/param.h"
#include "platform/vst3/interfaces.h"

namespace qm {

// A four-character code, first character in the most significant byte.
constexpr std::uint32_t FourCC(const char (&code)[5]) {
  return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16) |
         (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

struct Config {
  int nParams = 0;
  int nPresets = 1;
  const char* channelIO = "2-2";
  const char* pluginName = "";
  const char* productName = "";
  const char* mfrName = "";
  int vendorVersion = 0;  // major * 65536 + minor * 256 + patch
  std::uint32_t uniqueId = 0;
  std::uint32_t mfrId = 0;
  int latency = 0;
  bool plugHasUI = false;
  int editorWidth = 0, editorHeight = 0;
  int minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
  bool hostResize = false;
};

class IPlugVST3 : public vst3::IComponent,
                  public vst3::IAudioProcessor,
                  public vst3::IEditController,
                  public vst3::IUnitInfo,
                  public vst3::IProcessContextRequirements {
 public:
  // The host's bypass parameter follows the plug-in's own parameters under this id.
  static constexpr vst3::ParamID kBypassParamId = 65536;
  // Processing hands the core blocks of whole multiples of this many frames where it must copy.
  static constexpr int kBlockQuantum = 1024;
  using Chunk = std::vector<unsigned char>;

  explicit IPlugVST3(const Config& config);
  virtual ~IPlugVST3();
  IPlugVST3(const IPlugVST3&) = delete;
  IPlugVST3& operator=(const IPlugVST3&) = delete;

  // ---- For the plug-in and its editor and runtime (UI thread unless said otherwise)
  const Config& GetConfig() const { return mConfig; }
  int NParams() const { return static_cast<int>(mParams.size()); }
  IParam* GetParam(int index) { return mParams[index].get(); }
  const IParam* GetParam(int index) const { return mParams[index].get(); }
  // Audio thread, during ProcessBlock.
  double GetSampleRate() const { return mSampleRate; }
  int NInChansConnected() const { return mInputChannels; }
  bool GetBypassed() const { return mBypassed.load(std::memory_order_relaxed); }
  // An edit made on the plug-in's own panel: begin, any number of values, end. The value is stored
  // at once and passed to the host in normalised form.
  void BeginInformHostOfParamChange(int index);
  void SendParameterValueFromUI(int index, double normalized);
  void EndInformHostOfParamChange(int index);
  void MakeDefaultPreset(const char* name = "Default");
  const std::string& GetPresetName() const { return mPresetName; }
  // Linux: an editor whose frame offers a run loop hands it over here while it is open; the idle
  // timer uses it when the host context offered none.
  void OfferRunLoop(vst3::IRunLoop* loop) { mIdleTimer.OfferRunLoop(loop); }
  void WithdrawRunLoop(vst3::IRunLoop* loop) { mIdleTimer.WithdrawRunLoop(loop); }
  IdleTimer& GetIdleTimer() { return mIdleTimer; }
  vst3::FUnknown* GetHostContext() const { return mHostContext; }

  // ---- Overridden by the plug-in
  // Audio thread. Two readable input pointers (null where not connected; NInChansConnected says
  // how many are) and two writable output buffers of `nFrames` samples, always.
  virtual void ProcessBlock(double** inputs, double** outputs, int nFrames) = 0;
  // Audio thread, on activation.
  virtual void OnReset() {}
  // UI thread, every 20 ms.
  virtual void OnIdle() {}
  // Restores the parameter values from `chunk` starting at `startPos`; returns the position after
  // the last byte used. The default reads one little-endian double per parameter and gives every
  // parameter it cannot read, or whose stored value is not finite, its default.
  virtual int UnserializeState(const Chunk& chunk, int startPos);
  // Appends one little-endian double per parameter.
  virtual void SerializeState(Chunk& chunk) const;
  // The view named "editor"; null when the plug-in has none. The host owns the returned reference.
  virtual vst3::IPlugView* CreateEditorView() { return nullptr; }

  // ---- FUnknown
  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 addRef() override;
  vst3::uint32 release() override;

  // ---- IPluginBase
  vst3::tresult initialize(vst3::FUnknown* context) override;
  vst3::tresult terminate() override;

  // ---- IComponent
  vst3::tresult getControllerClassId(vst3::TUID classId) override;
  vst3::tresult setIoMode(vst3::int32 mode) override;
  vst3::int32 getBusCount(vst3::MediaType type, vst3::BusDirection dir) override;
  vst3::tresult getBusInfo(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 index,
                           vst3::BusInfo& bus) override;
  vst3::tresult getRoutingInfo(vst3::RoutingInfo& inInfo, vst3::RoutingInfo& outInfo) override;
  vst3::tresult activateBus(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 index,
                            vst3::TBool state) override;
  vst3::tresult setActive(vst3::TBool state) override;
  vst3::tresult setState(vst3::IBStream* state) override;
  vst3::tresult getState(vst3::IBStream* state) override;

  // ---- IAudioProcessor
  vst3::tresult setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                   vst3::SpeakerArrangement* outputs, vst3::int32 numOuts) override;
  vst3::tresult getBusArrangement(vst3::BusDirection dir, vst3::int32 index,
                                  vst3::SpeakerArrangement& arr) override;
  vst3::tresult canProcessSampleSize(vst3::int32 symbolicSampleSize) override;
  vst3::uint32 getLatencySamples() override;
  vst3::tresult setupProcessing(vst3::ProcessSetup& setup) override;
  vst3::tresult setProcessing(vst3::TBool state) override;
  vst3::tresult process(vst3::ProcessData& data) override;
  vst3::uint32 getTailSamples() override { return 0; }

  // ---- IProcessContextRequirements
  vst3::uint32 getProcessContextRequirements() override { return 0; }

  // ---- IEditController
  vst3::tresult setComponentState(vst3::IBStream* state) override;
  vst3::int32 getParameterCount() override;
  vst3::tresult getParameterInfo(vst3::int32 paramIndex, vst3::ParameterInfo& info) override;
  vst3::tresult getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                      vst3::String128 string) override;
  vst3::tresult getParamValueByString(vst3::ParamID id, vst3::TChar* string,
                                      vst3::ParamValue& valueNormalized) override;
  vst3::ParamValue normalizedParamToPlain(vst3::ParamID id, vst3::ParamValue valueNormalized) override;
  vst3::ParamValue plainParamToNormalized(vst3::ParamID id, vst3::ParamValue plainValue) override;
  vst3::ParamValue getParamNormalized(vst3::ParamID id) override;
  vst3::tresult setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
  vst3::tresult setComponentHandler(vst3::IComponentHandler* handler) override;
  vst3::IPlugView* createView(vst3::FIDString name) override;

  // ---- IUnitInfo: one root unit with one program list holding the default preset.
  vst3::int32 getUnitCount() override { return 1; }
  vst3::tresult getUnitInfo(vst3::int32 unitIndex, vst3::UnitInfo& info) override;
  vst3::int32 getProgramListCount() override { return 1; }
  vst3::tresult getProgramListInfo(vst3::int32 listIndex, vst3::ProgramListInfo& info) override;
  vst3::tresult getProgramName(vst3::ProgramListID listId, vst3::int32 programIndex,
                               vst3::String128 name) override;
  vst3::tresult getProgramInfo(vst3::ProgramListID, vst3::int32, vst3::CString, vst3::String128) override {
    return vst3::kNotImplemented;
  }
  vst3::tresult hasProgramPitchNames(vst3::ProgramListID, vst3::int32) override { return vst3::kResultFalse; }
  vst3::tresult getProgramPitchName(vst3::ProgramListID, vst3::int32, vst3::int16, vst3::String128) override {
    return vst3::kNotImplemented;
  }
  vst3::UnitID getSelectedUnit() override { return vst3::kRootUnitId; }
  vst3::tresult selectUnit(vst3::UnitID) override { return vst3::kResultOk; }
  vst3::tresult getUnitByBus(vst3::MediaType, vst3::BusDirection, vst3::int32, vst3::int32,
                             vst3::UnitID& unitId) override {
    unitId = vst3::kRootUnitId;
    return vst3::kResultOk;
  }
  vst3::tresult setUnitProgramData(vst3::int32, vst3::int32, vst3::IBStream*) override {
    return vst3::kNotImplemented;
  }

  // IEditController's setState and getState have the signatures of IComponent's, so the one pair
  // above serves both: the controller's state is the component's state, restored once more.

 private:
  template <typename Sample>
  void ProcessSamples(vst3::ProcessData& data, int frames);
  void ApplyParameterChanges(vst3::IParameterChanges* changes);
  void EnsureScratch(int frames);

  Config mConfig;
  std::vector<std::unique_ptr<IParam>> mParams;
  std::atomic<bool> mBypassed{false};
  std::atomic<vst3::uint32> mRefCount{1};
  vst3::IComponentHandler* mComponentHandler = nullptr;
  vst3::FUnknown* mHostContext = nullptr;
  IdleTimer mIdleTimer;
  std::string mPresetName;

  double mSampleRate = 44100.0;
  int mInputChannels = 0;
  bool mInputBusActive = true, mOutputBusActive = true;
  // Double buffers for the cases where the host's buffers cannot be handed over as they are
  // (32-bit samples, missing outputs): two inputs, two outputs, and a discard output.
  std::vector<double> mScratch;
  int mScratchFrames = 0;
};

}  // namespace qm
