/*
 * Hands the plug-in class and its descriptor to the framework's module macro.
 */
#include "devices/lumisk/plugin/lumisk.h"
#include "framework/host/device_module.h"

QM_DEVICE_MODULE_CLASS(qm::lumisk::Lumisk, qm::lumisk::kDescriptor)
