#pragma once
// A design that is redone only when one of its inputs changes. The inputs are compared exactly;
// `Invalidate` stores a key that no input takes, so the next request redoes the design.

#include <utility>

namespace qm::dsp {

template <typename Key, typename Value>
class CachedDesign {
 public:
  // Returns the cached value, first running `design(key)` when the key differs from the last one.
  template <typename Design>
  const Value& Get(const Key& key, Design&& design) {
    if (!(key == mKey)) {
      mValue = std::forward<Design>(design)(key);
      mKey = key;
    }
    return mValue;
  }
  void Invalidate(const Key& impossible) { mKey = impossible; }
  const Value& value() const { return mValue; }

 private:
  Key mKey{};
  Value mValue{};
};

}  // namespace qm::dsp
