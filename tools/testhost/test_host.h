#pragma once
// A small host that uses a built bundle the way a workstation does: it loads the module from the
// bundle's folder for this platform, calls its entry points and its factory, and drives one
// instance through the binary interface alone: setup, processing in 32 or 64 bits, parameter
// changes, edits, state, texts and the idle timer.

#include <memory>
#include <string>
#include <vector>

#include "platform/vst3/interfaces.h"
#include "tools/testhost/host_objects.h"

namespace qm::testhost {

// A loaded module. Unloading calls the module's exit and releases the library.
class Module {
 public:
  // `bundle` is the .vst3 folder. Null with `error` set when it cannot be loaded.
  static std::unique_ptr<Module> Load(const std::string& bundle, std::string& error);
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // The factory, with one reference held by the module object.
  vst3::IPluginFactory* Factory() const { return mFactory; }
  // Asks the module for its factory once more; the caller owns the reference.
  vst3::IPluginFactory* GetPluginFactory() const;
  // Class 0 as the factory describes it.
  vst3::PClassInfo2 ClassInfo() const;
  std::string BinaryPath() const { return mPath; }

 private:
  Module() = default;
  void* mLibrary = nullptr;
  std::string mPath;
  vst3::IPluginFactory* (*mGetFactory)() = nullptr;
  vst3::IPluginFactory* mFactory = nullptr;
};

struct HostSetup {
  double sampleRate = 48000.0;
  int maxBlock = 512;
  bool sample64 = true;
};

// One instance, set up and processing.
class Instance {
 public:
  // Creates class 0 of the module; null with `error` set on failure.
  static std::unique_ptr<Instance> Create(const Module& module, const HostSetup& setup, std::string& error,
                                          bool offerRunLoop = true);
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  vst3::IComponent* Component() const { return mComponent; }
  vst3::IAudioProcessor* Processor() const { return mProcessor; }
  vst3::IEditController* Controller() const { return mController; }
  HostContext& Context() { return mContext; }
  ComponentHandler& Handler() { return mHandler; }

  // Queues a normalised value for the next block.
  void SetParameter(vst3::ParamID id, double normalized, int sampleOffset = 0);
  // One block; channel pointers may be null (not connected). The sample size is the setup's.
  vst3::tresult Process(const std::vector<const double*>& inputs, const std::vector<double*>& outputs, int frames);
  vst3::tresult Process(const std::vector<const float*>& inputs, const std::vector<float*>& outputs, int frames);
  // The output bus's silence flags as the last block left them. The bus is handed over again in
  // the next block with the flags it came back with, as hosts that keep their buffers do.
  vst3::uint64 OutputSilenceFlags() const { return mOutputSilenceFlags; }
  // Processes `input` (left, right) in blocks of `block` frames into `output`.
  void ProcessSignal(const std::vector<double>& left, const std::vector<double>& right, std::vector<double>& outLeft,
                     std::vector<double>& outRight, int block);

  std::vector<unsigned char> SaveState();
  vst3::tresult RestoreState(const std::vector<unsigned char>& bytes);

  int ParamCount() const;
  vst3::ParameterInfo ParamInfo(int index) const;
  double Normalized(vst3::ParamID id) const { return mController->getParamNormalized(id); }
  double Plain(vst3::ParamID id) const;
  std::string Text(vst3::ParamID id, double normalized) const;
  bool FromText(vst3::ParamID id, const std::string& text, double& normalized) const;

 private:
  Instance() = default;
  template <typename Sample>
  vst3::tresult ProcessBuffers(Sample** inputs, int nIn, Sample** outputs, int nOut, int frames);

  HostSetup mSetup;
  HostContext mContext;
  ComponentHandler mHandler;
  ParameterChanges mChanges;
  vst3::IComponent* mComponent = nullptr;
  vst3::IAudioProcessor* mProcessor = nullptr;
  vst3::IEditController* mController = nullptr;
  bool mActive = false;
  vst3::uint64 mOutputSilenceFlags = 0;
};

// Root-mean-square level in dB of a signal (-inf for silence).
double LevelDb(const std::vector<double>& signal);

}  // namespace qm::testhost
