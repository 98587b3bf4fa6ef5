// The module's one class. The plug-in is the device's own class (it orders Link first in the idle
// pass), so the record is written here rather than through the generic device macro.
#include "devices/tessaly/plugin/tessaly.h"
#include "platform/vst3/factory.h"

const qm::vst3::ClassRecord& qm::vst3::ModuleClass() {
  using qm::tessaly::kDescriptor;
  static const ClassRecord record{DeviceClassId(qm::FourCC("Qlmr"), kDescriptor.deviceCode),
                                  qm::kMakerName,
                                  kDescriptor.displayName,
                                  kDescriptor.subCategory,
                                  qm::kVersionText,
                                  [] {
                                    auto* plugin = new qm::tessaly::Tessaly();
                                    if (!plugin->Started()) {
                                      plugin->release();
                                      return static_cast<IAudioProcessor*>(nullptr);
                                    }
                                    return static_cast<IAudioProcessor*>(plugin);
                                  }};
  return record;
}
