/*
 * Converts a parameter between its plain value, its 0..1 position and its text. Constrain is the
 * common gate: defaults, stored values, positions and parsed numbers pass through it. Only the
 * current value is atomic; the range, type and texts are plain fields, so an Init call must not
 * overlap readers on other threads.
 */
#include "platform/plugin/param.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qm {

void IParam::InitDouble(const char* name, double defaultValue, double min, double max, double step,
                        const char* label, int flags, const char* group, Shape, DisplayFunc display) {
  mType = Type::kDouble;
  mShapeExponent = 1.0;
  mName = name, mLabel = label, mGroup = group;
  mMin = min, mMax = max, mStep = step, mFlags = flags, mDisplay = display;
  mTexts.clear();
  // Constrain reads the type and the range, so both must be set before the default is computed.
  mDefault = Constrain(defaultValue);
  mValue.store(mDefault, std::memory_order_relaxed);
}

void IParam::InitEnum(const char* name, int defaultValue, std::vector<std::string> texts, const char* label,
                      int flags, const char* group) {
  mType = Type::kEnum;
  mShapeExponent = 1.0;
  mName = name, mLabel = label, mGroup = group;
  // Three texts give the range 0 to 2, and an empty list gives 0 to 0 instead of a maximum of -1.
  // The size has to be read before the texts are moved away below.
  mMin = 0.0, mMax = std::max(0.0, static_cast<double>(texts.size()) - 1.0), mStep = 1.0;
  mFlags = flags, mDisplay = nullptr;
  mTexts = std::move(texts);
  mDefault = Constrain(defaultValue);
  mValue.store(mDefault, std::memory_order_relaxed);
}

double IParam::Constrain(double value) const {
  // Rounding comes before the clamp: with three texts, 2.6 becomes 3 and is then held at 2.
  if (mType == Type::kEnum) value = std::round(value);
  return std::clamp(value, mMin, mMax);
}

void IParam::Set(double value) {
  if (!std::isfinite(value)) return;
  mValue.store(Constrain(value), std::memory_order_relaxed);
}

// Undoes the power curve. With range 0 to 100 and exponent 2, the value 25 is linear 0.25 and
// position 0.5; FromNormalized squares 0.5 and returns 25. An empty range gives 0 and avoids
// dividing by zero.
double IParam::ToNormalized(double value) const {
  if (mMax <= mMin) return 0.0;
  const double linear = std::clamp((Constrain(value) - mMin) / (mMax - mMin), 0.0, 1.0);
  return mShapeExponent == 1.0 ? linear : std::pow(linear, 1.0 / mShapeExponent);
}

double IParam::FromNormalized(double normalized) const {
  // Falling back to the current value makes SetNormalized leave the parameter as it was.
  if (!std::isfinite(normalized)) return Value();
  const double position = std::clamp(normalized, 0.0, 1.0);
  const double linear = mShapeExponent == 1.0 ? position : std::pow(position, mShapeExponent);
  return Constrain(mMin + linear * (mMax - mMin));
}

int IParam::GetDisplayPrecision() const {
  if (mType == Type::kEnum || !(mStep > 0.0)) return 0;
  // Enough decimals to show one step: 0.01 -> 2, 0.002 -> 3, 0.00105 -> 3.
  const double decimals = std::ceil(-std::log10(mStep) - 1e-9);
  // A step of 10 gives -1 before the clamp, so coarse steps show whole numbers.
  return static_cast<int>(std::clamp(decimals, 0.0, 9.0));
}

std::string IParam::GetDisplay(double value, bool withLabel) const {
  if (mType == Type::kEnum) {
    const int index = static_cast<int>(Constrain(value));
    return index >= 0 && index < NDisplayTexts() ? mTexts[index] : std::string();
  }
  std::string text;
  if (mDisplay)
    mDisplay(value, text);
  else
    text = FormatFixed(value, GetDisplayPrecision());
  if (withLabel && !mLabel.empty()) text += " " + mLabel;
  return text;
}

bool IParam::TextToValue(std::string_view text, double& value) const {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (mType == Type::kEnum) {
    // The match is exact and case-sensitive, and the first of two equal texts wins. A text that
    // matches none is tried as a number below, so "1" selects the second entry.
    for (int i = 0; i < NDisplayTexts(); ++i) {
      if (mTexts[i] == text) {
        value = i;
        return true;
      }
    }
  }
  double number = 0.0;
  // The unparsed remainder is not asked for, so "12 Hz" yields 12 whatever follows the number.
  if (!ParseNumber(text, number)) return false;
  value = Constrain(number);
  return true;
}

std::string FormatFixed(double value, int decimals) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // Fixed notation of a huge value such as 1e100 needs more than the 64 bytes, and to_chars then
  // reports an error.
  if (result.ec != std::errc()) return "0";
  std::string text(buffer, result.ptr);
  // "-0.00" reads as a sign that is not there.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

bool ParseNumber(std::string_view text, double& value, std::string_view* rest) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // std::from_chars does not accept a leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double number = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  // std::from_chars also reads "inf" and "nan", which are refused here. On failure neither output
  // is touched.
  if (result.ec != std::errc() || !std::isfinite(number)) return false;
  value = number;
  if (rest) *rest = text.substr(static_cast<size_t>(result.ptr - text.data()));
  return true;
}

}  // namespace qm
