#pragma once
// The mid/side matrix. `scale` is the factor on both sums: 0.5 encodes so that decoding with 1
// restores the input; 1/sqrt(2) on both sides keeps the power.

namespace qm::dsp {

template <typename T = double>
struct MidSide {
  T mid;
  T side;
};

template <typename T>
inline MidSide<T> EncodeMidSide(T left, T right, double scale) {
  return {scale * (left + right), scale * (left - right)};
}

template <typename T>
inline void DecodeMidSide(T mid, T side, double scale, T& left, T& right) {
  left = scale * (mid + side);
  right = scale * (mid - side);
}

}  // namespace qm::dsp
