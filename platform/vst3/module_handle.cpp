/*
 * Finds the handle of the binary this code is linked into from one of its own addresses; platforms
 * other than Windows get null.
 */
#include "platform/vst3/factory.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace qm::vst3 {

void* ModuleHandle() {
#if defined(_WIN32)
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&ModuleHandle), &module);
  return module;
#else
  return nullptr;
#endif
}

}  // namespace qm::vst3
