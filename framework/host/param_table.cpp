#include "framework/host/param_table.h"

#include <cmath>

namespace qm {

void FormatHz(double hz, std::string& text) {
  text = hz >= 1000.0 ? FormatFixed(hz * 0.001, 2) + " kHz" : FormatFixed(hz, 1) + " Hz";
}

void FormatWhole(double value, std::string& text) { text = std::to_string(std::lround(value)); }

}  // namespace qm
