#pragma once
// The static gain-reduction curve of a strip: reduction in dB (and its slope) for a level after
// reduction. A quadratic knee of width W rises to slope S1, the slope then grows by Rg per dB up to
// S2; the whole curve is scaled by Q. British mode adds a hard 1 dB knee of slope 19 at its own
// threshold and takes whichever curve reduces more.

namespace qm::corvin {

struct CurvePoint {
  double reductionDb;
  double slope;
};

class ReductionCurve {
 public:
  struct Shape {
    double offsetDb;       // K: where the knee starts, relative to the detector level
    double kneeWidthDb;    // W
    double kneeEndSlope;   // S1
    double slopeGrowth;    // Rg, per dB past the knee
    double finalSlope;     // S2
    double scale;          // Q
  };

  ReductionCurve() = default;
  ReductionCurve(const Shape& shape, double britishThresholdDb, bool british);

  // `levelDb` is the detector level less the gain reduction; the overshoot is measured from K.
  CurvePoint At(double levelDb) const {
    CurvePoint point = Main(levelDb - mShape.offsetDb);
    if (mBritish) {
      const CurvePoint hard = British(levelDb - mBritishThresholdDb);
      if (hard.reductionDb > point.reductionDb) point = hard;
    }
    return point;
  }

  double offsetDb() const { return mShape.offsetDb; }
  double britishThresholdDb() const { return mBritishThresholdDb; }
  const Shape& shape() const { return mShape; }
  bool british() const { return mBritish; }

 private:
  static constexpr double kBritishKneeDb = 1.0;
  static constexpr double kBritishSlope = 19.0;

  CurvePoint Main(double overshootDb) const;
  static CurvePoint British(double overshootDb);

  Shape mShape{};
  double mBritishThresholdDb = 0.0;
  bool mBritish = false;
  // Scaled by Q: the knee's slope per dB, the slope at its end, the growth per dB and S2, with the
  // curve's values at the knee's end and where the slope reaches S2.
  double mKneeSlopePerDb = 0.0;
  double mKneeEndSlope = 0.0;
  double mSlopeGrowth = 0.0;
  double mFinalSlope = 0.0;
  double mKneeValueDb = 0.0;
  double mGrowthEndValueDb = 0.0;
  double mGrowthSpanDb = 0.0;  // dB past the knee until the slope reaches S2
};

inline CurvePoint ReductionCurve::Main(double o) const {
  if (o <= 0.0) return {0.0, 0.0};
  if (o < mShape.kneeWidthDb) return {0.5 * mKneeSlopePerDb * o * o, mKneeSlopePerDb * o};
  const double d = o - mShape.kneeWidthDb;
  if (d < mGrowthSpanDb) return {mKneeValueDb + (mKneeEndSlope + 0.5 * mSlopeGrowth * d) * d, mKneeEndSlope + mSlopeGrowth * d};
  return {mGrowthEndValueDb + mFinalSlope * (d - mGrowthSpanDb), mFinalSlope};
}

inline CurvePoint ReductionCurve::British(double o) {
  if (o <= 0.0) return {0.0, 0.0};
  if (o < kBritishKneeDb) return {kBritishSlope / 2.0 * (o * o) / kBritishKneeDb, kBritishSlope * o / kBritishKneeDb};
  return {kBritishSlope * (o - kBritishKneeDb) + kBritishSlope * kBritishKneeDb / 2.0, kBritishSlope};
}

inline ReductionCurve::ReductionCurve(const Shape& shape, double britishThresholdDb, bool british)
    : mShape(shape), mBritishThresholdDb(britishThresholdDb), mBritish(british) {
  mKneeSlopePerDb = shape.kneeEndSlope / shape.kneeWidthDb * shape.scale;
  mKneeEndSlope = shape.kneeEndSlope * shape.scale;
  mSlopeGrowth = shape.slopeGrowth * shape.scale;
  mFinalSlope = shape.finalSlope * shape.scale;
  mGrowthSpanDb = (shape.finalSlope - shape.kneeEndSlope) / shape.slopeGrowth;
  const double kneeValueDb = shape.kneeWidthDb * shape.kneeEndSlope / 2.0;
  mKneeValueDb = kneeValueDb * shape.scale;
  mGrowthEndValueDb = (kneeValueDb + (shape.kneeEndSlope + shape.slopeGrowth * mGrowthSpanDb / 2.0) * mGrowthSpanDb) * shape.scale;
}

}  // namespace qm::corvin
