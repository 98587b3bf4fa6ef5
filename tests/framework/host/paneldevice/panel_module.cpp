/*
 * Joins the small test core to the panel device's tables.
 */
#include "framework/host/device_module.h"
#include "tests/framework/host/paneldevice/panel_device.h"

QM_DEVICE_MODULE(qm::tiny::Core, qm::panel::kDescriptor, qm::panel::kParams, qm::panel::kDspParams)
