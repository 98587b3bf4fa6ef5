#pragma once
// Lane-wise choices for the two channels of a Stereo value, so that a stage whose channels take
// different branches still runs as one instruction stream.

#include "framework/dsp/glide.h"
#include "framework/dsp/stereo.h"

namespace qm::doriel {

using dsp::Stereo;
using LaneMask = long long __attribute__((vector_size(16)));

inline LaneMask Less(Stereo a, Stereo b) { return a.v < b.v; }
inline LaneMask LessEqual(Stereo a, Stereo b) { return a.v <= b.v; }
// Lane by lane: `a` where the mask is set, else `b`.
inline Stereo Where(LaneMask mask, Stereo a, Stereo b) { return Stereo(mask ? a.v : b.v); }
// The other channel's value in each lane.
inline Stereo Swapped(Stereo x) { return Stereo(x.v[1], x.v[0]); }
// Magnitudes below `floor` to 0 in each lane.
inline Stereo FlushBelow(Stereo x, double floor) {
  return Stereo(dsp::FlushBelow(x.v[0], floor), dsp::FlushBelow(x.v[1], floor));
}

}  // namespace qm::doriel
