/*
 * Makes the equaliser's digital coefficients from analog prototypes of up to third order.
 * GainSection::Design carries a step's four polynomials to z and keeps them unnormalised; Blend
 * mixes them for the present gain and switch, then normalises. Design leaves the blended result
 * untouched, so a new step or rate shows only after the next Blend. DesignHighPass has no gain to
 * follow and finishes in one call.
 */
#include "devices/sarrow/dsp/equaliser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/dsp/fast_math.h"

namespace qm::sarrow {

// Row order is the selector's: SelectorRow turns step 3 into row 2, 1600 Hz. The gains must change
// with the polynomials: at s = j the 360 Hz boost ratio is 6.155 / 0.7835 = 7.856, which is its
// 17.904 dB.
const std::array<SectionPrototype, 6> kMidSteps = {{
    {360.0,
     {0.9909575967644403, 6.154208963202661, 1.0982468161641512, 0.0},
     {0.9904270150687446, 0.7834426731815193, 1.0, 0.0},
     {0.16482656908765486, 0.12480692872336546, 0.1611247094198106, 0.0},
     {0.1664976816425883, 1.0, 0.17742406239195233, 0.0},
     17.90432173209588, 18.07573928516273},
    {700.0,
     {1.0127281739898892, 5.392201051721978, 1.0749172357793015, 0.0},
     {1.0, 0.6882251981012634, 0.9591233468311863, 0.0},
     {0.1874636791783923, 0.12243892633258989, 0.18010242388596465, 0.0},
     {0.189022490251119, 1.0, 0.20378802168111193, 0.0},
     17.881882471827268, 18.243497058567048},
    {1600.0,
     {0.9658917906399133, 5.621723439267242, 1.171817686827255, 0.0},
     {0.9484365165413199, 0.7105738268487352, 1.0, 0.0},
     {0.16523914209853754, 0.12534123923489193, 0.17923623892066956, 0.0},
     {0.16502351758975212, 1.0, 0.21432803061033948, 0.0},
     17.967489505389416, 18.043118449697555},
    {3200.0,
     {0.9441374749553741, 6.0630122838684635, 1.3166869965872101, 0.0},
     {0.9388225783139811, 0.761207064075383, 1.0, 0.0},
     {0.1517098230853518, 0.12742418088369897, 0.16498835434059694, 0.0},
     {0.15247466063615836, 1.0, 0.2251181325333324, 0.0},
     18.034644333319303, 17.90930701866543},
    {4800.0,
     {1.0110923677908297, 3.7714994211906263, 1.2302303530028553, 0.0},
     {1.0, 0.4772174735341972, 0.9316336896805921, 0.0},
     {0.2627006479424324, 0.12911471369764357, 0.24612458988636685, 0.0},
     {0.26573887115038947, 1.0, 0.33630838789516837, 0.0},
     17.982250649805913, 17.81616549676488},
    {7200.0,
     {0.9745890010956301, 2.71478502308483, 1.3160255677227455, 0.0},
     {0.9695089719787549, 0.34336463353360663, 1.0, 0.0},
     {0.35669896159416564, 0.12973121317229505, 0.36863179166432614, 0.0},
     {0.35885779533533074, 1.0, 0.5054284050002358, 0.0},
     18.0131526886787, 17.813767519340853},
}};

// At s = 0 the 220 Hz row boosts by 3.639 / 0.446 = 8.15, about 18.2 dB, while the 35 Hz row gives
// only 0.341 / 0.324 = 1.05, so its boost falls away again towards zero frequency.
const std::array<SectionPrototype, 4> kLowSteps = {{
    {35.0,
     {0.3414440622259097, 6.930458643632582, 3.2162050302238736, 0.3775137484105168},
     {0.32425504302316727, 0.7688936260724039, 1.0, 0.41123800385024567},
     {0.04376872865616942, 0.1030284040640608, 0.13323663557334245, 0.054359534266954494},
     {0.0644068648554064, 1.0, 0.43977706887244017, 0.04905849448607441},
     21.101364485113244, 21.69021703659531},
    {60.0,
     {2.1943140714115126, 7.294474349246452, 3.3917830967465394, 0.42740990647325555},
     {0.30765466945243847, 0.8851314980575984, 1.0, 0.47791588737191554},
     {0.03836133202743604, 0.11204772066018569, 0.12759009900737026, 0.059975907313799676},
     {0.28487350303988995, 1.0, 0.44357286359984593, 0.05284724925550879},
     20.187262059327765, 20.828657821326175},
    {110.0,
     {4.678638690466921, 5.623476748105483, 1.0950763127833214, 0.08342681034940207},
     {0.5728057560132916, 0.973169973551858, 1.0, 0.08299278831548117},
     {0.0960528395497821, 0.16316961286405327, 0.16736895957787706, 0.014107455922245299},
     {0.8466221709785069, 1.0, 0.1852465587349088, 0.014022461659403653},
     19.16150637210294, 19.803144014856816},
    {220.0,
     {3.638704822720138, 3.6587997396308163, 0.9168151861126748, 0.06903246569307235},
     {0.44628723644963053, 1.0, 0.8031964294534703, 0.06892000589046864},
     {0.11362187821236891, 0.2518268452682784, 0.20033702203553913, 0.015613535340726044},
     {1.0, 0.9698062654450984, 0.22734711635049204, 0.015518469852568656},
     18.1931968170271, 18.857821051075028},
}};

// A shelf: the boost ratio is about 1 at s = 0 and tends to 8.74 / 1, about 18.8 dB, for large s.
const SectionPrototype kHighShelf = {
    12000.0,
    {0.002422217442569262, 0.11795915891128313, 2.0798134692300145, 8.742589927968124},
    {0.002419273697731835, 0.12000993613909483, 0.9565100401128472, 1.0},
    {0.0003034912758629816, 0.017085595348158476, 0.10802087200687463, 0.07859444978074837},
    {0.00030732796717166023, 0.016658165297140034, 0.2922074308417938, 1.0},
    17.92606052280819, 20.324122954370072};

const std::array<HighPassPrototype, 4> kHighPassSteps = {{
    {50.0, 0.3173350649428968, 0.7011614578449903, 0.5266684908016616},
    {80.0, 0.4195281166013018, 0.665137940540427, 0.4558752155134334},
    {160.0, 0.5737618755144577, 0.7067380412295666, 0.4162821364349528},
    {300.0, 0.6637743426198486, 0.7880112513509563, 0.41705305218205485},
}};

namespace {

// The bilinear transform of P(s) with K = 1 / tan(pi f / fs): coefficients of z^0 .. z^-3.
std::array<double, 4> Bilinear(const Polynomial& c, double k) {
  // s becomes K (1 - z^-1) / (1 + z^-1), and a factor (1 + z^-1)^3 clears the fractions. It
  // cancels only if numerator and denominator both use the same k. The constant term spreads as 1,
  // 3, 3, 1 and the cubic one as 1, -3, 3, -1.
  const double k2 = k * k, k3 = k2 * k;
  return {c[0] + c[1] * k + c[2] * k2 + c[3] * k3, 3.0 * c[0] + c[1] * k - c[2] * k2 - 3.0 * c[3] * k3,
          3.0 * c[0] - c[1] * k - c[2] * k2 + 3.0 * c[3] * k3, c[0] - c[1] * k + c[2] * k2 - c[3] * k3};
}

// Divides through by denominator[0], which must not be zero, so that a[0] is exactly 1.
Cubic Normalise(const std::array<double, 4>& numerator, const std::array<double, 4>& denominator) {
  Cubic c;
  for (int k = 0; k < 4; ++k) c.b[k] = numerator[k] / denominator[0];
  c.a = {1.0, denominator[1] / denominator[0], denominator[2] / denominator[0], denominator[3] / denominator[0]};
  return c;
}

double DbToGainExact(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace

void GainSection::Design(const SectionPrototype& prototype, double rate2x) {
  // At half the rate the tangent blows up and beyond it k turns negative, so the frequency stops
  // at 0.45 of the rate. At 96000 Hz the 12000 Hz shelf is unaffected and k = 1 / tan(pi / 8) =
  // 2.414.
  const double frequency = std::min(0.45 * rate2x, prototype.frequencyHz);
  const double k = 1.0 / std::tan(std::numbers::pi * frequency / rate2x);
  mBase = {Bilinear(prototype.boostNumerator, k), Bilinear(prototype.boostDenominator, k),
           Bilinear(prototype.cutNumerator, k), Bilinear(prototype.cutDenominator, k)};
  mFullBoostDb = prototype.fullBoostDb;
  mFullCutDb = prototype.fullCutDb;
  // Blend divides by these spans, so a prototype's full boost and full cut must not be 0 dB.
  mBoostSpan = DbToGainExact(mFullBoostDb) - 1.0;
  mCutSpan = DbToGainExact(mFullCutDb) - 1.0;
}

// Needs an earlier Design, since the base set starts as zeros. With `on` at 0 numerator and
// denominator are equal and the section is flat.
void GainSection::Blend(double gain, double on) {
  std::array<double, 4> numerator, denominator;
  if (gain >= 0.0) {
    // Boost: the numerator moves from the flat response towards the full-boost one.
    const double alpha = on * (dsp::DbToGain(gain * mFullBoostDb) - 1.0) / mBoostSpan;
    // The response is 1 + alpha (H - 1), with H the full boost. For an 18 dB section at gain 0.5,
    // 9 dB is 2.818 and alpha = 1.818 / 6.943 = 0.262, so where H peaks at 7.943 the result is
    // 2.818 again.
    for (int k = 0; k < 4; ++k) numerator[k] = mBase.boostDenominator[k] + alpha * (mBase.boostNumerator[k] - mBase.boostDenominator[k]);
    denominator = mBase.boostDenominator;
  } else {
    // Cut: the denominator moves from the flat response towards the full-cut one.
    const double alpha = on * (dsp::DbToGain(-gain * mFullCutDb) - 1.0) / mCutSpan;
    numerator = mBase.cutNumerator;
    // The same mix in the denominator makes the reciprocal of a boost, so the knob reads in dB on
    // this side too.
    for (int k = 0; k < 4; ++k) denominator[k] = mBase.cutNumerator[k] + alpha * (mBase.cutDenominator[k] - mBase.cutNumerator[k]);
  }
  mBlended = Normalise(numerator, denominator);
  // Both accessors must give the same filter, so the lane copy is renewed with each blend.
  for (int k = 0; k < 4; ++k) mBlendedLanes.b[k] = mBlended.b[k], mBlendedLanes.a[k] = mBlended.a[k];
}

Cubic DesignHighPass(const HighPassPrototype& p, double rate2x) {
  const double k = 1.0 / std::tan(std::numbers::pi * p.frequencyHz / rate2x);
  const double k2 = k * k, k3 = k2 * k;
  const double d0 = p.e1 + p.e2 * k + k2 + p.e3 * k3;
  Cubic c;
  // The numerator is e3 K^3 (1 - z^-1)^3. Its terms 1, -3, 3, -1 sum to zero, which blocks DC, and
  // the gain at half the rate is 1. The frequency is not limited here and must stay below half the
  // rate.
  const double b0 = p.e3 * k3 / d0;
  c.b = {b0, -3.0 * b0, 3.0 * b0, -b0};
  c.a = {1.0, (3.0 * p.e1 + p.e2 * k - k2 - 3.0 * p.e3 * k3) / d0, (3.0 * p.e1 - p.e2 * k - k2 + 3.0 * p.e3 * k3) / d0,
         (p.e1 - p.e2 * k + k2 - p.e3 * k3) / d0};
  return c;
}

}  // namespace qm::sarrow
