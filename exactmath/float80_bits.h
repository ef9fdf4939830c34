#pragma once
// The fields of the x87 80-bit format, read and written as integers: the exact scalings
// and classifications of the exact functions are bit operations, never library calls.

#include <bit>
#include <cstdint>

struct Float80Fields {
  std::uint64_t significand;  // with the explicit integer bit (bit 63)
  unsigned exponent;          // biased by 16383; 0 for zeros and subnormals, 32767 for inf/NaN
  bool negative;
};

inline constexpr int Float80Bias = 16383;
inline constexpr unsigned Float80MaxExponent = 32767;

// The bytes of a long double (bit_cast, not memcpy: the exact targets are built without
// the compiler's builtins, and a memcpy there would be a library call).
struct Float80Image {
  std::uint64_t significand;
  std::uint16_t top;  // sign and biased exponent
  std::uint16_t padding[3];
};
static_assert(sizeof(Float80Image) == sizeof(long double));

inline Float80Fields FieldsOf(long double x) {
  const Float80Image image = std::bit_cast<Float80Image>(x);
  return {image.significand, image.top & 0x7fffu, (image.top & 0x8000u) != 0};
}

// The fields of a long double in memory, read there (an argument as the caller stored it).
inline Float80Fields FieldsAt(const long double* x) {
  std::uint64_t significand;
  std::uint16_t top;
  __builtin_memcpy(&significand, x, 8);  // explicit builtins: inlined even without builtins
  __builtin_memcpy(&top, reinterpret_cast<const unsigned char*>(x) + 8, 2);
  return {significand, top & 0x7fffu, (top & 0x8000u) != 0};
}

inline long double FromFields(std::uint64_t significand, unsigned exponent, bool negative) {
  const std::uint16_t top = static_cast<std::uint16_t>(exponent | (negative ? 0x8000u : 0u));
  return std::bit_cast<long double>(Float80Image{significand, top, {0, 0, 0}});
}

// 2^n for -16382 <= n <= 16383 (normal range). Within the range of double it is built as
// a double: an 8-byte integer store read back as it was written is forwarded at once,
// where a 10-byte long double assembled from two integer stores waits for both.
inline long double PowerOfTwo(int n) {
  if (n >= -1022 && n <= 1023)
    return std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
  return FromFields(std::uint64_t{1} << 63, static_cast<unsigned>(n + Float80Bias), false);
}

// x * 1 by an x87 operation the compiler cannot drop: the value any basic operation reads
// from x. Pseudo-denormals come out as the normal number they denote; unnormals,
// pseudo-infinities and pseudo-NaNs are invalid operands (invalid raised, the default NaN
// returned); a signalling NaN raises invalid and comes out quiet.
inline long double AsOperand(long double x) {
  long double one = 1.0L;
  asm("" : "+t"(one));
  return x * one;
}

// The nearest integer to x (ties to even) in the current rounding mode, |x| < 2^62, as a
// long double and as an integer (fistp rounds in the current mode too, so both agree).
inline long double RoundToInteger(long double x, std::int64_t& n) {
  constexpr long double Shifter = 0x1.8p63L;  // adding it leaves units in the last place
  long double shifted = x + Shifter;
  asm("" : "+t"(shifted));  // keep the sum: (x + S) - S must not be folded into x
  const long double rounded = shifted - Shifter;
  asm("fistpll %0" : "=m"(n) : "t"(rounded) : "st");
  return rounded;
}
