/*
 * Hands the core, the descriptor and both parameter tables to the framework's module macro.
 */
#include "devices/verrow/plugin/verrow.h"
#include "framework/host/device_module.h"

QM_DEVICE_MODULE(qm::verrow::Core, qm::verrow::kDescriptor, qm::verrow::kParams, qm::verrow::kDspParams)
