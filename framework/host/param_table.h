#pragma once
// A device's host parameters as a table of rows, each saying what the parameter is and which DSP
// parameter it feeds:
//
//   constexpr const char* kOffOn[] = {"Off", "On"};
//   constexpr ParamSpec<Params> kParams[] = {
//       Knob(kThreshold, "Threshold", {.min = -40, .max = 0, .initial = -12, .step = 0.004}, "dB")
//           .Feeds(&Params::p_thr),
//       Switch(kPower, "Power", kOffOn, /*initial=*/1).Feeds(&Params::p_power),
//       Switch(kView, "View", kLeftRight, 0).CannotAutomate(),   // feeds nothing
//   };

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "platform/plugin/param.h"

namespace qm {

struct Range {
  double min = 0.0;
  double max = 1.0;
  double initial = 0.0;
  double step = 0.001;
};

// A continuous range that steps by a ten-thousandth of its span.
constexpr Range Span(double min, double max, double initial) {
  return {.min = min, .max = max, .initial = initial, .step = (max - min) / 10000.0};
}

template <class Params>
struct ParamSpec;

struct ParamRow {
  int index = 0;
  const char* name = "";
  IParam::Type type = IParam::Type::kDouble;
  Range range{};
  const char* label = "";
  const char* const* texts = nullptr;
  int nTexts = 0;
  int flags = IParam::kFlagsNone;
  IParam::DisplayFunc display = nullptr;
  double shapeExponent = 1.0;

  constexpr ParamRow CannotAutomate() const {
    ParamRow row = *this;
    row.flags |= IParam::kFlagCannotAutomate;
    return row;
  }
  constexpr ParamRow Display(IParam::DisplayFunc function) const {
    ParamRow row = *this;
    row.display = function;
    return row;
  }
  // A continuous parameter whose normalised position n stands for min + (max - min) n^exponent.
  constexpr ParamRow PowerCurve(double exponent) const {
    ParamRow row = *this;
    row.shapeExponent = exponent;
    return row;
  }
  // The DSP parameter that the block mapping writes from this host value, times `scale`.
  template <class Params>
  constexpr ParamSpec<Params> Feeds(double Params::*field, double scale = 1.0) const;
};

template <class Params>
struct ParamSpec : ParamRow {
  double Params::*feed = nullptr;
  double feedScale = 1.0;

  constexpr ParamSpec(const ParamRow& row) : ParamRow(row) {}  // NOLINT: rows convert implicitly
  constexpr ParamSpec(const ParamRow& row, double Params::*field, double scale)
      : ParamRow(row), feed(field), feedScale(scale) {}
};

template <class Params>
constexpr ParamSpec<Params> ParamRow::Feeds(double Params::*field, double scale) const {
  return ParamSpec<Params>(*this, field, scale);
}

// A continuous parameter: clamped to its range, never snapped to its step.
constexpr ParamRow Knob(int index, const char* name, Range range, const char* label = "") {
  ParamRow row;
  row.index = index, row.name = name, row.type = IParam::Type::kDouble, row.range = range, row.label = label;
  return row;
}

// An enumerated parameter: values 0 to N - 1, one text each.
template <std::size_t N>
constexpr ParamRow Switch(int index, const char* name, const char* const (&texts)[N], int initial,
                          const char* label = "") {
  ParamRow row;
  row.index = index, row.name = name, row.type = IParam::Type::kEnum, row.label = label;
  row.range = {0.0, static_cast<double>(N - 1), static_cast<double>(initial), 1.0};
  row.texts = texts, row.nTexts = static_cast<int>(N);
  return row;
}

// Declares the parameters of the table in row order (row i is parameter i).
void DeclareParam(IParam& param, const ParamRow& row);

// Display texts for `.Display(...)`: a frequency, "104.9 Hz" below 1 kHz and "1.25 kHz" from
// there; a whole number ("50"), halves rounded away from zero.
void FormatHz(double hz, std::string& text);
void FormatWhole(double value, std::string& text);

// A DSP parameter by name, in DSP state order: the names the patch and the dump use.
template <class Params>
struct DspParamRow {
  const char* name;
  double Params::*field;
};

// The DSP parameter rows in the order `order` lists their slots (a dump's order), from the name
// and member tables in slot order.
template <class Params, std::size_t N>
constexpr std::array<DspParamRow<Params>, N> DspRowsInOrder(const char* const (&names)[N],
                                                            double Params::* const (&members)[N],
                                                            const int (&order)[N]) {
  std::array<DspParamRow<Params>, N> rows{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto slot = static_cast<std::size_t>(order[i]);
    rows[i] = {names[slot], members[slot]};
  }
  return rows;
}

}  // namespace qm
