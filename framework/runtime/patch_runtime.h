#pragma once
// The message runtime script: one text for every device, evaluated once per instance in its
// runtime heap, where it defines the global RT.

#include <string_view>

namespace qm {

// The whole script, NUL-terminated. Built from its parts the first time it is asked for.
std::string_view PatchRuntimeSource();

}  // namespace qm
