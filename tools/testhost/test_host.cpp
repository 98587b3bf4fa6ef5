/*
 * Loads a plug-in bundle, runs one effect from it as a host would and measures signal levels.
 * Module holds the library and its factory; Instance creates the factory's first class, takes it
 * through setup to the processing state and undoes that on destruction. Parameter changes wait in
 * the instance until the next process call, which hands them over and empties the list. An
 * instance runs code inside the library, so it must be destroyed before its module.
 */
#include "tools/testhost/test_host.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/vst3/text16.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace qm::testhost {

using namespace vst3;

namespace {
// The binary is named after its folder: on Linux "/out/Echo.vst3/" loses its trailing slash, gives
// the name "Echo" and becomes "/out/Echo.vst3/Contents/x86_64-linux/Echo.so".
std::string BundleBinary(const std::string& bundle) {
  std::string folder = bundle;
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  const size_t slash = folder.find_last_of("/\\");
  std::string name = folder.substr(slash == std::string::npos ? 0 : slash + 1);
  // Asking for more than 5 characters keeps a folder called just ".vst3" from ending up with an
  // empty name.
  if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0) name.resize(name.size() - 5);
#if defined(_WIN32)
  return folder + "\\Contents\\x86_64-win\\" + name + ".vst3";
#else
  return folder + "/Contents/x86_64-linux/" + name + ".so";
#endif
}

void* OpenLibrary(const std::string& path, std::string& error) {
#if defined(_WIN32)
  HMODULE library = LoadLibraryA(path.c_str());
  if (!library) error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
  return reinterpret_cast<void*>(library);
#else
  // RTLD_NOW makes an unresolved symbol fail here, with a message, instead of at a later call.
  // RTLD_LOCAL keeps one plug-in's symbols from satisfying those of another.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) error = dlerror();
  return library;
#endif
}

void* Symbol(void* library, const char* name) {
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(library), name));
#else
  return dlsym(library, name);
#endif
}

template <class Function>
Function SymbolAs(void* library, const char* name) {
  // The caller vouches for the signature. A missing symbol stays null through the cast, so callers
  // can test for it.
  return reinterpret_cast<Function>(Symbol(library, name));
}
}  // namespace

// ---- Module

std::unique_ptr<Module> Module::Load(const std::string& bundle, std::string& error) {
  // Owned from the start, so each early return below runs the destructor, which gives back what
  // was obtained so far.
  std::unique_ptr<Module> module(new Module);
  module->mPath = BundleBinary(bundle);
  module->mLibrary = OpenLibrary(module->mPath, error);
  if (!module->mLibrary) return nullptr;
#if defined(_WIN32)
  auto init = SymbolAs<bool (*)()>(module->mLibrary, "InitDll");
  if (init && !init()) return error = "InitDll failed", nullptr;
#else
  // The export is optional: its absence is accepted, and only a false return counts as failure.
  auto entry = SymbolAs<bool (*)(void*)>(module->mLibrary, "ModuleEntry");
  if (entry && !entry(module->mLibrary)) return error = "ModuleEntry failed", nullptr;
#endif
  module->mGetFactory = SymbolAs<IPluginFactory* (*)()>(module->mLibrary, "GetPluginFactory");
  if (!module->mGetFactory) return error = "no GetPluginFactory in " + module->mPath, nullptr;
  module->mFactory = module->mGetFactory();
  if (!module->mFactory) return error = "GetPluginFactory returned null", nullptr;
  return module;
}

Module::~Module() {
  // The factory's code lives in the library, so it is released before the exit function runs, and
  // unloading comes last.
  if (mFactory) mFactory->release();
  if (!mLibrary) return;
#if defined(_WIN32)
  if (auto exit = SymbolAs<bool (*)()>(mLibrary, "ExitDll")) exit();
  FreeLibrary(reinterpret_cast<HMODULE>(mLibrary));
#else
  if (auto exit = SymbolAs<bool (*)()>(mLibrary, "ModuleExit")) exit();
  dlclose(mLibrary);
#endif
}

IPluginFactory* Module::GetPluginFactory() const { return mGetFactory(); }

PClassInfo2 Module::ClassInfo() const {
  PClassInfo2 info{};
  // Without IPluginFactory2 the record stays zeroed and the name empty. The query's reference is
  // released here, apart from the one held in mFactory.
  if (IPluginFactory2* factory2 = Query<IPluginFactory2>(mFactory)) {
    factory2->getClassInfo2(0, &info);
    factory2->release();
  }
  return info;
}

// ---- Instance

std::unique_ptr<Instance> Instance::Create(const Module& module, const HostSetup& setup, std::string& error,
                                           bool offerRunLoop) {
  std::unique_ptr<Instance> instance(new Instance);
  instance->mSetup = setup;
  // Set before initialize, since the plug-in may already query the context for a run loop there.
  instance->mContext.offerRunLoop = offerRunLoop;
  PClassInfo info{};
  if (module.Factory()->getClassInfo(0, &info) != kResultOk) return error = "no class 0", nullptr;
  void* obj = nullptr;
  if (module.Factory()->createInstance(info.cid, IComponent::iid.Data(), &obj) != kResultOk || !obj)
    return error = "createInstance failed", nullptr;
  instance->mComponent = static_cast<IComponent*>(obj);
  instance->mProcessor = Query<IAudioProcessor>(instance->mComponent);
  instance->mController = Query<IEditController>(instance->mComponent);
  // The controller is reached by querying the component, so a plug-in that keeps its controller in
  // a separate class is refused.
  if (!instance->mProcessor || !instance->mController) return error = "not a single-component effect", nullptr;

  instance->mComponent->initialize(static_cast<IHostApplication*>(&instance->mContext));
  instance->mController->setComponentHandler(&instance->mHandler);
  SpeakerArrangement stereo = kSpeakerStereo;
  if (instance->mProcessor->setBusArrangements(&stereo, 1, &stereo, 1) != kResultTrue)
    return error = "stereo refused", nullptr;
  instance->mComponent->activateBus(kAudio, kInput, 0, 1);
  instance->mComponent->activateBus(kAudio, kOutput, 0, 1);
  // VST3 wants setupProcessing while the component is inactive, hence before setActive. Later
  // blocks must not exceed maxBlock and must use the sample width chosen here.
  ProcessSetup processSetup{kRealtime, setup.sample64 ? kSample64 : kSample32, setup.maxBlock, setup.sampleRate};
  if (instance->mProcessor->setupProcessing(processSetup) != kResultOk) return error = "setup refused", nullptr;
  instance->mComponent->setActive(1);
  instance->mProcessor->setProcessing(1);
  // Set last, so that after a failure above the destructor skips the stop calls for an effect that
  // never started.
  instance->mActive = true;
  return instance;
}

Instance::~Instance() {
  if (mActive) {
    mProcessor->setProcessing(0);
    mComponent->setActive(0);
  }
  // The handler is a member of this object, so the plug-in is told to let go of it before it is
  // terminated and released.
  if (mController) mController->setComponentHandler(nullptr);
  if (mComponent) mComponent->terminate();
  if (mController) mController->release();
  if (mProcessor) mProcessor->release();
  if (mComponent) mComponent->release();
}

void Instance::SetParameter(ParamID id, double normalized, int sampleOffset) {
  // Changes pile up until the next process call; sampleOffset counts from the start of that block.
  mChanges.Add(id, normalized, sampleOffset);
}

template <typename Sample>
tresult Instance::ProcessBuffers(Sample** inputs, int nIn, Sample** outputs, int nOut, int frames) {
  AudioBusBuffers in{}, out{};
  in.numChannels = nIn;
  out.numChannels = nOut;
  // Passes in the flags of the previous block, so a plug-in that leaves them alone keeps its last
  // answer.
  out.silenceFlags = mOutputSilenceFlags;
  if constexpr (sizeof(Sample) == 8) {
    in.channelBuffers64 = inputs, out.channelBuffers64 = outputs;
  } else {
    in.channelBuffers32 = inputs, out.channelBuffers32 = outputs;
  }
  ProcessData data{};
  data.processMode = kRealtime;
  data.symbolicSampleSize = sizeof(Sample) == 8 ? kSample64 : kSample32;
  data.numSamples = frames;
  // A null channel list means no bus at all, which allows a call that only delivers parameter
  // changes.
  data.numInputs = inputs ? 1 : 0;
  data.numOutputs = outputs ? 1 : 0;
  data.inputs = inputs ? &in : nullptr;
  data.outputs = outputs ? &out : nullptr;
  data.inputParameterChanges = mChanges.Empty() ? nullptr : &mChanges;
  const tresult result = mProcessor->process(data);
  mOutputSilenceFlags = out.silenceFlags;
  // Cleared whatever the result, so each change is delivered once, even if the block failed.
  mChanges.Clear();
  return result;
}

tresult Instance::Process(const std::vector<const double*>& inputs, const std::vector<double*>& outputs, int frames) {
  std::vector<double*> in(inputs.size());
  // The VST3 buffer struct uses the same non-const pointers for both directions. Only pointers are
  // copied, not samples.
  for (size_t i = 0; i < inputs.size(); ++i) in[i] = const_cast<double*>(inputs[i]);
  std::vector<double*> out = outputs;
  // An empty list is passed as null explicitly, because data() of an empty vector need not be
  // null.
  return ProcessBuffers<double>(in.empty() ? nullptr : in.data(), static_cast<int>(in.size()),
                                out.empty() ? nullptr : out.data(), static_cast<int>(out.size()), frames);
}

tresult Instance::Process(const std::vector<const float*>& inputs, const std::vector<float*>& outputs, int frames) {
  std::vector<float*> in(inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) in[i] = const_cast<float*>(inputs[i]);
  std::vector<float*> out = outputs;
  return ProcessBuffers<float>(in.empty() ? nullptr : in.data(), static_cast<int>(in.size()),
                               out.empty() ? nullptr : out.data(), static_cast<int>(out.size()), frames);
}

void Instance::ProcessSignal(const std::vector<double>& left, const std::vector<double>& right,
                             std::vector<double>& outLeft, std::vector<double>& outRight, int block) {
  // The shorter channel sets the length. With 48000 samples and blocks of 512, the loop runs 93
  // full blocks and a last one of 384. The block size must be above zero, or the offset would
  // never advance.
  const int total = static_cast<int>(std::min(left.size(), right.size()));
  // Sized up front because the 64-bit path writes straight into these vectors. They must not be
  // the input vectors, which this would zero.
  outLeft.assign(static_cast<size_t>(total), 0.0);
  outRight.assign(static_cast<size_t>(total), 0.0);
  std::vector<float> l32, r32, ol32, or32;
  for (int offset = 0; offset < total; offset += block) {
    const int n = std::min(block, total - offset);
    if (mSetup.sample64) {
      Process(std::vector<const double*>{left.data() + offset, right.data() + offset},
              std::vector<double*>{outLeft.data() + offset, outRight.data() + offset}, n);
    } else {
      // The 32-bit path goes through float copies, so its results carry float rounding.
      l32.assign(left.begin() + offset, left.begin() + offset + n);
      r32.assign(right.begin() + offset, right.begin() + offset + n);
      ol32.assign(static_cast<size_t>(n), 0.f);
      or32.assign(static_cast<size_t>(n), 0.f);
      Process(std::vector<const float*>{l32.data(), r32.data()}, std::vector<float*>{ol32.data(), or32.data()}, n);
      std::copy(ol32.begin(), ol32.end(), outLeft.begin() + offset);
      std::copy(or32.begin(), or32.end(), outRight.begin() + offset);
    }
  }
}

std::vector<unsigned char> Instance::SaveState() {
  MemoryStream stream;
  mComponent->getState(&stream);
  return stream.Bytes();
}

tresult Instance::RestoreState(const std::vector<unsigned char>& bytes) {
  MemoryStream stream(bytes);
  const tresult result = mComponent->setState(&stream);
  // Component and controller read the same bytes, and setState has moved the position. Only the
  // component's result is returned.
  stream.Rewind();
  mController->setComponentState(&stream);
  return result;
}

int Instance::ParamCount() const { return mController->getParameterCount(); }

ParameterInfo Instance::ParamInfo(int index) const {
  ParameterInfo info{};
  mController->getParameterInfo(index, info);
  return info;
}

double Instance::Plain(ParamID id) const { return mController->normalizedParamToPlain(id, Normalized(id)); }

std::string Instance::Text(ParamID id, double normalized) const {
  String128 text{};
  // A refusal and an empty text both come back as an empty string.
  if (mController->getParamStringByValue(id, normalized, text) != kResultOk) return {};
  return Text8(text);
}

bool Instance::FromText(ParamID id, const std::string& text, double& normalized) const {
  String128 wide{};
  CopyText16(text, wide);
  return mController->getParamValueByString(id, wide, normalized) == kResultOk;
}

double LevelDb(const std::vector<double>& signal) {
  double sum = 0.0;
  for (double x : signal) sum += x * x;
  // Silence and an empty signal give minus infinity, which also avoids dividing by a zero size.
  if (signal.empty() || sum == 0.0) return -std::numeric_limits<double>::infinity();
  // Ten times the log of the mean square equals twenty times the log of the RMS: a constant 0.1
  // has mean square 0.01 and gives -20 dB, while a full-scale sine gives about -3 dB.
  return 10.0 * std::log10(sum / static_cast<double>(signal.size()));
}

}  // namespace qm::testhost
