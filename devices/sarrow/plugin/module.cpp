/*
 * Binds the Sarrow core and its tables into one device module.
 */
#include "devices/sarrow/plugin/sarrow.h"
#include "framework/host/device_module.h"

QM_DEVICE_MODULE(qm::sarrow::Core, qm::sarrow::kDescriptor, qm::sarrow::kParams, qm::sarrow::kDspParams)
