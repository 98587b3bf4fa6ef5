/*
 * Registers the Doriel class and its descriptor as a device module.
 */
#include "devices/doriel/plugin/doriel.h"
#include "framework/host/device_module.h"

QM_DEVICE_MODULE_CLASS(qm::doriel::Doriel, qm::doriel::kDescriptor)
