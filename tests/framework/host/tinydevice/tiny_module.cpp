/*
 * Builds the device's module from its core type and three tables.
 */
#include "framework/host/device_module.h"
#include "tests/framework/host/tinydevice/tiny_device.h"

QM_DEVICE_MODULE(qm::tiny::Core, qm::tiny::kDescriptor, qm::tiny::kParams, qm::tiny::kDspParams)
