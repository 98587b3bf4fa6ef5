/*
 * Runs stereo audio frame by frame through a gain stage, a soft clipper, three gain sections, a
 * high-pass and an output clipper. Frame glides the controls, refreshes the coefficients that
 * changed, draws the noise numbers and only then calls ChannelFrame for left and right. There two
 * allpass chains turn one input into two sub-samples at twice the rate, SubSample handles these in
 * time order, and two more chains fold them into one output. Coefficients, glides and the noise
 * seed are shared by both channels, while filter memory belongs to each Channel.
 */
#pragma once
// A plain, frame-by-frame model of the preamplifier and equaliser kept for the tests: every step
// of the frame written out in order with the standard library's maths, one channel after the
// other, every cached value guarded by its own marker. The core must stay within rounding of it.
// Two mends are kept as the core has them: pad and gain glide as one product (gliding each on its
// own bursts by up to 38 dB between two steps of unity overall gain), and the inputs of the two
// cubic curves are limited inside the points where the curves fold back (past them a loud peak
// would come out of the clipper with the wrong sign).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "devices/sarrow/dsp/params.h"

namespace qm::sarrow::test {

class PlainCore {
 public:
  Params params;

  void Init() {
    params = Params{};
    Reset();
  }

  void Reset() {
    // The assignment below puts every member back to its initial value, so the params are carried
    // across it. The change markers go back too, which makes the next frame work out its
    // coefficients again.
    const Params kept = params;
    *this = PlainCore();
    params = kept;
  }

  // Both inputs are passed by value before Frame writes an output, so the output buffers may be
  // the input buffers. The rate is a divisor and has to be above zero.
  void Perform(const double* const* in, double* const* out, int frames, double rate) {
    for (int i = 0; i < frames; ++i) Frame(in[0][i], in[1][i], out[0][i], out[1][i], rate);
  }

 private:
  // A gain section's prototype polynomials for one step: Bnum, Bden, Cnum, Cden, each c0..c3.
  struct Prototype {
    double poly[4][4];
    double boostDb, cutDb;
  };
  // Two layers of cached work: base depends on step and rate, while b and a also follow the gain
  // and on values.
  struct Section {
    double base[4][4] = {};  // digital forms of the four polynomials
    double boostDb = 0, cutDb = 0;
    double b[4] = {}, a[4] = {};  // normalised; a[0] unused
    double lastStep = -1, lastRate = 0, lastGain = 1e9, lastOn = 1e9;
  };
  struct Tdf3 {
    double s1 = 0, s2 = 0, s3 = 0;
    // Transposed direct form II with a[0] taken as 1. Each state takes the old value of the next
    // one, so s1, s2 and s3 have to be updated in this order.
    double Run(double x, const double* b, const double* a) {
      const double y = b[0] * x + s1;
      s1 = b[1] * x - a[1] * y + s2;
      s2 = b[2] * x - a[2] * y + s3;
      s3 = b[3] * x - a[3] * y;
      return y;
    }
  };
  struct Allpass {
    double x1 = 0, y1 = 0;
  };
  // What one channel remembers between samples. Here low, mid and high are filter states; the
  // members of the same names in PlainCore hold the coefficients both channels use.
  struct Channel {
    Allpass upA[4], upB[4], downA[4], downB[4];
    double lpI = 0, lpO = 0;
    Tdf3 low, mid, high, hp;
    double dc1x = 0, dc1y = 0, dc2x = 0, dc2y = 0;
  };

  static constexpr double kA[4] = {0.05366235613126508, 0.3725592345558832, 0.6932915447533193, 0.8941437165843532};
  static constexpr double kB[4] = {0.1935880010975501, 0.5469696372284895, 0.8069088257330219, 0.9659202226650997};

  // Entry r goes with row r of the table below and with switch step r + 1: step 3 picks row 2,
  // 1600 Hz.
  static constexpr double kMidHz[6] = {360, 700, 1600, 3200, 4800, 7200};
  // With c3 at zero these are second-order curves; Bilinear still gives four coefficients, as
  // numerator and denominator then share a factor 1 + z^-1.
  static constexpr Prototype kMid[6] = {
      {{{0.9909575967644403, 6.154208963202661, 1.0982468161641512, 0},
        {0.9904270150687446, 0.7834426731815193, 1, 0},
        {0.16482656908765486, 0.12480692872336546, 0.1611247094198106, 0},
        {0.1664976816425883, 1, 0.17742406239195233, 0}},
       17.90432173209588, 18.07573928516273},
      {{{1.0127281739898892, 5.392201051721978, 1.0749172357793015, 0},
        {1, 0.6882251981012634, 0.9591233468311863, 0},
        {0.1874636791783923, 0.12243892633258989, 0.18010242388596465, 0},
        {0.189022490251119, 1, 0.20378802168111193, 0}},
       17.881882471827268, 18.243497058567048},
      {{{0.9658917906399133, 5.621723439267242, 1.171817686827255, 0},
        {0.9484365165413199, 0.7105738268487352, 1, 0},
        {0.16523914209853754, 0.12534123923489193, 0.17923623892066956, 0},
        {0.16502351758975212, 1, 0.21432803061033948, 0}},
       17.967489505389416, 18.043118449697555},
      {{{0.9441374749553741, 6.0630122838684635, 1.3166869965872101, 0},
        {0.9388225783139811, 0.761207064075383, 1, 0},
        {0.1517098230853518, 0.12742418088369897, 0.16498835434059694, 0},
        {0.15247466063615836, 1, 0.2251181325333324, 0}},
       18.034644333319303, 17.90930701866543},
      {{{1.0110923677908297, 3.7714994211906263, 1.2302303530028553, 0},
        {1, 0.4772174735341972, 0.9316336896805921, 0},
        {0.2627006479424324, 0.12911471369764357, 0.24612458988636685, 0},
        {0.26573887115038947, 1, 0.33630838789516837, 0}},
       17.982250649805913, 17.81616549676488},
      {{{0.9745890010956301, 2.71478502308483, 1.3160255677227455, 0},
        {0.9695089719787549, 0.34336463353360663, 1, 0},
        {0.35669896159416564, 0.12973121317229505, 0.36863179166432614, 0},
        {0.35885779533533074, 1, 0.5054284050002358, 0}},
       18.0131526886787, 17.813767519340853},
  };

  static constexpr double kLowHz[4] = {35, 60, 110, 220};
  static constexpr Prototype kLow[4] = {
      {{{0.3414440622259097, 6.930458643632582, 3.2162050302238736, 0.3775137484105168},
        {0.32425504302316727, 0.7688936260724039, 1, 0.41123800385024567},
        {0.04376872865616942, 0.1030284040640608, 0.13323663557334245, 0.054359534266954494},
        {0.0644068648554064, 1, 0.43977706887244017, 0.04905849448607441}},
       21.101364485113244, 21.69021703659531},
      {{{2.1943140714115126, 7.294474349246452, 3.3917830967465394, 0.42740990647325555},
        {0.30765466945243847, 0.8851314980575984, 1, 0.47791588737191554},
        {0.03836133202743604, 0.11204772066018569, 0.12759009900737026, 0.059975907313799676},
        {0.28487350303988995, 1, 0.44357286359984593, 0.05284724925550879}},
       20.187262059327765, 20.828657821326175},
      {{{4.678638690466921, 5.623476748105483, 1.0950763127833214, 0.08342681034940207},
        {0.5728057560132916, 0.973169973551858, 1, 0.08299278831548117},
        {0.0960528395497821, 0.16316961286405327, 0.16736895957787706, 0.014107455922245299},
        {0.8466221709785069, 1, 0.1852465587349088, 0.014022461659403653}},
       19.16150637210294, 19.803144014856816},
      {{{3.638704822720138, 3.6587997396308163, 0.9168151861126748, 0.06903246569307235},
        {0.44628723644963053, 1, 0.8031964294534703, 0.06892000589046864},
        {0.11362187821236891, 0.2518268452682784, 0.20033702203553913, 0.015613535340726044},
        {1, 0.9698062654450984, 0.22734711635049204, 0.015518469852568656}},
       18.1931968170271, 18.857821051075028},
  };

  static constexpr Prototype kHigh = {
      {{0.002422217442569262, 0.11795915891128313, 2.0798134692300145, 8.742589927968124},
       {0.002419273697731835, 0.12000993613909483, 0.9565100401128472, 1},
       {0.0003034912758629816, 0.017085595348158476, 0.10802087200687463, 0.07859444978074837},
       {0.00030732796717166023, 0.016658165297140034, 0.2922074308417938, 1}},
      17.92606052280819, 20.324122954370072};

  static constexpr double kHpHz[4] = {50, 80, 160, 300};
  static constexpr double kHpE[4][3] = {{0.3173350649428968, 0.7011614578449903, 0.5266684908016616},
                                        {0.4195281166013018, 0.665137940540427, 0.4558752155134334},
                                        {0.5737618755144577, 0.7067380412295666, 0.4162821364349528},
                                        {0.6637743426198486, 0.7880112513509563, 0.41705305218205485}};

  static double Round(double x) { return std::floor(x + 0.5); }
  static double Flag(bool b) { return b ? 1.0 : 0.0; }
  static void Toward(double& v, double target, double k) { v = v + k * (target - v); }
  // SubSample tests for exactly 0.0, which a glide alone would take very long to reach. From 1,
  // this limit comes after about 69 time constants.
  static void ZeroTiny(double& v) {
    if (std::fabs(v) < 1e-30) v = 0.0;
  }

  // Analog polynomial to its four digital coefficients for z^0..z^-3.
  static void Bilinear(const double* c, double K, double* d) {
    // Puts s = K (1 - z^-1) / (1 + z^-1) into the polynomial and multiplies by (1 + z^-1)^3, which
    // cancels between numerator and denominator. A constant c0 = 1 alone gives 1, 3, 3, 1.
    const double K2 = K * K, K3 = K2 * K;
    d[0] = c[0] + c[1] * K + c[2] * K2 + c[3] * K3;
    d[1] = 3 * c[0] + c[1] * K - c[2] * K2 - 3 * c[3] * K3;
    d[2] = 3 * c[0] - c[1] * K - c[2] * K2 + 3 * c[3] * K3;
    d[3] = c[0] - c[1] * K + c[2] * K2 - c[3] * K3;
  }

  static void MakeBase(Section& s, const Prototype& p, double hz, double fs2) {
    // The limit keeps the angle below pi / 2, where the tangent blows up: 12000 Hz is lowered only
    // when fs2 is under about 26667. K then maps s = j exactly onto f.
    const double f = std::min(0.45 * fs2, hz);
    const double K = 1.0 / std::tan(3.141592653589793 * f / fs2);
    for (int q = 0; q < 4; ++q) Bilinear(p.poly[q], K, s.base[q]);
    s.boostDb = p.boostDb;
    s.cutDb = p.cutDb;
  }

  static void Blend(Section& s, double g, double on) {
    double N[4], D[4];
    if (g >= 0) {
      // The mix is made in linear gain so that g stays proportional to the boost in dB at the
      // peak. With g = 0.5, on = 1 and 18 dB, alpha is 1.818 / 6.943 = 0.262, and the peak becomes
      // 1 + 0.262 * 6.943 = 2.818, or 9 dB.
      const double alpha = on * (std::pow(10.0, g * s.boostDb / 20.0) - 1.0) / (std::pow(10.0, s.boostDb / 20.0) - 1.0);
      for (int k = 0; k < 4; ++k) N[k] = s.base[1][k] + alpha * (s.base[0][k] - s.base[1][k]), D[k] = s.base[1][k];
    } else {
      const double alpha =
          on * (std::pow(10.0, std::fabs(g) * s.cutDb / 20.0) - 1.0) / (std::pow(10.0, s.cutDb / 20.0) - 1.0);
      // Cut mixes in the denominator instead. At g = 0 both branches have equal numerator and
      // denominator, which is a flat response.
      for (int k = 0; k < 4; ++k) N[k] = s.base[2][k], D[k] = s.base[2][k] + alpha * (s.base[3][k] - s.base[2][k]);
    }
    for (int k = 0; k < 4; ++k) s.b[k] = N[k] / D[0];
    for (int k = 1; k < 4; ++k) s.a[k] = D[k] / D[0];
  }

  // A stepped gain section: base coefficients when the step or rate changes, the blend after
  // them or when the gain or the on value moves.
  static void UpdateStepped(Section& s, const Prototype* table, const double* hz, int rows, double step, double fs2,
                            double g, double on) {
    bool rebuilt = false;
    if (step != s.lastStep || fs2 != s.lastRate) {
      // Step 0 and steps outside the table use row 0; what silences the section at step 0 is the
      // on value gliding to 0.
      const int row = (step >= 1 && step <= rows) ? static_cast<int>(step) - 1 : 0;
      MakeBase(s, table[row], hz[row], fs2);
      s.lastStep = step;
      s.lastRate = fs2;
      rebuilt = true;
    }
    if (rebuilt || g != s.lastGain || on != s.lastOn) {
      Blend(s, g, on);
      s.lastGain = g;
      s.lastOn = on;
    }
  }

  void UpdateSections(double fs2) {
    UpdateStepped(mid, kMid, kMidHz, 6, Round(params.p_midf), fs2, midSm, midOnSm);
    UpdateStepped(low, kLow, kLowHz, 4, Round(params.p_lff), fs2, lfSm, lfOnSm);
    // The high section has one frequency: its base is remade per rate, its blend when its gain moves.
    bool rebuilt = false;
    if (fs2 != high.lastRate) {
      MakeBase(high, kHigh, 12000.0, fs2);
      high.lastRate = fs2;
      rebuilt = true;
    }
    if (rebuilt || hfSm != high.lastGain) {
      Blend(high, hfSm, 1.0);
      high.lastGain = hfSm;
    }
    const double hpStep = Round(params.p_hpf);
    if (hpStep != lastHpStep || fs2 != lastHpRate) {
      const int row = (hpStep >= 1 && hpStep <= 4) ? static_cast<int>(hpStep) - 1 : 0;
      const double e1 = kHpE[row][0], e2 = kHpE[row][1], e3 = kHpE[row][2];
      const double K = 1.0 / std::tan(3.141592653589793 * kHpHz[row] / fs2);
      const double K2 = K * K, K3 = K2 * K;
      // This is Bilinear's sum for e1, e2, 1, e3 written out. The numerator e3 s^3 leaves only (1
      // - z^-1)^3, hence the factors 1, -3, 3, -1.
      const double D0 = e1 + e2 * K + K2 + e3 * K3;
      hpB[0] = e3 * K3 / D0;
      hpB[1] = -3 * hpB[0];
      hpB[2] = 3 * hpB[0];
      hpB[3] = -hpB[0];
      hpA[1] = (3 * e1 + e2 * K - K2 - 3 * e3 * K3) / D0;
      hpA[2] = (3 * e1 - e2 * K - K2 + 3 * e3 * K3) / D0;
      hpA[3] = (e1 - e2 * K + K2 - e3 * K3) / D0;
      lastHpStep = hpStep;
      lastHpRate = fs2;
    }
  }

  void GainStep() {
    const double step = Round(params.p_gain);
    if (step == lastGainStep) return;
    lastGainStep = step;
    if (step >= 0 && step <= 6) {
      const double n = step;
      // Falls from +20 dB at step 0 in 5 dB notches, so step 4 gives 1.
      gainTgt = std::pow(10.0, (20 - 5 * n) / 20);
      padTgt = 1;
      driveTgt = std::pow(10.0, 0.0135 * std::max(20 - 5 * n, 0.0));
      noiseTgt = 3.5481338923357534e-05;
      rangeTgt = 0;
    } else if (step >= 8 && step <= 14) {
      const double m = step - 8;
      // Rises from 20 dB at step 8 to 50 dB at step 14, where it just makes up for the pad of -50
      // dB.
      gainTgt = std::pow(10.0, 1 + 0.25 * m);
      padTgt = 0.0031622776601683794;
      driveTgt = std::pow(10.0, 0.27 + 0.0675 * m);
      noiseTgt = std::pow(10.0, 0.25 * m - 5.25);
      rangeTgt = 0;
    } else if (step >= 16 && step <= 21) {
      const double m = step - 16;
      gainTgt = std::pow(10.0, 2.75 + 0.25 * m);
      padTgt = 0.0031622776601683794;
      // The exponent runs on from step 14, with a further factor of 1.25. Step 21 reaches 1.25 *
      // 10^1.08, about 15.03, the largest drive there is.
      driveTgt = 1.25 * std::pow(10.0, 0.7425000000000002 + 0.0675 * m);
      noiseTgt = std::pow(10.0, 0.25 * m - 3.5);
      rangeTgt = 1;
    } else {
      gainTgt = 0;  // off: the rest stays as the step before left it
    }
  }

  static std::uint32_t Lcg(std::uint32_t r) { return r * 1664525u + 1013904223u; }

  static double HalfbandSection(Allpass& s, double a, double x) {
    // A first-order allpass, (a + z^-1) / (1 + a z^-1), run once per frame: it changes phase only.
    const double y = s.x1 + a * (x - s.y1);
    s.x1 = x;
    s.y1 = y;
    return y;
  }
  static double Chain(Allpass* s, const double* a, double x) {
    for (int k = 0; k < 4; ++k) x = HalfbandSection(s[k], a[k], x);
    return x;
  }

  // The stages at twice the rate for one sub-sample.
  double SubSample(Channel& c, double s, double t, double u, double gain) {
    c.lpI = c.lpI + lpIn * (s - c.lpI);
    const double a = 0.1 * c.lpI;
    double y = (s - 0.06 * a * a * a / (1 + 0.05 * a * a)) * gain;
    // A gain of zero also wipes out the tiny t inside s, so it is added again to keep later stages
    // from running on exact zeros.
    if (gain == 0.0) y += t;
    // The cubic turns back where its slope reaches zero. At the largest drive, 15.03, that happens
    // at y of about -72.007, so 72 lies just inside it.
    y = std::clamp(y, -72.0, 72.0);
    const double h = 0.1 * y;
    double z = y + 10 * ((0.0002 + 0.0001 * rangeSm) * driveSm * h * h - 0.0004 * driveSm * h * h * h);
    // The factor inside tanh is the reciprocal of the one before it, so the bend starts with slope
    // 1. The ceilings are 17.783 + 7.336 = 25.119 upwards and 23.714 downwards.
    if (z > 17.78279410038923)
      z = 17.78279410038923 + 7.336070214706567 * std::tanh((z - 17.78279410038923) * 0.13631276292793754);
    else if (z < -16.788040181225607)
      z = -16.788040181225607 - 6.925696875390944 * std::tanh((-z - 16.788040181225607) * 0.14438980192062645);
    // Uniform noise over -1 to 1 has an rms of 1 / sqrt(3); the constant near sqrt(3) makes
    // noiseSm the rms level.
    z = z + noiseOnSm * noiseSm * 1.732051615138131 * u;
    const double e = c.high.Run(c.mid.Run(c.low.Run(z, low.b, low.a), mid.b, mid.a), high.b, high.a);
    // The sections and the high-pass run even when switched out, so their states follow the signal
    // and a switch fades to a filter already in motion.
    const double e2 = z + eqOnSm * (e - z);
    const double p = c.hp.Run(e2, hpB, hpA);
    double w = outSm * (e2 + hpOnSm * (p - e2));
    if (outSm == 0.0) w += t;
    // This cubic's slope vanishes near w = -203 and w = 205, just outside the limit.
    w = std::clamp(w, -200.0, 200.0);
    const double k = 0.1 * w;
    double o = w + 0.003 * k * k - 0.008 * k * k * k;
    if (o > 16.788040181225607)
      o = 16.788040181225607 + 8.330824133870188 * std::tanh((o - 16.788040181225607) * 0.12003614335517579);
    else if (o < -15.848931924611133)
      o = -15.848931924611133 - 6.538279461072268 * std::tanh((-o - 15.848931924611133) * 0.15294543556203416);
    c.lpO = c.lpO + lpOut * (o - c.lpO);
    const double b = 0.1 * c.lpO;
    return o + 10 * (0.0002 * b * b - 0.01 * b * b * b / (1 + 0.05 * b * b));
  }

  double ChannelFrame(Channel& c, double x, double t, double u1, double u2, double uOut) {
    const double v = x * 7.943282347242816 * padSm + t;
    const double s1 = Chain(c.upA, kA, v);
    const double s2 = Chain(c.upB, kB, v);
    // The targets of padSm are all positive, so it stays above zero here. Dividing it out leaves
    // gainPadSm as the overall gain.
    const double gain = gainPadSm / padSm;
    const double f1 = SubSample(c, s1, t, u1, gain);
    const double f2 = SubSample(c, s2, t, u2, gain);
    // The chains are crossed on the way down: the earlier sub-sample goes through B and the later
    // one through A, which makes up for their spacing.
    const double m = 0.5 * (Chain(c.downB, kB, f1) + Chain(c.downA, kA, f2)) + noiseOnSm * 6.887183702123422e-05 * uOut;
    const double d1 = m - c.dc1x + dcPole * c.dc1y;
    c.dc1x = m;
    c.dc1y = d1;
    const double d2 = d1 - c.dc2x + dcPole * c.dc2y;
    c.dc2x = d1;
    c.dc2y = d2;
    // With phaseSm at 1 this is 0.1259 - 0.2518 = -0.1259, so the flip glides through silence at
    // 0.5.
    return d2 * (0.12589254117941673 - 0.25178508235883346 * phaseSm);
  }

  void Frame(double inL, double inR, double& outL, double& outR, double rate) {
    const double fs2 = 2.0 * rate;
    if (rate != lastSampleRate) {
      smoothSlow = 1 - std::exp(-50 / rate);
      smoothFast = 1 - std::exp(-166.66666666666666 / rate);
      // The two low-passes run once per sub-sample and so take the doubled rate; the DC blockers
      // run once per frame.
      lpIn = 1 - std::exp(-188.49555921538757 / fs2);
      lpOut = 1 - std::exp(-251.32741228718345 / fs2);
      dcPole = std::exp(-28.902652413026093 / rate);
      lastSampleRate = rate;
    }
    GainStep();

    const Params& p = params;
    Toward(padSm, padTgt, smoothFast);
    Toward(driveSm, driveTgt, smoothFast);
    Toward(noiseSm, noiseTgt, smoothFast);
    Toward(gainPadSm, gainTgt * padTgt, smoothFast);
    Toward(rangeSm, rangeTgt, smoothFast);
    Toward(midOnSm, Flag(Round(p.p_midf) > 0), smoothFast);
    Toward(lfOnSm, Flag(Round(p.p_lff) > 0), smoothFast);
    Toward(hpOnSm, Flag(Round(p.p_hpf) > 0), smoothFast);
    Toward(eqOnSm, Flag(p.p_eq > 0.5), smoothFast);
    Toward(phaseSm, Flag(p.p_phase > 0.5), smoothFast);
    Toward(noiseOnSm, Flag(p.p_noise > 0.5), smoothFast);
    Toward(hfSm, p.p_hf * 0.0625, smoothSlow);
    // Scales the knob to the -1 to 1 that Blend expects: 9 dB gives 0.5.
    Toward(midSm, p.p_midg * 0.05555555555555555, smoothSlow);
    Toward(lfSm, p.p_lfg * 0.0625, smoothSlow);
    if (p.p_out != lastOut) {
      outTgt = p.p_out > -39.9 ? std::pow(10.0, p.p_out / 20) : 0.0;
      lastOut = p.p_out;
    }
    Toward(outSm, outTgt, smoothSlow);
    // padSm, driveSm and noiseSm are left out because their targets are all above zero.
    for (double* v : {&gainPadSm, &rangeSm, &hfSm, &midSm, &lfSm, &midOnSm, &lfOnSm, &hpOnSm, &eqOnSm, &phaseSm, &outSm,
                      &noiseOnSm})
      ZeroTiny(*v);

    UpdateSections(fs2);

    double u[9], t[9];
    std::uint32_t r = noiseSeed;
    // Eight draws are made per frame whatever the switches say, so the sequence does not depend on
    // the settings. Numbers 1 to 4 serve the left, 5 to 8 the right.
    for (int k = 1; k <= 8; ++k) {
      r = Lcg(r);
      // The top 24 bits are used, as the low bits of such a generator repeat early. u covers -1 to
      // just below 1, t about 1e-15 either side of zero.
      u[k] = (r >> 8) * 0x1.0p-23 - 1;
      t[k] = (r >> 8) * 1.1920928955078126e-22 - 1e-15;
    }
    noiseSeed = r;
    outL = ChannelFrame(left, inL, t[1], u[2], u[3], u[4]);
    outR = ChannelFrame(right, inR, t[5], u[6], u[7], u[8]);
  }

  std::uint32_t noiseSeed = 1;
  double lastSampleRate = 0, smoothSlow = 0, smoothFast = 0, lpIn = 0, lpOut = 0, dcPole = 0;
  double padTgt = 1, driveTgt = 1, noiseTgt = 3.5481338923357534e-05, rangeTgt = 0, gainTgt = 1, lastGainStep = -1;
  double padSm = 1, gainPadSm = 1, driveSm = 1, noiseSm = 3.5481338923357534e-05, rangeSm = 0, hfSm = 0, midSm = 0,
         lfSm = 0, midOnSm = 0, lfOnSm = 0, hpOnSm = 0, eqOnSm = 1, phaseSm = 0, outSm = 1, noiseOnSm = 1;
  double lastOut = 1e9, outTgt = 1;
  Section mid, low, high;
  double hpB[4] = {}, hpA[4] = {}, lastHpStep = -1, lastHpRate = 0;
  Channel left, right;
};

}  // namespace qm::sarrow::test
