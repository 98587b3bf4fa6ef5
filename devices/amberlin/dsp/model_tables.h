#pragma once
// Circuit constants of the three model variants, the ratio networks behind the four buttons, the
// attack and release knob laws and the two 41-point gain knob laws.

#include <array>

namespace qm::amberlin {

enum class Model { kRevA, kLN, kAE };

// floor(value + 0.5): 1 "LN", 2 "AE", anything else "Rev A".
Model ModelFromParam(double value);

struct ModelConstants {
  double inputDrive;        // Din, factor
  double drainShare;        // gd, drain-to-gate feedback
  double outputShare;       // go, low-passed output to gate
  double ampSquare;         // a2
  double ampCube;           // a3
  double dcCorner1Hz;       // fD1
  double dcCorner2Hz;       // fD2, 0 where the model has no second blocker
  double highPassHz;        // fH
  double highPassQ;         // QH
  double shelfDb;           // Sh
  double c2Rate;            // r2, 1/s
  double c3Charge;          // kc
  double c3Leak;            // r3, 1/s
  double refConductance;    // gT
  double networkTop;        // Rt, ohms
  double biasResistor;      // Rv, ohms
  std::array<double, 4> ra;  // per button 1..4, ohms
  std::array<double, 4> rb;
};

inline constexpr ModelConstants kModels[] = {
    // Rev A
    {1.7782794100389228, 0.0, 0.5, 0.0012, 0.0, 3.0, 0.0, 12.5, 0.6, 0.6, 1.5151515151515154,
     0.0017187500000000002, 0.3324468085106383, 0.0016380882889456404, 2.74e5, 4120.0,
     {1500.0, 3000.0, 3470.0, 3940.0}, {4.7e4, 1.15e5, 1.71e5, 2.27e5}},
    // LN
    {1.0, 0.498, 0.0, 1.8e-4, 4e-6, 1.736, 4.99, 5.906, 0.799, 0.0, 1.0330578512396693,
     0.016176470588235296, 3.128911138923655, 0.0016203536629375678, 2.83e5, 4180.0,
     {1500.0, 3000.0, 3560.0, 4030.0}, {5.6e4, 1.24e5, 1.8e5, 2.36e5}},
    // AE
    {1.0, 0.498, 0.0, 1.8e-4, 4e-6, 3.0, 0.0, 3.0, 0.6, 0.0, 1.5151515151515154,
     0.0017187500000000002, 0.3324468085106383, 0.0016203536629375678, 2.83e5, 4180.0,
     {1500.0, 3560.0, 4030.0, 4179.0}, {5.6e4, 1.8e5, 2.36e5, 2.365e5}},
};

inline const ModelConstants& ConstantsOf(Model model) { return kModels[static_cast<int>(model)]; }

// Fixed parts of every model.
inline constexpr double kCouplingRate = 1.0330578512396693;  // rc, 1/s
inline constexpr double kTransformerScale = 3.2;             // kx
inline constexpr double kNetworkLoad = 319727.89115646255;   // ohms
inline constexpr double kNetworkScale = 35.998584770612865;

// Attack time constants in seconds, one per half step of the knob from 1 to 7.
inline constexpr std::array<double, 13> kAttackLaw = {
    0.0016476190476190475, 0.0013333333333333333, 0.001095238095238095, 0.0009142857142857143,
    0.0007666666666666666, 0.0006666666666666666, 0.0005380952380952381, 0.00044761904761904766,
    0.00035714285714285714, 0.00028095238095238097, 0.0002, 0.00016, 2e-5};
inline constexpr double kAttackLawBeyond = 2e-5;

// Release positions, one per quarter step of the knob from 1 to 7.
inline constexpr std::array<double, 25> kReleaseLaw = {
    -2.328617464708776, -2.3276755915511824, -2.3295608255269027, -2.117124084869033,
    -1.580922936285985, -0.9819944494064119, -0.3806711624628054, 0.20464253372352115,
    0.7821655300511097, 1.3449363561486116,  1.892519841842872,   2.420830176667355,
    2.935592213706782,  3.435207804461408,   3.9233514868507102,  4.399712257693793,
    4.868560259532471,  5.327979382931013,   5.780101501912336,   6.225315157865318,
    6.66536058817499,   6.838337501231042,   6.838007287892939,   6.83726390819077,
    6.836297148786393};

// Gain knob laws in dB, one entry per 1/40 of travel.
inline constexpr std::array<double, 41> kInputLawDb = {
    -41.9499764448111,    -41.3101319616294,    -40.670289951360544,  -39.86468904470942,
    -38.89292567504626,   -37.919975812373075,  -36.832242515254634,  -35.744508133169674,
    -33.67820851362589,   -30.630953993941375,  -27.579976504678413,  -26.75617714728014,
    -25.93237932992715,   -25.05865341556858,   -24.13487963652738,   -23.209976394318623,
    -20.79056846276141,   -18.371157945229662,  -16.407081916177507,  -14.899449439675635,
    -13.389976970711068,  -11.842355398613712,  -10.29473402530018,   -9.220418704182997,
    -8.620565425227312,   -8.01998019129531,    -7.384136162248652,   -6.748292166244028,
    -6.054533071754925,   -5.302717990225467,   -4.549986265450045,   -2.8983917528846277,
    -1.2468003398804441,  -0.3540954232897775,  -0.22212791210662886, -0.09000029323042469,
    -0.06600502582630696, -0.042010412461252145, -0.0240084174162547, -0.012011103138291901,
    0.0};
inline constexpr std::array<double, 41> kOutputLawDb = {
    -99.99000061780453,  -96.770786045326,     -93.5515733803967,    -86.77357914200644,
    -76.4281057053982,   -66.07000018548638,   -62.35490730594453,   -58.6398138545738,
    -55.02457551916563,  -51.50943382102864,   -47.98999982762906,   -44.762789412808125,
    -41.535577151694355, -38.571976936549014,  -35.87263696741791,   -33.16999973702369,
    -30.782583852000606, -28.395166263952248,  -26.123579325327444,  -23.968105772054436,
    -21.81000101365439,  -19.830484496974453,  -17.850967331985036,  -16.069160185134322,
    -14.485546022743844, -12.899999747246952,  -11.436357673364675,  -9.97271541882754,
    -8.604931673047567,  -7.333241935350912,   -6.059999833408412,   -5.036249880309249,
    -4.012500957168037,  -3.1065770550320337,  -2.318770088384518,   -1.529999472401471,
    -0.9781339700642988, -0.426269253234409,   -0.12004447185951506, -0.06005877975046303,
    0.0};

// Gain of a knob at `position` (clamped to 0..1) on a 41-point dB law, linear in dB between points.
double KnobLawGain(const std::array<double, 41>& lawDb, double position);

}  // namespace qm::amberlin
