#pragma once
// Error-free transformations on the 80-bit type (64-bit significand, round to nearest):
// a value carried as an unevaluated sum hi + lo of two long doubles, about 128 bits.
// The x87 has no fused multiply-add, so exact products go through Dekker's splitting.

struct DoubleWord {
  long double hi, lo;
};

// a + b = s.hi + s.lo exactly, whatever their magnitudes (Knuth).
inline DoubleWord TwoSum(long double a, long double b) {
  const long double s = a + b;
  const long double bv = s - a;
  const long double av = s - bv;
  return {s, (a - av) + (b - bv)};
}

// a + b = s.hi + s.lo exactly when a is 0 or |a| >= |b| (Dekker).
inline DoubleWord FastTwoSum(long double a, long double b) {
  const long double s = a + b;
  return {s, b - (s - a)};
}

// a = hi + lo with hi holding the upper 32 bits of a's significand, lo the rest (Veltkamp).
inline DoubleWord Split(long double a) {
  constexpr long double Splitter = 4294967297.0L;  // 2^32 + 1
  const long double c = Splitter * a;
  const long double hi = c - (c - a);
  return {hi, a - hi};
}

// a * b = p.hi + p.lo exactly, with a given split (no overflow or underflow assumed).
inline DoubleWord TwoProduct(const DoubleWord& as, long double b) {
  const DoubleWord bs = Split(b);
  const long double p = (as.hi + as.lo) * b;
  const long double e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, e};
}

// a * b = p.hi + p.lo exactly (no overflow or underflow assumed).
inline DoubleWord TwoProduct(long double a, long double b) {
  return TwoProduct(Split(a), b);
}

// Rounds hi + lo (|lo| < 2^-16 |hi|) when every value within 2^-77 |hi| of it rounds to the
// same 80-bit number; false when one might not (a Ziv rounding test). hi + (lo +- err)
// with err = 2^-76 |hi| bracket those values (the inner sums round by less than 2^-80 |hi|),
// rounding is monotonic, so the two agree only if all in between round alike. Both sums
// start from hi and lo at once: no normalization of hi + lo stands before the test.
inline bool RoundedSum(long double hi, long double lo, long double& rounded) {
  const long double err = __builtin_fabsl(hi) * 0x1p-76L;
  const long double up = hi + (lo + err);
  const long double down = hi + (lo - err);
  rounded = up;
  return up == down;
}
