// The module's exported entry points. This file is compiled into each module itself (never into a
// library), so that only these names leave the module.

#include "platform/vst3/factory.h"

#if defined(_WIN32)
#define QM_MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define QM_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

QM_MODULE_EXPORT qm::vst3::IPluginFactory* GetPluginFactory() { return qm::vst3::AcquireFactory(); }

#if defined(_WIN32)
// Reference-counted module initialisation; the module keeps nothing to set up or tear down.
namespace {
int gModuleUsers = 0;
}
QM_MODULE_EXPORT bool InitDll() {
  ++gModuleUsers;
  return true;
}
QM_MODULE_EXPORT bool ExitDll() {
  if (gModuleUsers > 0) --gModuleUsers;
  return true;
}
#else
namespace {
int gModuleUsers = 0;
}
QM_MODULE_EXPORT bool ModuleEntry(void*) {
  ++gModuleUsers;
  return true;
}
QM_MODULE_EXPORT bool ModuleExit() {
  if (gModuleUsers > 0) --gModuleUsers;
  return true;
}
#endif
