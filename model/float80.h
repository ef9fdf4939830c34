#pragma once
// The 80-bit float of the scene: x87 double-extended, held as long double and stored as
// its first 10 bytes (64-bit significand with explicit integer bit, 15-bit exponent, sign).

#include <cstdint>
#include <cstring>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit format (64-bit significand)");
static_assert(std::numeric_limits<long double>::max_exponent == 16384,
              "long double must have the 15-bit exponent of the x87 80-bit format");
static_assert(sizeof(long double) >= 10, "long double must hold 10 bytes");

inline constexpr int Float80Bytes = 10;

// Byte copies, never arithmetic: every bit pattern (NaNs, denormals, unnormals) survives.
inline void StoreFloat80(const long double& value, std::uint8_t* out) {
  std::memcpy(out, &value, Float80Bytes);
}

inline void LoadFloat80(const std::uint8_t* in, long double& value) {
  std::memset(&value, 0, sizeof value);
  std::memcpy(&value, in, Float80Bytes);
}
