#pragma once
// The fields of the x87 80-bit format, read and written as integers: the exact scalings
// and classifications of the exact functions are bit operations, never library calls.

#include <cstdint>
#include <cstring>

struct Float80Fields {
  std::uint64_t significand;  // with the explicit integer bit (bit 63)
  unsigned exponent;          // biased by 16383; 0 for zeros and subnormals, 32767 for inf/NaN
  bool negative;
};

inline constexpr int Float80Bias = 16383;
inline constexpr unsigned Float80MaxExponent = 32767;

inline Float80Fields FieldsOf(long double x) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof x);
  Float80Fields f;
  std::memcpy(&f.significand, bytes, 8);
  std::uint16_t top;
  std::memcpy(&top, bytes + 8, 2);
  f.exponent = top & 0x7fffu;
  f.negative = (top & 0x8000u) != 0;
  return f;
}

inline long double FromFields(std::uint64_t significand, unsigned exponent, bool negative) {
  long double x = 0;
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &significand, 8);
  const std::uint16_t top = static_cast<std::uint16_t>(exponent | (negative ? 0x8000u : 0u));
  std::memcpy(bytes + 8, &top, 2);
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

// 2^n for -16382 <= n <= 16383 (normal range).
inline long double PowerOfTwo(int n) {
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

// The nearest integer to x (ties to even) in the current rounding mode, |x| < 2^62.
// Also gives it as an integer: the sum's low significand bits hold it.
inline long double RoundToInteger(long double x, std::int64_t& n) {
  constexpr long double Shifter = 0x1.8p63L;  // adding it leaves units in the last place
  long double shifted = x + Shifter;
  asm("" : "+t"(shifted));  // keep the sum: the compiler would fold (x + S) - S into x
  n = static_cast<std::int64_t>(FieldsOf(shifted).significand - (std::uint64_t{3} << 62));
  return shifted - Shifter;
}
