#pragma once
// A two-channel VCA compressor: soft-clipping input stage, a side chain with DC blocker and
// optional high-pass, a mean-square detector whose attack and release are rates in dB/s, a fitted
// threshold curve and piecewise compression curve with a soft knee, a separately timed rise of the
// gain reduction, a VCA whose distortion grows with the reduction, noise, mix, output stage,
// bypass, monitor matrix, two mechanical needles and the lamps.

#include <cstdint>

#include "devices/pellan/dsp/params.h"
#include "framework/dsp/stereo.h"

namespace qm::pellan {

class Core {
 public:
  static constexpr int kNumOutputs = 9;
  static constexpr int kSleepStateLength = 90;

  Params params;

  void Init();
  void Reset();
  void Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate);
  void CopyState(double* destination) const;

 private:
  // What each channel keeps; index 0 is channel 1 (left or mid), 1 channel 2.
  struct Channel {
    double thrSm, slopeSm, outGainSm, inGainSm, mixSm;
    double scDcX1, scDcY1, scHpX1, scHpX2, scHpY1, scHpY2;
    double env, outMs, outDcX1, outDcY1, led, gr, needlePos, needleVel;
    double thrTgt, slopeTgt, outGainTgt, inGainTgt;
    double lastThr, lastRat, lastOg, lastIg;
  };
  // Values made from the sample rate and the calibration parameters.
  struct Coefficients {
    double lastSampleRate, smoothCoef, clipHoldLen, scDcPole, outDcPole, ledCoef;
    double hpB0, hpB1, hpA1, hpA2;
    double lastRelRate, relCoef, lastAttRate, attCoef, lastGrAttPlus1, grAttCoef;
    double lastRefDbfs, lastClipDbu, levelOffset, refAmp, clipAmp;
  };

  // What the parameters decide for a whole call.
  struct CallSettings {
    int mode;
    bool linked, midSide;
    bool highPass[2];
    int needleSource;  // 0 input, 1 output, 2 gain change
    double kneeWidth, noiseAmp, inverseRefAmp, period;
    double monitorTarget[4];
  };

  CallSettings SettingsForCall() const;
  void UpdateRate(double sampleRate);
  void UpdateTimeConstants(double sampleRate);
  void UpdateLevels();
  void UpdateTargets(int mode);
  static constexpr int kChunk = 64;
  void RunFrontEnd(const double* in1, const double* in2, int n, const CallSettings& set);
  void RunLevels(int n, const CallSettings& set);
  void RunGainComputer(double* const* outputs, int offset, int n, const CallSettings& set);
  void RunBackEnd(const double* in1, const double* in2, double* const* outputs, int offset, int n,
                  const CallSettings& set);
  void RunMeters(double* const* outputs, int offset, int n, const CallSettings& set);

  // What one pass leaves for the next, frame by frame over a chunk; the two channels are the two
  // lanes of each value.
  struct Chunk {
    dsp::Stereo c[kChunk], env[kChunk], level[kChunk], inputReading[kChunk], gr[kChunk], out[kChunk];
    double inClip[kChunk], outPeak[kChunk];
  };

  Channel mCh[2]{};
  Chunk mChunk{};
  Coefficients mK{};
  double mActiveSm = 1.0, mInTrimSm = 1.0, mOutTrimSm = 1.0;
  double mInTrimTgt = 1.0, mOutTrimTgt = 1.0, mLastInTrim = 0.0, mLastOutTrim = 0.0;
  double mMon[4] = {1.0, 0.0, 0.0, 1.0};  // weights 00, 01, 10, 11
  double mInClipHold = 0.0, mOutClipHold = 0.0;
  double mLastCmode = 9.0, mLastRefForTargets = 0.0;
  std::uint32_t mNoiseSeed = 1;
};

}  // namespace qm::pellan
