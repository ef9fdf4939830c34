#pragma once
// Bit-for-bit equality of 80-bit floats: the 10 bytes the scene file holds, so that a NaN
// equals itself and 0 differs from -0.

#include <cstring>

#include "model/float80.h"

inline bool SameFloat80Bits(long double a, long double b) {
  return std::memcmp(&a, &b, Float80Bytes) == 0;
}
