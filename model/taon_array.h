#pragma once
// Per-taon arrays: exactly 60 slots, addressed by taon number 1..60.

#include <array>
#include <cassert>

inline constexpr int TaonSlots = 60;

template <typename T>
class TaonArray {
 public:
  T& operator[](int k) {
    assert(k >= 1 && k <= TaonSlots);
    return items_[k - 1];
  }
  const T& operator[](int k) const {
    assert(k >= 1 && k <= TaonSlots);
    return items_[k - 1];
  }
  void Fill(const T& value) { items_.fill(value); }
  bool operator==(const TaonArray&) const = default;

 private:
  std::array<T, TaonSlots> items_{};
};

using Coordinates = TaonArray<long double>;  // one 80-bit value per slot
