/*
 * Declares the interfaces, records and constants through which a VST 3 host and a plug-in call
 * each other. The host enters through the factory interfaces, creates an object by class id and
 * moves between its interfaces with queryInterface, naming the wanted one by its 16-byte iid.
 * Audio and parameter changes then travel in ProcessData, parameter descriptions and panel edits
 * through the edit controller and its handler, and the editor through the view and its frame.
 * Lifetime rests on addRef and release. Both sides are built separately, so field order, field
 * widths and array sizes are as binding as the order of the virtual functions.
 */
#pragma once
// The VST 3 binary interface as plain C++ abstract classes. Each interface is a class of pure
// virtual functions without a virtual destructor, so its vtable is exactly the interface's
// function table in declaration order, as hosts expect. On Windows the interface is COM
// compatible (result codes and identifier byte order), elsewhere it is not.

#include <cstdint>
#include <cstring>

namespace qm::vst3 {

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using tresult = int32;
using TBool = uint8;
using char16 = char16_t;
using TChar = char16;
using String128 = TChar[128];
using CString = const char*;
using FIDString = const char*;
using TUID = char[16];
using ParamID = uint32;
using ParamValue = double;
using SpeakerArrangement = uint64;
using MediaType = int32;
using BusDirection = int32;
using UnitID = int32;
using ProgramListID = int32;

#if defined(_WIN32)
inline constexpr bool kComCompatible = true;
// The failure codes do not fit a positive int32, so the cast makes them negative: 0x80004002
// becomes -2147467262.
inline constexpr tresult kNoInterface = static_cast<tresult>(0x80004002);
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
// Not an error by sign on either platform, so success has to be tested as equality with kResultOk
// and not as "not negative".
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057);
inline constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001);
inline constexpr tresult kInternalError = static_cast<tresult>(0x80004005);
inline constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFF);
inline constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000E);
#else
// The same names have other numbers here, for example kInvalidArgument is 2 but negative on
// Windows, so code must compare by name.
inline constexpr bool kComCompatible = false;
inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;
#endif

// A 16-byte identifier built from four 32-bit words, in the platform's byte order: COM order on
// Windows (first word and the two halves of the second least significant byte first), plain
// big-endian order elsewhere.
struct Uid {
  unsigned char bytes[16];

  // Usable at compile time, which lets the ids below be constants. The words are written exactly
  // as they appear in the published hexadecimal form; callers do not adjust for the platform.
  static constexpr Uid FromWords(uint32 w1, uint32 w2, uint32 w3, uint32 w4) {
    Uid id{};
    auto put = [&id](int at, uint32 word) {
      // Shifts of 24, 16, 8 and 0 put the most significant byte first, and the cast keeps the low
      // eight bits of each shifted word.
      for (int i = 0; i < 4; ++i) id.bytes[at + i] = static_cast<unsigned char>(word >> (24 - 8 * i));
    };
    put(0, w1);
    put(4, w2);
    put(8, w3);
    put(12, w4);
    if (kComCompatible) {
      auto swap = [&id](int a, int b) {
        const unsigned char t = id.bytes[a];
        id.bytes[a] = id.bytes[b];
        id.bytes[b] = t;
      };
      // For words 0x22888DDB and 0x156E45AE the bytes 22 88 8D DB 15 6E 45 AE become DB 8D 88 22
      // 6E 15 AE 45. The last two words stay as they are.
      swap(0, 3), swap(1, 2), swap(4, 5), swap(6, 7);
    }
    return id;
  }
  // Reads 16 bytes from any non-null pointer, so the argument must be a full identifier, not a
  // shorter string.
  bool Matches(const void* tuid) const { return tuid && std::memcmp(bytes, tuid, 16) == 0; }
  void CopyTo(void* tuid) const { std::memcpy(tuid, bytes, 16); }
  // For passing to parameters of type TUID. The bytes may contain zeros and have no terminator, so
  // this is not printable text.
  const char* Data() const { return reinterpret_cast<const char*>(bytes); }
};

// Gives an interface its own `iid`, hiding the one inherited from its base. Without it a derived
// interface would silently answer to the base's id. Being static, the member adds nothing to the
// object or its function table. The `name` argument is not used in the expansion; it only labels
// the line.
#define QM_VST3_IID(name, w1, w2, w3, w4) \
  static constexpr Uid iid = Uid::FromWords(w1, w2, w3, w4)

// ---- Base -------------------------------------------------------------------------------------

class FUnknown {
 public:
  // These words are the id of COM's IUnknown. The first two are zero, so the byte swap changes
  // nothing and the id is the same on all platforms.
  QM_VST3_IID(FUnknown, 0x00000000, 0x00000000, 0xC0000000, 0x00000046);
  // On success `obj` receives a pointer of exactly the requested interface type carrying one
  // reference, which the caller has to release.
  virtual tresult queryInterface(const TUID iid, void** obj) = 0;
  virtual uint32 addRef() = 0;
  virtual uint32 release() = 0;
};

// Base of both IComponent and IEditController. The inheritance is not virtual, so a class
// implementing both holds two IPluginBase parts; one override of initialize and terminate serves
// both, but a conversion to IPluginBase or FUnknown must go through a named interface to be
// unambiguous.
class IPluginBase : public FUnknown {
 public:
  QM_VST3_IID(IPluginBase, 0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
  virtual tresult initialize(FUnknown* context) = 0;
  virtual tresult terminate() = 0;
};

enum SeekMode : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

class IBStream : public FUnknown {
 public:
  QM_VST3_IID(IBStream, 0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
  // The count actually transferred comes back in the last argument and can be smaller than
  // requested at the end of the stream, so a reader should check it as well as the result.
  virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
  // The buffer is not const although it is the source, so a caller holding const data needs a
  // cast.
  virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
  virtual tresult seek(int64 pos, int32 mode, int64* result) = 0;
  virtual tresult tell(int64* pos) = 0;
};

// ---- Factory ----------------------------------------------------------------------------------

struct PFactoryInfo {
  enum : int32 { kUnicode = 1 << 4 };
  char vendor[64];
  char url[256];
  char email[128];
  int32 flags;
};

// The host allocates this record and the factory fills it. The array sizes include the terminator.
struct PClassInfo {
  enum : int32 { kManyInstances = 0x7FFFFFFF };
  TUID cid;
  int32 cardinality;
  char category[32];
  char name[64];
};

// Begins with the same fields as PClassInfo. The shared names cid, cardinality and category let
// one template fill all three class records.
struct PClassInfo2 {
  TUID cid;
  int32 cardinality;
  char category[32];
  char name[64];
  uint32 classFlags;
  char subCategories[128];
  char vendor[64];
  char version[64];
  char sdkVersion[64];
};

// Names and versions are 16-bit text here, but category and subCategories remain 8-bit, so the two
// kinds need different copy functions.
struct PClassInfoW {
  TUID cid;
  int32 cardinality;
  char category[32];
  char16 name[64];
  uint32 classFlags;
  char subCategories[128];
  char16 vendor[64];
  char16 version[64];
  char16 sdkVersion[64];
};

// Bits to be combined in classFlags; kSimpleModeSupported is 2.
enum ComponentFlags : uint32 { kDistributable = 1 << 0, kSimpleModeSupported = 1 << 1 };

class IPluginFactory : public FUnknown {
 public:
  QM_VST3_IID(IPluginFactory, 0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
  virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32 countClasses() = 0;
  virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
  // Both ids are pointers to 16 raw bytes despite the string type, and must not be handled with
  // string functions.
  virtual tresult createInstance(FIDString cid, FIDString iid, void** obj) = 0;
};

// Extends the base's function table at its end, so a pointer to the newer interface also works as
// the older one.
class IPluginFactory2 : public IPluginFactory {
 public:
  QM_VST3_IID(IPluginFactory2, 0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
  virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;
};

class IPluginFactory3 : public IPluginFactory2 {
 public:
  QM_VST3_IID(IPluginFactory3, 0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
  virtual tresult getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
  virtual tresult setHostContext(FUnknown* context) = 0;
};

// ---- Host -------------------------------------------------------------------------------------

class IHostApplication : public FUnknown {
 public:
  QM_VST3_IID(IHostApplication, 0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
  // An array parameter is really a pointer, so the compiler does not check the length; the caller
  // must supply room for 128 units.
  virtual tresult getName(String128 name) = 0;
  virtual tresult createInstance(TUID cid, TUID iid, void** obj) = 0;
};

// ---- Component --------------------------------------------------------------------------------

enum MediaTypes : int32 { kAudio = 0, kEvent = 1 };
enum BusDirections : int32 { kInput = 0, kOutput = 1 };
enum BusTypes : int32 { kMain = 0, kAux = 1 };
enum BusFlags : uint32 { kDefaultActive = 1 << 0 };

struct BusInfo {
  MediaType mediaType;
  BusDirection direction;
  // Channels within this one bus: a stereo bus has 2.
  int32 channelCount;
  String128 name;
  int32 busType;
  uint32 flags;
};

struct RoutingInfo {
  MediaType mediaType;
  int32 busIndex;
  int32 channel;
};

// The processing half's setup side: buses, activation and saved state. Audio itself goes through
// IAudioProcessor, a separate interface that the host obtains by query from the same object.
class IComponent : public IPluginBase {
 public:
  QM_VST3_IID(IComponent, 0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
  virtual tresult getControllerClassId(TUID classId) = 0;
  virtual tresult setIoMode(int32 mode) = 0;
  virtual int32 getBusCount(MediaType type, BusDirection dir) = 0;
  virtual tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
  virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
  virtual tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
  virtual tresult setActive(TBool state) = 0;
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;
};

// ---- Processing -------------------------------------------------------------------------------

inline constexpr SpeakerArrangement kSpeakerMono = 1 << 19;
// An arrangement has one bit per speaker, so its channel count is the number of set bits: stereo
// is 3, two bits. Mono has a bit of its own, 1 << 19, and is not the left speaker alone.
inline constexpr SpeakerArrangement kSpeakerStereo = (1 << 0) | (1 << 1);

enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };
enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };

// Three 32-bit fields are followed by a double, so where doubles are aligned to eight bytes
// sampleRate sits at offset 16 after four bytes of padding. Packing the struct would break the
// match with the host.
struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  double sampleRate;
};

struct AudioBusBuffers {
  int32 numChannels;
  uint64 silenceFlags;
  // One pointer with two readings; symbolicSampleSize in ProcessData says which is valid. Both are
  // indexed by channel, then by frame.
  union {
    float** channelBuffers32;
    double** channelBuffers64;
  };
};

// The changes of one parameter within one block. Offsets count samples from the start of that
// block and values are normalised, 0 to 1.
class IParamValueQueue : public FUnknown {
 public:
  QM_VST3_IID(IParamValueQueue, 0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
  virtual ParamID getParameterId() = 0;
  virtual int32 getPointCount() = 0;
  virtual tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
  virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;
};

class IParameterChanges : public FUnknown {
 public:
  QM_VST3_IID(IParameterChanges, 0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
  virtual int32 getParameterCount() = 0;
  // Takes a position from 0 to getParameterCount() - 1, not a parameter id; the id is read from
  // the returned queue.
  virtual IParamValueQueue* getParameterData(int32 index) = 0;
  virtual IParamValueQueue* addParameterData(const ParamID& id, int32& index) = 0;
};

// Declared but not defined: pointers to these types keep ProcessData's layout right, while any
// attempt to read through them fails to compile.
class IEventList;  // never read: the devices take no events
struct ProcessContext;

struct ProcessData {
  int32 processMode;
  int32 symbolicSampleSize;
  // Frames per channel. Hosts may pass 0 to deliver parameter changes without audio, so processing
  // must cope with an empty block.
  int32 numSamples;
  // Counts buses, not channels: a single stereo input is numInputs 1 with numChannels 2 in
  // inputs[0].
  int32 numInputs;
  int32 numOutputs;
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  // May be null when nothing changed, so it has to be tested before use.
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;
};

class IAudioProcessor : public FUnknown {
 public:
  QM_VST3_IID(IAudioProcessor, 0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
  // Both arrays hold one arrangement per bus, with the matching count beside them.
  virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                     int32 numOuts) = 0;
  virtual tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) = 0;
  virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
  virtual uint32 getLatencySamples() = 0;
  virtual tresult setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult setProcessing(TBool state) = 0;
  virtual tresult process(ProcessData& data) = 0;
  virtual uint32 getTailSamples() = 0;
};

class IProcessContextRequirements : public FUnknown {
 public:
  QM_VST3_IID(IProcessContextRequirements, 0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
  // Returns a set of flags naming the process context fields the plug-in wants; 0 asks for none.
  virtual uint32 getProcessContextRequirements() = 0;
};

// ---- Edit controller --------------------------------------------------------------------------

struct ParameterInfo {
  // Bits to be combined: an automatable bypass is 1 + 65536 = 65537.
  enum : int32 {
    kNoFlags = 0,
    kCanAutomate = 1 << 0,
    kIsReadOnly = 1 << 1,
    kIsWrapAround = 1 << 2,
    kIsList = 1 << 3,
    kIsHidden = 1 << 4,
    kIsProgramChange = 1 << 15,
    kIsBypass = 1 << 16,
  };
  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  // The number of steps, one less than the number of values: 0 is continuous, 1 a switch, and 3
  // gives four values at 0, 1/3, 2/3 and 1.
  int32 stepCount;
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  int32 flags;
};

enum RestartFlags : int32 { kParamValuesChanged = 1 << 2 };

// Implemented by the host and called by the plug-in. An edit is beginEdit, any number of
// performEdit calls, then endEdit with the same id, which lets the host record it as one gesture.
class IComponentHandler : public FUnknown {
 public:
  QM_VST3_IID(IComponentHandler, 0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
  virtual tresult beginEdit(ParamID id) = 0;
  virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult endEdit(ParamID id) = 0;
  virtual tresult restartComponent(int32 flags) = 0;
};

class IPlugView;

class IEditController : public IPluginBase {
 public:
  QM_VST3_IID(IEditController, 0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
  virtual tresult setComponentState(IBStream* state) = 0;
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;
  virtual int32 getParameterCount() = 0;
  // Takes an index from 0 to getParameterCount() - 1, whereas the value functions below take the
  // id reported in `info`. The two can differ widely: IPlugVST3 gives its bypass the id 65536.
  virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
  virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) = 0;
  virtual tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) = 0;
  // Converts without changing the parameter, as does its inverse below; setParamNormalized is the
  // call that stores a value.
  virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue getParamNormalized(ParamID id) = 0;
  virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
  virtual IPlugView* createView(FIDString name) = 0;
};

// ---- Units and programs -----------------------------------------------------------------------

inline constexpr UnitID kRootUnitId = 0;
// -1 because 0 is already a real unit, the root.
inline constexpr UnitID kNoParentUnitId = -1;
inline constexpr ProgramListID kNoProgramListId = -1;

struct UnitInfo {
  UnitID id;
  UnitID parentUnitId;
  String128 name;
  // Links to the ProgramListInfo with this id, or is kNoProgramListId.
  ProgramListID programListId;
};

struct ProgramListInfo {
  ProgramListID id;
  String128 name;
  int32 programCount;
};

class IUnitInfo : public FUnknown {
 public:
  QM_VST3_IID(IUnitInfo, 0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
  virtual int32 getUnitCount() = 0;
  virtual tresult getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
  virtual int32 getProgramListCount() = 0;
  virtual tresult getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
  // Addressed by the list's id and a position within it, whereas getProgramListInfo takes the
  // list's index.
  virtual tresult getProgramName(ProgramListID listId, int32 programIndex, String128 name) = 0;
  virtual tresult getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                 String128 attributeValue) = 0;
  virtual tresult hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
  virtual tresult getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                      String128 name) = 0;
  virtual UnitID getSelectedUnit() = 0;
  virtual tresult selectUnit(UnitID unitId) = 0;
  virtual tresult getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                               UnitID& unitId) = 0;
  virtual tresult setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;
};

// ---- Editor view ------------------------------------------------------------------------------

inline constexpr FIDString kEditor = "editor";
// Platform types have to be compared by content, since the host passes its own copy of the string
// at another address.
inline constexpr FIDString kPlatformTypeHWND = "HWND";
inline constexpr FIDString kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

struct ViewRect {
  int32 left;
  int32 top;
  int32 right;
  int32 bottom;
  // right and bottom lie just past the area, so left 10 and right 110 give 100. Being non-virtual,
  // these helpers leave the struct at four plain integers.
  int32 Width() const { return right - left; }
  int32 Height() const { return bottom - top; }
};

class IPlugFrame;

class IPlugView : public FUnknown {
 public:
  QM_VST3_IID(IPlugView, 0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
  virtual tresult isPlatformTypeSupported(FIDString type) = 0;
  // `type` decides what `parent` is: a window handle for HWND, or an X11 window id carried in the
  // pointer value, which must not be dereferenced. removed() ends the attachment.
  virtual tresult attached(void* parent, FIDString type) = 0;
  virtual tresult removed() = 0;
  virtual tresult onWheel(float distance) = 0;
  virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult getSize(ViewRect* size) = 0;
  virtual tresult onSize(ViewRect* newSize) = 0;
  virtual tresult onFocus(TBool state) = 0;
  virtual tresult setFrame(IPlugFrame* frame) = 0;
  virtual tresult canResize() = 0;
  // The rectangle is both input and output: the view may change the proposed size to one it
  // accepts.
  virtual tresult checkSizeConstraint(ViewRect* rect) = 0;
};

// Implemented by the host and handed to the view through setFrame. The view requests a new size
// here, and the host answers through the view's onSize.
class IPlugFrame : public FUnknown {
 public:
  QM_VST3_IID(IPlugFrame, 0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
  virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;
};

class IPlugViewContentScaleSupport : public FUnknown {
 public:
  QM_VST3_IID(IPlugViewContentScaleSupport, 0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
  // A factor of 1 means unscaled and 2 means twice the size.
  virtual tresult setContentScaleFactor(float factor) = 0;
};

// The run loop of Linux hosts: the only way a plug-in gets timers and file-descriptor callbacks on
// the host's UI thread there. Hosts offer it through the host context or the view's frame.
using FileDescriptor = int;

class IEventHandler : public FUnknown {
 public:
  QM_VST3_IID(IEventHandler, 0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
  virtual void onFDIsSet(FileDescriptor fd) = 0;
};

class ITimerHandler : public FUnknown {
 public:
  QM_VST3_IID(ITimerHandler, 0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
  virtual void onTimer() = 0;
};

// Registrations are undone by handler pointer alone, so the same pointer must be kept, and the
// handler must stay alive until it is unregistered.
class IRunLoop : public FUnknown {
 public:
  QM_VST3_IID(IRunLoop, 0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
  virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
  virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
  virtual tresult registerTimer(ITimerHandler* handler, uint64 milliseconds) = 0;
  virtual tresult unregisterTimer(ITimerHandler* handler) = 0;
};

#undef QM_VST3_IID

// Asks `unknown` for interface I; the result carries one reference (or is null).
template <class I>
I* Query(FUnknown* unknown) {
  // Starts as null so that a query reporting success without storing a pointer still yields null.
  // Any result other than kResultOk, kResultFalse included, counts as failure.
  void* obj = nullptr;
  if (!unknown || unknown->queryInterface(I::iid.Data(), &obj) != kResultOk) return nullptr;
  // Correct only because queryInterface stores a pointer already converted to I. With several base
  // classes their addresses differ, and a cast from void* cannot adjust for that.
  return static_cast<I*>(obj);
}

}  // namespace qm::vst3
