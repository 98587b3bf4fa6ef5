/*
 * Presents a plug-in to a VST3 host as one object that is processor and controller at once, so
 * both sides share the same parameter values and one reference count. A parameter's index is also
 * its host id, and bypass is an extra parameter kept outside mParams. For each block, process
 * applies the queued parameter changes, runs ProcessSamples, which hands double buffers to
 * ProcessBlock, and then flags silent outputs. Saved state is one double per parameter in index
 * order, followed by a 32-bit bypass flag. Scratch memory grows in setupProcessing and is only
 * used, not resized, while processing.
 */
#include "platform/plugin/plug_vst3.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/vst3/text16.h"

namespace qm {

using namespace vst3;

static_assert(std::endian::native == std::endian::little, "the saved state is written as the machine stores it");

IPlugVST3::IPlugVST3(const Config& config) : mConfig(config), mIdleTimer([this] { OnIdle(); }) {
  mParams.reserve(static_cast<size_t>(std::max(0, config.nParams)));
  // IParam can't be copied or moved, so the list holds pointers, which also keeps each parameter's
  // address fixed.
  for (int i = 0; i < config.nParams; ++i) mParams.push_back(std::make_unique<IParam>());
  // Gives process a usable scratch buffer even before setupProcessing has named a block size.
  EnsureScratch(kBlockQuantum);
  mIdleTimer.StartOnThisThread();
}

IPlugVST3::~IPlugVST3() {
  // Stopped first, so that no tick reaches a half-destroyed object and the run loop is let go
  // before the host context.
  mIdleTimer.Stop();
  if (mComponentHandler) mComponentHandler->release();
  if (mHostContext) mHostContext->release();
}

void IPlugVST3::BeginInformHostOfParamChange(int index) {
  if (mComponentHandler && index >= 0 && index < NParams()) mComponentHandler->beginEdit(static_cast<ParamID>(index));
}

void IPlugVST3::SendParameterValueFromUI(int index, double normalized) {
  if (index < 0 || index >= NParams() || !std::isfinite(normalized)) return;
  IParam* param = GetParam(index);
  param->SetNormalized(normalized);
  // Reports the value as stored, not as passed in. For four enumerated texts, 0.4 becomes 1.2, is
  // rounded to 1, and the host is told 0.333.
  if (mComponentHandler) mComponentHandler->performEdit(static_cast<ParamID>(index), param->GetNormalized());
}

void IPlugVST3::EndInformHostOfParamChange(int index) {
  if (mComponentHandler && index >= 0 && index < NParams()) mComponentHandler->endEdit(static_cast<ParamID>(index));
}

void IPlugVST3::MakeDefaultPreset(const char* name) { mPresetName = name; }

// Reads one double per parameter from startPos and returns the position after the last one read. A
// parameter the chunk is too short for takes its default and leaves the position alone: with three
// parameters and 16 bytes, two are read, the third is reset and 16 is returned. A negative
// startPos resets them all.
int IPlugVST3::UnserializeState(const Chunk& chunk, int startPos) {
  int pos = startPos;
  for (int i = 0; i < NParams(); ++i) {
    IParam* param = GetParam(i);
    double value = param->GetDefault();
    if (pos >= 0 && chunk.size() >= static_cast<size_t>(pos) + sizeof(double)) {
      double stored;
      // Copied bytewise because a position in the chunk need not be aligned for a double.
      std::memcpy(&stored, chunk.data() + pos, sizeof stored);
      pos += static_cast<int>(sizeof stored);
      // A value that is not finite would pass the clamp unchanged; it takes the default instead.
      if (std::isfinite(stored)) value = stored;
    }
    param->Set(value);
  }
  return pos;
}

// Appends without clearing, so a caller may put data of its own in front and later pass that
// length as startPos. The order must stay that of UnserializeState, since no names or ids are
// written.
void IPlugVST3::SerializeState(Chunk& chunk) const {
  for (const auto& param : mParams) {
    const double value = param->Value();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    chunk.insert(chunk.end(), bytes, bytes + sizeof value);
  }
}

// ---- FUnknown ---------------------------------------------------------------------------------

tresult IPlugVST3::queryInterface(const TUID iid, void** obj) {
  void* found = nullptr;
  // Each interface is a separate base with its own pointer, hence the explicit casts. FUnknown is
  // reached through several of them, and answering it with the IComponent base each time gives the
  // host one stable identity for the object.
  if (FUnknown::iid.Matches(iid) || IPluginBase::iid.Matches(iid) || IComponent::iid.Matches(iid))
    found = static_cast<IComponent*>(this);
  else if (IAudioProcessor::iid.Matches(iid))
    found = static_cast<IAudioProcessor*>(this);
  else if (IEditController::iid.Matches(iid))
    found = static_cast<IEditController*>(this);
  else if (IUnitInfo::iid.Matches(iid))
    found = static_cast<IUnitInfo*>(this);
  else if (IProcessContextRequirements::iid.Matches(iid))
    found = static_cast<IProcessContextRequirements*>(this);
  *obj = found;
  if (!found) return kNoInterface;
  // The returned pointer carries a reference that the caller has to release.
  addRef();
  return kResultOk;
}

uint32 IPlugVST3::addRef() { return ++mRefCount; }

uint32 IPlugVST3::release() {
  // The count is kept in a local because the member is gone once the object has deleted itself.
  const uint32 count = --mRefCount;
  if (count == 0) delete this;
  return count;
}

// ---- IPluginBase ------------------------------------------------------------------------------

tresult IPlugVST3::initialize(FUnknown* context) {
  // A second call is refused while a context is held; terminate clears it and makes initialize
  // possible again.
  if (mHostContext) return kResultFalse;
  if (context) {
    context->addRef();
    mHostContext = context;
    if (IRunLoop* loop = Query<IRunLoop>(context)) {
      mIdleTimer.OfferRunLoop(loop);
      // OfferRunLoop takes its own reference if it keeps the loop, so the one from the query is
      // dropped either way.
      loop->release();
    }
  }
  return kResultOk;
}

tresult IPlugVST3::terminate() {
  // The timer may be registered with a run loop that belongs to the host context, so it is
  // withdrawn before the context is released.
  mIdleTimer.Stop();
  if (mHostContext) mHostContext->release();
  mHostContext = nullptr;
  return kResultOk;
}

// ---- IComponent -------------------------------------------------------------------------------

tresult IPlugVST3::getControllerClassId(TUID) { return kNotImplemented; }

tresult IPlugVST3::setIoMode(int32) { return kResultOk; }

// The direction is ignored because input and output have one audio bus each; there are no event
// buses.
int32 IPlugVST3::getBusCount(MediaType type, BusDirection) { return type == kAudio ? 1 : 0; }

tresult IPlugVST3::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) {
  if (type != kAudio || index != 0 || (dir != kInput && dir != kOutput)) return kInvalidArgument;
  bus.mediaType = kAudio;
  bus.direction = dir;
  bus.channelCount = 2;
  CopyText16(dir == kInput ? "Input" : "Output", bus.name);
  bus.busType = kMain;
  bus.flags = kDefaultActive;
  return kResultOk;
}

tresult IPlugVST3::getRoutingInfo(RoutingInfo&, RoutingInfo&) { return kNotImplemented; }

// The flags set here decide whether ConnectedChannels looks at a bus at all: an inactive bus
// counts as having no channels, even if the host passes buffers for it.
tresult IPlugVST3::activateBus(MediaType type, BusDirection dir, int32 index, TBool state) {
  if (type != kAudio || index != 0) return kInvalidArgument;
  (dir == kInput ? mInputBusActive : mOutputBusActive) = state != 0;
  return kResultOk;
}

tresult IPlugVST3::setActive(TBool state) {
  // Only activation resets; deactivation leaves the processing state as it is.
  if (state) OnReset();
  return kResultOk;
}

tresult IPlugVST3::setState(IBStream* state) {
  if (!state) return kInvalidArgument;
  Chunk chunk;
  unsigned char buffer[4096];
  for (;;) {
    int32 got = 0;
    if (state->read(buffer, sizeof buffer, &got) != kResultOk || got <= 0) break;
    chunk.insert(chunk.end(), buffer, buffer + got);
    // A short read is taken as the end of the stream: 5000 bytes arrive as 4096 and 904, and the
    // second read ends the loop. When the length is an exact multiple of the buffer, the next read
    // returns nothing and ends it above.
    if (got < static_cast<int32>(sizeof buffer)) break;
  }
  const int pos = UnserializeState(chunk, 0);
  int32 bypass = 0;
  // The parameters have already been set at this point, so a state without the bypass flag still
  // loads its values, or defaults, although the call reports failure. The bypass setting is then
  // left unchanged.
  if (pos < 0 || chunk.size() < static_cast<size_t>(pos) + sizeof bypass) return kResultFalse;
  std::memcpy(&bypass, chunk.data() + pos, sizeof bypass);
  mBypassed.store(bypass != 0, std::memory_order_relaxed);
  return kResultOk;
}

tresult IPlugVST3::getState(IBStream* state) {
  if (!state) return kInvalidArgument;
  Chunk chunk;
  SerializeState(chunk);
  const int32 bypass = GetBypassed() ? 1 : 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&bypass);
  // The flag goes last, where setState looks for it after the parameters. Two parameters make 8 +
  // 8 + 4 = 20 bytes.
  chunk.insert(chunk.end(), bytes, bytes + sizeof bypass);
  int32 written = 0;
  const tresult result = state->write(chunk.data(), static_cast<int32>(chunk.size()), &written);
  // A partial write counts as a failure even when the stream itself reports success.
  return result == kResultOk && written == static_cast<int32>(chunk.size()) ? kResultOk : kResultFalse;
}

// ---- IAudioProcessor --------------------------------------------------------------------------

tresult IPlugVST3::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                      int32 numOuts) {
  // Stereo in and out is the one arrangement accepted.
  const bool stereo = numIns == 1 && numOuts == 1 && inputs && outputs && inputs[0] == kSpeakerStereo &&
                      outputs[0] == kSpeakerStereo;
  return stereo ? kResultTrue : kResultFalse;
}

tresult IPlugVST3::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) {
  if (index != 0 || (dir != kInput && dir != kOutput)) return kInvalidArgument;
  arr = kSpeakerStereo;
  return kResultOk;
}

tresult IPlugVST3::canProcessSampleSize(int32 size) {
  return size == kSample32 || size == kSample64 ? kResultTrue : kResultFalse;
}

uint32 IPlugVST3::getLatencySamples() { return static_cast<uint32>(std::max(0, mConfig.latency)); }

tresult IPlugVST3::setupProcessing(ProcessSetup& setup) {
  // A rate that is zero, negative or not finite keeps the previous one.
  if (setup.sampleRate > 0.0 && std::isfinite(setup.sampleRate)) mSampleRate = setup.sampleRate;
  // Memory is allocated here, ahead of the audio calls. A later block longer than announced is
  // split by ProcessSamples, not met with a new allocation.
  EnsureScratch(setup.maxSamplesPerBlock);
  return kResultOk;
}

tresult IPlugVST3::setProcessing(TBool) { return kResultOk; }

void IPlugVST3::EnsureScratch(int frames) {
  // Whole multiples of the core's chunk length, so that splitting a long block here cuts it where
  // the block flow would cut it anyway.
  const int wanted = std::max(1, (std::max(frames, kBlockQuantum) + kBlockQuantum - 1) / kBlockQuantum) * kBlockQuantum;
  // The scratch only grows, so a smaller block size later costs nothing.
  if (wanted <= mScratchFrames) return;
  // This zeroes the buffer and may move it, so it must not run while ProcessSamples holds pointers
  // into it.
  mScratch.assign(static_cast<size_t>(wanted) * 5, 0.0);
  mScratchFrames = wanted;
}

void IPlugVST3::ApplyParameterChanges(IParameterChanges* changes) {
  if (!changes) return;
  const int32 count = changes->getParameterCount();
  for (int32 i = 0; i < count; ++i) {
    IParamValueQueue* queue = changes->getParameterData(i);
    if (!queue) continue;
    const int32 points = queue->getPointCount();
    int32 offset = 0;
    ParamValue value = 0.0;
    // Changes apply at the start of their block, so the queue's last point is the one that counts.
    if (points <= 0 || queue->getPoint(points - 1, offset, value) != kResultOk || !std::isfinite(value)) continue;
    const ParamID id = queue->getParameterId();
    // Parameter ids are unsigned, so one comparison covers the whole valid range. An id that is
    // neither a parameter nor bypass is ignored.
    if (id < static_cast<ParamID>(NParams()))
      mParams[id]->SetNormalized(value);
    else if (id == kBypassParamId)
      mBypassed.store(value >= 0.5, std::memory_order_relaxed);
  }
}

namespace {
// Fills up to two channel pointers from the first bus and returns how many are usable; the other
// slots stay null. An inactive or missing bus gives 0, so callers need no checks of their own.
template <typename Sample>
int ConnectedChannels(const AudioBusBuffers* buses, int32 count, bool active, Sample* (&channels)[2]) {
  channels[0] = channels[1] = nullptr;
  if (!active || count < 1 || !buses) return 0;
  Sample** buffers = nullptr;
  if constexpr (std::is_same_v<Sample, double>)
    buffers = buses[0].channelBuffers64;
  else
    buffers = buses[0].channelBuffers32;
  if (!buffers) return 0;
  int n = 0;
  // Counting stops at the first null pointer, so the usable channels are always the leading ones.
  // A null first channel hides a valid second one.
  while (n < std::min(2, static_cast<int>(buses[0].numChannels)) && buffers[n]) {
    channels[n] = buffers[n];
    ++n;
  }
  return n;
}

// One bit per output channel whose block is exactly silent, as the bus's silence flags have it;
// hosts skip the work that follows a silent channel.
template <typename Sample>
uint64 SilentOutputChannels(const ProcessData& data, bool active, int frames) {
  Sample* out[2];
  const int nOut = ConnectedChannels(data.outputs, data.numOutputs, active, out);
  uint64 flags = 0;
  // Two silent channels give 1 | 2 = 3. For a block of zero frames the test holds trivially, so
  // each connected channel is flagged.
  for (int c = 0; c < nOut; ++c)
    if (std::all_of(out[c], out[c] + frames, [](Sample s) { return s == Sample(0); })) flags |= uint64(1) << c;
  return flags;
}
}  // namespace

// Takes one of three routes: bypass copies input to output, 64-bit stereo output works directly on
// the host's buffers, and the rest goes through double scratch buffers in pieces. ProcessBlock
// therefore gets two valid output pointers on either route that calls it, while an unconnected
// input is passed as null.
template <typename Sample>
void IPlugVST3::ProcessSamples(ProcessData& data, int frames) {
  Sample* in[2];
  Sample* out[2];
  const int nIn = ConnectedChannels(data.inputs, data.numInputs, mInputBusActive, in);
  const int nOut = ConnectedChannels(data.outputs, data.numOutputs, mOutputBusActive, out);
  mInputChannels = nIn;

  if (GetBypassed()) {
    for (int c = 0; c < nOut; ++c) {
      if (c < nIn) {
        // Hosts may process in place, in which case input and output are the same buffer and
        // nothing needs copying; memmove also tolerates a partial overlap.
        if (in[c] != out[c]) std::memmove(out[c], in[c], sizeof(Sample) * static_cast<size_t>(frames));
      } else {
        // With mono input and stereo output, the second channel is silenced so that it does not
        // keep whatever the host's buffer held.
        std::fill(out[c], out[c] + frames, Sample(0));
      }
    }
    return;
  }

  if constexpr (std::is_same_v<Sample, double>) {
    // No conversion is needed here, so the block is passed whole, whatever its length. With fewer
    // than two outputs the scratch route supplies the absent buffer.
    if (nOut == 2) {
      ProcessBlock(in, out, frames);
      return;
    }
  }

  // Copy through double buffers: [in 0, in 1, out 0, out 1].
  double* scratch[4];
  // The areas lie mScratchFrames apart, not frames apart, so the layout does not depend on the
  // current block.
  for (int i = 0; i < 4; ++i) scratch[i] = mScratch.data() + static_cast<size_t>(i) * mScratchFrames;
  int offset = 0;
  // The body runs once even for zero frames, so ProcessBlock is still called with length 0, as on
  // the direct route.
  do {
    // If the scratch holds 512 frames, a block of 1200 is processed as 512, 512 and 176.
    const int len = std::min(frames - offset, mScratchFrames);
    double* blockIn[2] = {nullptr, nullptr};
    for (int c = 0; c < nIn; ++c) {
      for (int i = 0; i < len; ++i) scratch[c][i] = static_cast<double>(in[c][offset + i]);
      blockIn[c] = scratch[c];
    }
    double* blockOut[2] = {scratch[2], scratch[3]};
    ProcessBlock(blockIn, blockOut, len);
    // ProcessBlock filled both scratch outputs, but only connected channels are written back. This
    // happens after the piece's input was read, so in-place host buffers work.
    for (int c = 0; c < nOut; ++c)
      for (int i = 0; i < len; ++i) out[c][offset + i] = static_cast<Sample>(blockOut[c][i]);
    offset += len;
  } while (offset < frames);
}

tresult IPlugVST3::process(ProcessData& data) {
  // Changes go in before any audio is rendered, and also when the host sends a call with no
  // samples just to deliver them.
  ApplyParameterChanges(data.inputParameterChanges);
  const int frames = std::max(0, static_cast<int>(data.numSamples));
  if (data.symbolicSampleSize == kSample64)
    ProcessSamples<double>(data, frames);
  else
    ProcessSamples<float>(data, frames);
  // The flags describe the finished output, so they are computed after processing and cover
  // bypassed blocks too.
  if (data.numOutputs > 0 && data.outputs)
    data.outputs[0].silenceFlags = data.symbolicSampleSize == kSample64
                                       ? SilentOutputChannels<double>(data, mOutputBusActive, frames)
                                       : SilentOutputChannels<float>(data, mOutputBusActive, frames);
  return kResultOk;
}

// ---- IEditController --------------------------------------------------------------------------

tresult IPlugVST3::setComponentState(IBStream*) {
  // Processor and controller are one object: the values are already in place.
  return kResultOk;
}

// The extra entry is bypass, which getParameterInfo describes at index NParams().
int32 IPlugVST3::getParameterCount() { return NParams() + 1; }

tresult IPlugVST3::getParameterInfo(int32 index, ParameterInfo& info) {
  // Fields not set below, such as the units of bypass, are left zero.
  std::memset(&info, 0, sizeof info);
  info.unitId = kRootUnitId;
  if (index >= 0 && index < NParams()) {
    const IParam* param = GetParam(index);
    info.id = static_cast<ParamID>(index);
    CopyText16(param->GetName(), info.title);
    CopyText16(param->GetName(), info.shortTitle);
    CopyText16(param->GetLabel(), info.units);
    // An enumerated parameter with three texts reports 2 steps; a continuous one reports 0.
    info.stepCount = param->GetStepCount();
    info.defaultNormalizedValue = param->GetDefault(true);
    info.flags = (param->GetCanAutomate() ? ParameterInfo::kCanAutomate : 0) |
                 (param->GetType() == IParam::Type::kEnum ? ParameterInfo::kIsList : 0);
    return kResultOk;
  }
  if (index == NParams()) {
    info.id = kBypassParamId;
    CopyText16("Bypass", info.title);
    CopyText16("Bypass", info.shortTitle);
    // One step makes it a two-state switch, matching the 0.5 threshold used wherever bypass is
    // set.
    info.stepCount = 1;
    info.defaultNormalizedValue = 0.0;
    info.flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass;
    return kResultOk;
  }
  return kInvalidArgument;
}

tresult IPlugVST3::getParamStringByValue(ParamID id, ParamValue normalized, String128 string) {
  if (!std::isfinite(normalized)) return kInvalidArgument;
  if (id < static_cast<ParamID>(NParams())) {
    const IParam* param = GetParam(static_cast<int>(id));
    // The host's position is turned into a plain value first, because display texts are made from
    // plain values.
    CopyText16(param->GetDisplay(param->FromNormalized(normalized)), string);
    return kResultOk;
  }
  if (id == kBypassParamId) {
    CopyText16(normalized >= 0.5 ? "On" : "Off", string);
    return kResultOk;
  }
  return kInvalidArgument;
}

tresult IPlugVST3::getParamValueByString(ParamID id, TChar* string, ParamValue& normalized) {
  if (!string) return kInvalidArgument;
  const std::string text = Text8(string);
  if (id < static_cast<ParamID>(NParams())) {
    const IParam* param = GetParam(static_cast<int>(id));
    double value = 0.0;
    // The output is left untouched when the text can't be read.
    if (!param->TextToValue(text, value)) return kResultFalse;
    normalized = param->ToNormalized(value);
    return kResultOk;
  }
  if (id == kBypassParamId) {
    double value = 0.0;
    // The words are the ones getParamStringByValue produces. Otherwise a number is accepted and
    // cut at 0.5, so "0.7" switches bypass on; "Off" skips the parsing and leaves the value at 0.
    if (text == "On")
      value = 1.0;
    else if (text != "Off" && !ParseNumber(text, value))
      return kResultFalse;
    normalized = value >= 0.5 ? 1.0 : 0.0;
    return kResultOk;
  }
  return kInvalidArgument;
}

ParamValue IPlugVST3::normalizedParamToPlain(ParamID id, ParamValue normalized) {
  if (id < static_cast<ParamID>(NParams())) return GetParam(static_cast<int>(id))->FromNormalized(normalized);
  // Bypass has the same plain and normalised form, 0 or 1. Unknown ids get this treatment as well,
  // since the call has no way to report an error.
  return normalized >= 0.5 ? 1.0 : 0.0;
}

ParamValue IPlugVST3::plainParamToNormalized(ParamID id, ParamValue plain) {
  if (id < static_cast<ParamID>(NParams())) return GetParam(static_cast<int>(id))->ToNormalized(plain);
  return plain >= 0.5 ? 1.0 : 0.0;
}

ParamValue IPlugVST3::getParamNormalized(ParamID id) {
  if (id < static_cast<ParamID>(NParams())) return GetParam(static_cast<int>(id))->GetNormalized();
  if (id == kBypassParamId) return GetBypassed() ? 1.0 : 0.0;
  return 0.0;
}

tresult IPlugVST3::setParamNormalized(ParamID id, ParamValue value) {
  if (!std::isfinite(value)) return kInvalidArgument;  // ignored
  if (id < static_cast<ParamID>(NParams())) {
    // Writes the same atomic value the audio code reads, so it takes effect without a queued
    // change. The component handler is not called, because the change came from the host.
    GetParam(static_cast<int>(id))->SetNormalized(value);
    return kResultOk;
  }
  if (id == kBypassParamId) {
    mBypassed.store(value >= 0.5, std::memory_order_relaxed);
    return kResultOk;
  }
  return kInvalidArgument;
}

tresult IPlugVST3::setComponentHandler(IComponentHandler* handler) {
  if (handler == mComponentHandler) return kResultOk;
  // The new handler is secured before the old one is let go. A null handler just drops the old
  // one, after which the inform calls do nothing towards the host.
  if (handler) handler->addRef();
  if (mComponentHandler) mComponentHandler->release();
  mComponentHandler = handler;
  return kResultOk;
}

IPlugView* IPlugVST3::createView(FIDString name) {
  // Only the standard editor view is offered; another name, or a plug-in configured without an
  // interface, gets null.
  if (!name || std::strcmp(name, kEditor) != 0 || !mConfig.plugHasUI) return nullptr;
  return CreateEditorView();
}

// ---- IUnitInfo --------------------------------------------------------------------------------

tresult IPlugVST3::getUnitInfo(int32 unitIndex, UnitInfo& info) {
  if (unitIndex != 0) return kInvalidArgument;
  info.id = kRootUnitId;
  info.parentUnitId = kNoParentUnitId;
  CopyText16("Root", info.name);
  // The root unit points to the program list with id 0, the same id that getProgramListInfo
  // reports and getProgramName accepts. The three must stay in step for the host to find the
  // preset.
  info.programListId = 0;
  return kResultOk;
}

tresult IPlugVST3::getProgramListInfo(int32 listIndex, ProgramListInfo& info) {
  if (listIndex != 0) return kInvalidArgument;
  info.id = 0;
  CopyText16("Factory Presets", info.name);
  info.programCount = 1;
  return kResultOk;
}

tresult IPlugVST3::getProgramName(ProgramListID listId, int32 programIndex, String128 name) {
  if (listId != 0 || programIndex != 0) return kInvalidArgument;
  // The list has a single entry, named by MakeDefaultPreset, with a fallback for when no name was
  // given.
  CopyText16(mPresetName.empty() ? "Default" : mPresetName, name);
  return kResultOk;
}

}  // namespace qm
