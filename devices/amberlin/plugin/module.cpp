/*
 * Hands the DSP core, the descriptor and both parameter tables to the framework's module macro.
 */
#include "devices/amberlin/plugin/amberlin.h"
#include "framework/host/device_module.h"

QM_DEVICE_MODULE(qm::amberlin::Core, qm::amberlin::kDescriptor, qm::amberlin::kParams, qm::amberlin::kDspParams)
