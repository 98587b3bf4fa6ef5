#pragma once
// Per device, how many times faster the core runs than its plain transcription: the geometric
// mean over the shared settings of the ratio of their median times, each setting timed in one
// run beside the transcription, and the worst audio residue against it at those settings.

#include <string_view>

namespace qm::bench {

struct PlainRatio {
  double ratio = 0.0;
  double worstResidueDb = -400.0;
};

// False when the device has no plain transcription. `quick` times briefly; `verbose` prints a
// line per setting to stderr.
bool MeasurePlainRatio(std::string_view device, bool quick, bool verbose, PlainRatio& result);

}  // namespace qm::bench
