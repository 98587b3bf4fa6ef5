#pragma once
// Every device's plug-in made in this process, for the suites that drive a panel from inside:
// a panel's script errors and its controls' geometry cannot be seen through a module's boundary.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "devices/amberlin/plugin/amberlin.h"
#include "devices/corvin/plugin/corvin.h"
#include "devices/doriel/plugin/doriel.h"
#include "devices/lumisk/plugin/lumisk.h"
#include "devices/pellan/plugin/pellan.h"
#include "devices/sarrow/plugin/sarrow.h"
#include "devices/tessaly/plugin/tessaly.h"
#include "devices/verrow/plugin/verrow.h"

namespace qm::family {

struct Panel {
  const char* name;
  DevicePlugin* (*make)();
};

inline void PrintTo(const Panel& panel, std::ostream* out) {
  *out << panel.name;
}

// A device made from its tables, as its module makes it, or by its own class.
template <class Plugin, auto& descriptor, auto& params, auto& dspParams>
DevicePlugin* FromTables() {
  return new Plugin(descriptor, params, dspParams);
}
template <class Plugin>
DevicePlugin* OwnClass() {
  return new Plugin();
}

inline const Panel kPanels[] = {
    {"Corvin", FromTables<corvin::Corvin, corvin::kDescriptor, corvin::kParams, corvin::kDspParams>},
    {"Tessaly", OwnClass<tessaly::Tessaly>},
    {"Sarrow", FromTables<sarrow::Sarrow, sarrow::kDescriptor, sarrow::kParams, sarrow::kDspParams>},
    {"Doriel", OwnClass<doriel::Doriel>},
    {"Pellan", FromTables<pellan::Pellan, pellan::kDescriptor, pellan::kParams, pellan::kDspParams>},
    {"Verrow", FromTables<verrow::Verrow, verrow::kDescriptor, verrow::kParams, verrow::kDspParams>},
    {"Amberlin",
     FromTables<amberlin::Amberlin, amberlin::kDescriptor, amberlin::kParams, amberlin::kDspParams>},
    {"Lumisk", OwnClass<lumisk::Lumisk>},
};

inline std::string PanelName(const ::testing::TestParamInfo<Panel>& info) {
  return info.param.name;
}

}  // namespace qm::family
