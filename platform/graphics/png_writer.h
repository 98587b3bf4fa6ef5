#pragma once
// Writes RGBA pixels as an uncompressed PNG file, for screenshots of editors.

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace qm
