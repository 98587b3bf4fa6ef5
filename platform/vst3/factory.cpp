/*
 * Serves the host's class enumeration and creation calls from one shared, reference-counted
 * factory object. AcquireFactory creates that object or adds a reference, and the last release
 * clears the shared pointer and deletes it. The getClassInfo variants fill their common fields
 * through DescribeClass and then add their own, while createInstance builds through
 * CreateUnderLock and trades the creation reference for the interface the host asked for.
 */
#include "platform/vst3/factory.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/vst3/text16.h"

namespace qm::vst3 {

namespace {
template <size_t N>
void CopyText(char (&field)[N], const char* text) {
  // snprintf cuts at N - 1 characters and terminates, so a 64-byte name keeps at most 63; a null
  // text becomes an empty field.
  std::snprintf(field, N, "%s", text ? text : "");
}

// The fields every form of the class description shares: one effect class, at index 0. False
// when the host asks for another index or gives no record to fill.
template <class Info>
bool DescribeClass(int32 index, Info* info, const ClassRecord& record) {
  if (index != 0 || !info) return false;
  // Zeroing first leaves whatever the callers do not set as empty strings or 0 instead of stale
  // host memory.
  std::memset(info, 0, sizeof *info);
  record.cid.CopyTo(info->cid);
  info->cardinality = PClassInfo::kManyInstances;
  CopyText(info->category, kAudioEffectCategory);
  return true;
}

// Guards gFactory together with the final decrement, so AcquireFactory cannot add a reference to a
// factory that is being deleted.
std::mutex gFactoryLock;
PluginFactory* gFactory = nullptr;
}  // namespace

// The record is kept by reference and must outlive the factory.
PluginFactory::PluginFactory(const ClassRecord& record) : mRecord(record) {}

tresult PluginFactory::queryInterface(const TUID iid, void** obj) {
  if (FUnknown::iid.Matches(iid) || IPluginFactory::iid.Matches(iid) || IPluginFactory2::iid.Matches(iid) ||
      IPluginFactory3::iid.Matches(iid)) {
    // The four ids lie on one single-inheritance chain, so the same pointer answers them all.
    addRef();
    *obj = static_cast<IPluginFactory3*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32 PluginFactory::addRef() { return ++mRefCount; }

uint32 PluginFactory::release() {
  std::lock_guard<std::mutex> lock(gFactoryLock);
  const uint32 count = --mRefCount;
  if (count == 0) {
    if (gFactory == this) gFactory = nullptr;
    delete this;
  }
  return count;
}

tresult PluginFactory::getFactoryInfo(PFactoryInfo* info) {
  if (!info) return kInvalidArgument;
  std::memset(info, 0, sizeof *info);
  CopyText(info->vendor, mRecord.vendor);
  info->flags = PFactoryInfo::kUnicode;
  return kResultOk;
}

tresult PluginFactory::getClassInfo(int32 index, PClassInfo* info) {
  if (!DescribeClass(index, info, mRecord)) return kInvalidArgument;
  CopyText(info->name, mRecord.name);
  return kResultOk;
}

tresult PluginFactory::getClassInfo2(int32 index, PClassInfo2* info) {
  if (!DescribeClass(index, info, mRecord)) return kInvalidArgument;
  CopyText(info->name, mRecord.name);
  info->classFlags = kSimpleModeSupported;
  CopyText(info->subCategories, mRecord.subCategories);
  CopyText(info->version, mRecord.version);
  CopyText(info->sdkVersion, kSdkVersion);
  return kResultOk;
}

tresult PluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
  if (!DescribeClass(index, info, mRecord)) return kInvalidArgument;
  CopyText16(mRecord.name, info->name, 64);
  info->classFlags = kSimpleModeSupported;
  CopyText(info->subCategories, mRecord.subCategories);
  CopyText16(mRecord.version, info->version, 64);
  CopyText16(kSdkVersion, info->sdkVersion, 64);
  return kResultOk;
}

tresult PluginFactory::createInstance(FIDString cid, FIDString iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  // The class id is compared as 16 raw bytes, not as text; a null id does not match.
  if (!mRecord.cid.Matches(cid)) return kNoInterface;
  IAudioProcessor* instance = CreateUnderLock(mRecord.create);
  if (!instance) return kOutOfMemory;
  const tresult result = instance->queryInterface(iid, obj);
  // Drops the creation reference: after a successful query the host's reference remains, after a
  // failed one nothing holds the instance.
  instance->release();
  return result;
}

IPluginFactory* AcquireFactory() {
  std::lock_guard<std::mutex> lock(gFactoryLock);
  if (gFactory)
    gFactory->addRef();
  else
    gFactory = new (std::nothrow) PluginFactory(ModuleClass());
  // A new factory starts with a count of 1, which is the caller's reference; null means the
  // allocation failed.
  return gFactory;
}

IAudioProcessor* CreateUnderLock(IAudioProcessor* (*build)()) {
  // Instances are built one at a time in the whole process: their constructors, runtime heaps
  // and first-use initialisations never overlap.
  static std::mutex creationLock;
  std::lock_guard<std::mutex> lock(creationLock);
  // An allocation failure becomes null here, which createInstance reports as kOutOfMemory.
  try {
    return build ? build() : nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace qm::vst3
