#pragma once
// Makes a device's class the one class of its module: include this in exactly one source file of
// the device and write, at namespace scope outside any namespace,
//
//   QM_DEVICE_MODULE(corvin::Core, corvin::kDescriptor, corvin::kParams, corvin::kDspParams)
//
// for a device that is the generic Device<Core>, or
//
//   QM_DEVICE_MODULE_CLASS(doriel::Doriel, doriel::kDescriptor)
//
// for a device with a plug-in class of its own, which is default-constructible and passes its
// tables to Device<Core> itself.

#include <type_traits>
#include <utility>

#include "framework/host/device_plugin.h"
#include "platform/vst3/factory.h"

namespace qm {

// Builds a plug-in and hands it to the host, or nothing when it failed to start.
template <class Plugin, class... Args>
vst3::IAudioProcessor* StartPlugin(Args&&... args) {
  auto* plugin = new Plugin(std::forward<Args>(args)...);
  if (!plugin->Started()) {
    plugin->release();
    return nullptr;
  }
  return static_cast<vst3::IAudioProcessor*>(plugin);
}

template <DspCore Core, class Params = decltype(Core::params)>
vst3::IAudioProcessor* CreateDevice(const DeviceDescriptor& descriptor,
                                    std::type_identity_t<std::span<const ParamSpec<Params>>> params,
                                    std::type_identity_t<std::span<const DspParamRow<Params>>> dspParams) {
  return StartPlugin<Device<Core>>(descriptor, params, dspParams);
}

}  // namespace qm

// The class record both forms share; `create` is an expression that makes the plug-in.
#define QM_DEVICE_CLASS_RECORD_(descriptor, create)                                                           \
  const qm::vst3::ClassRecord& qm::vst3::ModuleClass() {                                                       \
    static const qm::vst3::ClassRecord record{                                                                 \
        qm::vst3::DeviceClassId(qm::FourCC("Qlmr"), (descriptor).deviceCode),                                  \
        qm::kMakerName,                                                                                        \
        (descriptor).displayName,                                                                              \
        (descriptor).subCategory,                                                                              \
        qm::kVersionText,                                                                                      \
        [] { return create; }};                                                                                \
    return record;                                                                                             \
  }

#define QM_DEVICE_MODULE(CoreType, descriptor, params, dspParams) \
  QM_DEVICE_CLASS_RECORD_(descriptor,                             \
                          qm::CreateDevice<CoreType>((descriptor), std::span(params), std::span(dspParams)))

#define QM_DEVICE_MODULE_CLASS(PluginClass, descriptor) \
  QM_DEVICE_CLASS_RECORD_(descriptor, qm::StartPlugin<PluginClass>())
