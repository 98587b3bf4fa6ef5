#pragma once
// A plain, channel-by-channel model of the compressor with the standard library's maths, every
// cache checked on every sample. The tests hold the optimised core to it.

#include <cstdint>

#include "devices/doriel/dsp/controls.h"
#include "devices/doriel/dsp/params.h"

namespace qm::doriel::testing {

class ReferenceCore {
 public:
  Params params;
  void Init();
  void Reset();
  void Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate);

 private:
  void Frame(double xL, double xR, double* out);

  std::uint32_t noiseSeed = 1;
  double thrSmooth = 10, makeupSmooth = 0, mixSmooth = 1, compInSmooth = 1, bypassSmooth = 0, tiltSmooth = 0;
  double linkSmooth = 0.983;
  double loud[2][4][2] = {}, med[2][4][2] = {};  // [channel][section][input, output memory]
  double ms[2] = {}, level[2] = {-100, -100};
  double relFast[2] = {}, relX[2] = {}, relY[2] = {}, relMeter[2] = {};
  double linkExtra[2] = {}, grPrev[2] = {};
  double shapeLp[2] = {}, shapeHp[2] = {}, shapeBp[2] = {};
  double xfmrLf[2] = {}, xfmrLp[2] = {};
  double dc[2][4] = {};  // x1, x2, y1, y2
  double msSmooth = 0, sideThrSmooth = 0, midGainSmooth = 1, sideGainSmooth = 1;
  double needle[2] = {1.4125, 1.4125}, needleVel[2] = {};
  double lastSampleRate = -1;
  double sampleRate = 0;
  double kSmooth50 = 0, kSmooth125 = 0, kFast = 0, kShapeLp = 0, kShapeHp = 0, kShapeBp = 0, kXfmrLp = 0, kXfmrLf = 0;
  double invSampleRate = 0, vuOmegaDrive = 0, vuOmegaReturn = 0;
  double dcB0 = 0, dcB1 = 0, dcA1 = 0, dcA2 = 0;
  double loudC[4][3] = {}, medC[4][3] = {};  // b0, b1, a1
  double seen[14] = {};
  ControlSet c;
  double thrEff = 0, autoMakeup = 0;
  double lastCal = -1, calGain = 0;
  double lastXfmr = -1, outClipCeil = 0, outClipKnee = 0;
  double lastMs = -1, msCos = 1, msSin = 0, msScale = 1, outScale = 1;
  double lastMidLevel = -999, lastSideLevel = -999, midGainTarget = 1, sideGainTarget = 1;
  int flushCounter = 0;
};

}  // namespace qm::doriel::testing
