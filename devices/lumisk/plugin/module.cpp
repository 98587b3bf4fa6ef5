// The module's one class. The plug-in is the device's own class (it derives the slopes and the
// link), so the record is written here rather than through the generic device macro.
#include "devices/lumisk/plugin/lumisk.h"
#include "platform/vst3/factory.h"

const qm::vst3::ClassRecord& qm::vst3::ModuleClass() {
  using qm::lumisk::kDescriptor;
  static const ClassRecord record{DeviceClassId(qm::FourCC("Qlmr"), kDescriptor.deviceCode),
                                  qm::kMakerName,
                                  kDescriptor.displayName,
                                  kDescriptor.subCategory,
                                  qm::kVersionText,
                                  [] {
                                    auto* plugin = new qm::lumisk::Lumisk();
                                    if (!plugin->Started()) {
                                      plugin->release();
                                      return static_cast<IAudioProcessor*>(nullptr);
                                    }
                                    return static_cast<IAudioProcessor*>(plugin);
                                  }};
  return record;
}
