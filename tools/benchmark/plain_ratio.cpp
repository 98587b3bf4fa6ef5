/*
 * Finds a device by name in a constant table, then compares its core with its transcription at
 * each of the pair's settings. The results fold into one ratio and one worst audio residue. Every
 * row points at an instantiation of the same template, so pairs with unrelated types share one
 * signature.
 */
#include "tools/benchmark/plain_ratio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/benchmark/plain/amberlin.h"
#include "tools/benchmark/plain/corvin.h"
#include "tools/benchmark/plain/doriel.h"
#include "tools/benchmark/plain/lumisk.h"
#include "tools/benchmark/plain/pellan.h"
#include "tools/benchmark/plain/sarrow.h"
#include "tools/benchmark/plain/tessaly.h"
#include "tools/benchmark/plain/verrow.h"
#include "tools/benchmark/plain_comparison.h"

namespace qm::bench {
namespace {

template <class Pair>
PlainRatio Measure(bool quick, bool verbose) {
  // Quick timing covers 3 rounds of 4 blocks, 3072 frames; the full one covers 31 rounds of 8,
  // 63488 frames. The odd counts leave as many rounds below the median as above it.
  const ComparisonRun run{.settleBlocks = 48, .rounds = quick ? 3 : 31, .blocksPerRound = quick ? 4 : 8};
  PlainRatio result;
  double logSum = 0.0;
  const auto settings = Pair::Settings();
  for (std::size_t s = 0; s < settings.size(); ++s) {
    const Comparison c = CompareWithPlain<Pair>(settings[s], run);
    const double ratio = c.plainNs / c.coreNs;
    // Summing logs makes the mean geometric: ratios of 2 and 0.5 average to 1, not 1.25.
    logSum += std::log(ratio);
    result.worstResidueDb = std::max(result.worstResidueDb, c.audioResidueDb);
    if (verbose)
      std::fprintf(stderr, "%s %s %zu: core %.1f ns, plain %.1f ns, ratio %.2f, residue %.1f dB (meters %.1f dB)\n",
                   Pair::kDevice, s == 0 ? "defaults" : "random", s, c.coreNs, c.plainNs, ratio, c.audioResidueDb,
                   c.meterResidueDb);
  }
  result.ratio = std::exp(logSum / static_cast<double>(settings.size()));
  return result;
}

struct Entry {
  std::string_view device;
  PlainRatio (*measure)(bool quick, bool verbose);
};

constexpr Entry kDevices[] = {
    {CorvinPair::kDevice, &Measure<CorvinPair>},     {TessalyPair::kDevice, &Measure<TessalyPair>},
    {AmberlinPair::kDevice, &Measure<AmberlinPair>}, {LumiskPair::kDevice, &Measure<LumiskPair>},
    {VerrowPair::kDevice, &Measure<VerrowPair>},     {DorielPair::kDevice, &Measure<DorielPair>},
    {PellanPair::kDevice, &Measure<PellanPair>},     {SarrowPair::kDevice, &Measure<SarrowPair>},
};

}  // namespace

// The name must match exactly; without a match `result` keeps what the caller put there.
bool MeasurePlainRatio(std::string_view device, bool quick, bool verbose, PlainRatio& result) {
  for (const Entry& e : kDevices)
    if (e.device == device) return result = e.measure(quick, verbose), true;
  return false;
}

}  // namespace qm::bench
