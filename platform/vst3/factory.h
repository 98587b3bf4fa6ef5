#pragma once
// The module's class factory: one audio-effect class per module, described by a ClassRecord that
// the device supplies. The exported entry points of the module (module_entry.cpp) hand it out.

#include <atomic>

#include "platform/vst3/interfaces.h"

namespace qm::vst3 {

struct ClassRecord {
  Uid cid;
  const char* vendor;        // the factory's maker name
  const char* name;          // the class's display name, at most 63 characters
  const char* subCategories; // for example "Fx|Dynamics"
  const char* version;       // for example "1.2.0"
  // Builds one instance and returns its audio-processor interface with one reference, or null.
  IAudioProcessor* (*create)();
};

inline constexpr const char* kAudioEffectCategory = "Audio Module Class";
inline constexpr const char* kSdkVersion = "VST 3.8.1";

// The class of this module; defined once per module (see QM_VST3_MODULE_CLASS).
const ClassRecord& ModuleClass();

// The identifier of a device class: two fixed words, the maker code and the device code.
constexpr Uid DeviceClassId(uint32 makerCode, uint32 deviceCode) {
  return Uid::FromWords(0xF2AEE70D, 0x00DE4F4E, makerCode, deviceCode);
}

class PluginFactory final : public IPluginFactory3 {
 public:
  explicit PluginFactory(const ClassRecord& record);

  tresult queryInterface(const TUID iid, void** obj) override;
  uint32 addRef() override;
  uint32 release() override;
  tresult getFactoryInfo(PFactoryInfo* info) override;
  int32 countClasses() override { return 1; }
  tresult getClassInfo(int32 index, PClassInfo* info) override;
  tresult createInstance(FIDString cid, FIDString iid, void** obj) override;
  tresult getClassInfo2(int32 index, PClassInfo2* info) override;
  tresult getClassInfoUnicode(int32 index, PClassInfoW* info) override;
  tresult setHostContext(FUnknown*) override { return kResultOk; }

 private:
  const ClassRecord& mRecord;
  std::atomic<uint32> mRefCount{1};
};

// GetPluginFactory's work: the module's one factory, created on first use; every later call adds
// a reference to it.
IPluginFactory* AcquireFactory();
// The operating system's handle of the module this code is linked into (its HMODULE on Windows,
// where windows are registered with it); null elsewhere.
void* ModuleHandle();
// Runs `build` under the process-wide instance-creation lock.
IAudioProcessor* CreateUnderLock(IAudioProcessor* (*build)());

}  // namespace qm::vst3
