#pragma once
// One host parameter: its declaration, its current value (an atomic double in the parameter's own
// range, shared by the audio and UI threads) and the conversions the host needs: to and from the
// normalised 0..1 form and to and from text. Texts never depend on the process's locale.

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class IParam {
 public:
  enum class Type { kNone, kDouble, kEnum };
  enum Flags : int { kFlagsNone = 0, kFlagCannotAutomate = 1 << 0 };
  enum class Shape { kLinear };
  // Writes the display text of a value (without the label) into `text`.
  using DisplayFunc = void (*)(double value, std::string& text);

  IParam() = default;
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  // A continuous parameter: clamped to [min, max], never snapped to its step, so defaults that lie
  // off the step grid survive exactly. The step sets the number of decimals of the default text.
  void InitDouble(const char* name, double defaultValue, double min, double max, double step,
                  const char* label = "", int flags = kFlagsNone, const char* group = "",
                  Shape shape = Shape::kLinear, DisplayFunc display = nullptr);
  // An enumerated parameter: values 0 to texts.size() - 1 in steps of 1, one display text each.
  void InitEnum(const char* name, int defaultValue, std::vector<std::string> texts, const char* label = "",
                int flags = kFlagsNone, const char* group = "");

  double Value() const { return mValue.load(std::memory_order_relaxed); }
  // Stores `value` constrained to the range (and to the step for enumerated parameters). A value
  // that is not finite is ignored.
  void Set(double value);
  void SetNormalized(double normalized) { Set(FromNormalized(normalized)); }
  void SetToDefault() { Set(mDefault); }
  double Constrain(double value) const;

  double ToNormalized(double value) const;
  double FromNormalized(double normalized) const;
  double GetNormalized() const { return ToNormalized(Value()); }
  double GetDefault(bool normalized = false) const { return normalized ? ToNormalized(mDefault) : mDefault; }
  // A power-curve shape for a continuous parameter: the normalised position n stands for
  // min + (max - min) n^exponent. 1 is linear.
  void SetShapeExponent(double exponent) { mShapeExponent = exponent > 0.0 ? exponent : 1.0; }
  double GetShapeExponent() const { return mShapeExponent; }

  // The display text of `value`: the enumerated text, or the number (or the display function's
  // text) followed by a space and the label when there is one.
  std::string GetDisplay(double value, bool withLabel = true) const;
  std::string GetDisplay() const { return GetDisplay(Value()); }
  // Parses a text as the host would type it: an enumerated text, or a number with or without the
  // label. False when the text holds neither.
  bool TextToValue(std::string_view text, double& value) const;

  Type GetType() const { return mType; }
  const std::string& GetName() const { return mName; }
  const std::string& GetLabel() const { return mLabel; }
  const std::string& GetGroup() const { return mGroup; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetStep() const { return mStep; }
  int NDisplayTexts() const { return static_cast<int>(mTexts.size()); }
  const std::string& GetDisplayText(int index) const { return mTexts[index]; }
  bool GetCanAutomate() const { return !(mFlags & kFlagCannotAutomate); }
  // Host step count: n - 1 for an enumerated parameter, 0 (continuous) otherwise.
  int GetStepCount() const { return mType == Type::kEnum ? static_cast<int>(mTexts.size()) - 1 : 0; }
  int GetDisplayPrecision() const;

 private:
  std::atomic<double> mValue{0.0};
  Type mType = Type::kNone;
  std::string mName, mLabel, mGroup;
  double mMin = 0.0, mMax = 1.0, mDefault = 0.0, mStep = 0.001;
  double mShapeExponent = 1.0;
  int mFlags = kFlagsNone;
  DisplayFunc mDisplay = nullptr;
  std::vector<std::string> mTexts;
};

// Locale-independent number texts, shared by the parameter texts and the hosts' text fields.
std::string FormatFixed(double value, int decimals);
bool ParseNumber(std::string_view text, double& value, std::string_view* rest = nullptr);

}  // namespace qm
