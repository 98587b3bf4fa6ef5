/*
 * Instantiates the plug-in module from the core and its tables.
 */
#include "devices/corvin/plugin/corvin.h"
#include "framework/host/device_module.h"

QM_DEVICE_MODULE(qm::corvin::Core, qm::corvin::kDescriptor, qm::corvin::kParams, qm::corvin::kDspParams)
