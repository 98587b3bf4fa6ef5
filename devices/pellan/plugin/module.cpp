/*
 * Binds the core, descriptor and both parameter tables into one device module.
 */
#include "devices/pellan/plugin/pellan.h"
#include "framework/host/device_module.h"

QM_DEVICE_MODULE(qm::pellan::Core, qm::pellan::kDescriptor, qm::pellan::kParams, qm::pellan::kDspParams)
