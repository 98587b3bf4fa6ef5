#pragma once
// UTF-8 <-> UTF-16 for the host's fixed-size text fields (basic plane only, which covers every
// text of the system).

#include <string>
#include <string_view>

#include "platform/vst3/interfaces.h"

namespace qm {

// Copies `text` into a NUL-terminated UTF-16 field of `capacity` units, cutting where it must.
void CopyText16(std::string_view text, vst3::char16* field, int capacity = 128);
std::string Text8(const vst3::char16* text, int capacity = 128);

}  // namespace qm
