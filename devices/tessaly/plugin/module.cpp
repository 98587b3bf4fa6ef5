/*
 * Hands the plug-in class and its descriptor to the framework's module macro.
 */
#include "devices/tessaly/plugin/tessaly.h"
#include "framework/host/device_module.h"

QM_DEVICE_MODULE_CLASS(qm::tessaly::Tessaly, qm::tessaly::kDescriptor)
