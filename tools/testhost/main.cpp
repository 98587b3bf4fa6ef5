// Plays a built-in signal through each bundle named on the command line and prints one line per
// plug-in: its name, the level going in and the level coming out.

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "tools/testhost/test_host.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s bundle.vst3...\n", argv[0]);
    return 2;
  }
  constexpr double kRate = 48000.0;
  constexpr int kFrames = 48000;
  // One second of a 440 Hz tone at -12 dBFS with a quieter 3 kHz partial.
  std::vector<double> left(kFrames), right(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    const double t = i / kRate;
    left[i] = 0.25 * std::sin(2 * std::numbers::pi * 440.0 * t) + 0.05 * std::sin(2 * std::numbers::pi * 3000.0 * t);
    right[i] = 0.25 * std::sin(2 * std::numbers::pi * 440.0 * t + 0.5);
  }
  int failures = 0;
  for (int a = 1; a < argc; ++a) {
    std::string error;
    auto module = qm::testhost::Module::Load(argv[a], error);
    std::unique_ptr<qm::testhost::Instance> instance;
    if (module) instance = qm::testhost::Instance::Create(*module, {kRate, 512, true}, error);
    if (!instance) {
      std::printf("%-28s failed: %s\n", argv[a], error.c_str());
      ++failures;
      continue;
    }
    std::vector<double> outLeft, outRight;
    instance->ProcessSignal(left, right, outLeft, outRight, 512);
    std::vector<double> in = left, out = outLeft;
    in.insert(in.end(), right.begin(), right.end());
    out.insert(out.end(), outRight.begin(), outRight.end());
    std::printf("%-28s in %7.2f dB   out %7.2f dB\n", module->ClassInfo().name, qm::testhost::LevelDb(in),
                qm::testhost::LevelDb(out));
    instance.reset();
  }
  return failures ? 1 : 0;
}
