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

// True when hi + lo, |lo| <= ulp(hi)/2, and every value within 2^-77 |hi| of it round to
// the same 80-bit number, hi. Only a perturbation that makes |lo| larger can cross a
// rounding boundary (the one on lo's side, ulp(hi)/2 away, or ulp(hi)/4 below a power of
// two); near it |lo| > 2^-66 |hi|, so lo (1 + 2^-11) reaches 2^-77 |hi| beyond lo. A
// Ziv rounding test: one multiplication, one addition, one comparison.
inline bool RoundsToHi(const DoubleWord& y) {
  constexpr long double Widened = 1 + 0x1p-11L;
  return y.hi + y.lo * Widened == y.hi;
}
