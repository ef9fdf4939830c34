// exp(x) correctly rounded, in two stages and MPFR for what neither can round.
//
// First stage: x = (1024 m + j) ln2/1024 + r, |r| <= ln2/2048 + 2^-38 < 2^-11.5, and
// exp(x) = 2^m T_j (1 + p), p = expm1(r), T_j = 2^(j/1024) from a table of two doubles
// (within 2^-106 T_j), everything in single long doubles. Absolute errors (T_j, T.hi < 2):
//   - x - k F1 is exact (F1 has 39 bits, |k| < 2^25; Sterbenz); k F2 rounds by < 2^-89 and
//     F1 + F2 misses ln2/1024 by 2^-112 (times k: 2^-87); the difference r by < 2^-76.
//   - q = r^2 (1/2 + r/6 + r^2/24 + r^3/120) < 2^-24 rounds by < 2^-87 (the coefficients from
//     1/6 on are doubles: r^3/6 < 2^-37, so their rounding adds < 2^-90); the series leaves
//     out r^6/720 < 2^-78.5; p = r + q rounds by < 2^-76.
//   - hi p (< 2^-10) rounds by < 2^-75; lo (1 + p), < 2^-52, by < 2^-116; the sum of the
//     two by < 2^-75.
// The errors of r and p count twice (times T.hi < 2): < 2 (2^-76 + 2^-76 + 2^-78.5) +
// 2^-75 + 2^-75 < 2^-72.9 of T.hi. The rounding test takes hi + (lo +- 2^-72 hi), whose inner
// sums round by < 2^-75 hi: 2^-72.2 > 2^-72.9 remain. About one argument in 180 fails it
// (and results below 2^-16381, rounded on the subnormal grid) and goes on to
// the second stage.
//
// Second stage: x = (256 m + j) ln2/256 + r with |r| <= ln2/512 + tiny, so
// exp(x) = 2^m * T_j * exp(r), T_j = 2^(j/256) from the table as hi + lo (~117 bits).
//
// Error bound of the fast path, relative to T_j.hi (the result is >= 0.997 T_j.hi):
//   - r = rh + rl: x - k C1 and k C2 are exact (C1, C2 have 41 bits, |k| < 2^23), their
//     difference is split exactly by TwoSum; what k C3 and ln2/256 - C1 - C2 - C3 leave
//     out is below 2^-125.
//   - exp(rh + rl) = 1 + rh + q + rl (1 + rh) up to rl^2 and rl rh^2 (< 2^-140): q, the
//     series from rh^2/2 to rh^7/5040 (truncation rh^8/8! < 2^-91), is < 2^-20 and carries
//     about 4 roundings of 2^-64 relative: < 2^-81 (its coefficients from 1/6 on are
//     doubles: rh^3/6 < 2^-31, so their rounding adds < 2^-85).
//   - T.hi's upper 32 bits times rh are exact (two products, rh split in halves of 32
//     bits); the other products and sums are of terms below 2^-19 T.hi, each rounding
//     < 2^-83: five of them < 2^-80.6.
// Together < 2^-80; the rounding test (RoundedSum) allows 2^-77. A result it cannot decide
// (about one argument in 3000) is taken from MPFR.

#include <cstdint>
#include <limits>

#include "exactmath/double_word.h"
#include "exactmath/exact_math.h"
#include "exactmath/exp_fine_table.h"
#include "exactmath/exp_table.h"
#include "exactmath/float80_bits.h"
#include "exactmath/mpfr_values.h"
#include "exactmath/x87_nearest_mode.h"

namespace {

constexpr long double InvLn2N = 0xb.8aa3b295c17f0bcp+5L;  // 256 / ln 2
// ln2/256 = C1 + C2 + C3: C1 and C2 with 41 bits, so that k C1 and k C2 are exact.
constexpr long double C1 = 0xb.17217f7d2p-12L;
constexpr long double C2 = -0xc.21950d871p-54L;
constexpr long double C3 = -0xc.67fc0d0950bf0ccp-96L;
// The first stage's reduction: ln2/1024 = F1 + F2 within 2^-112, F1 with 39 bits (k F1 exact
// for |k| < 2^25). Doubles, loaded at the cost of one operation; 1024/ln2 need only pick k.
constexpr double InvLn2Fine = 0x1.71547652b82fep+10;  // 1024 / ln 2
constexpr double F1 = 0x1.62e42fefa4p-11;
constexpr double F2 = -0x1.8432a1b0e2634p-53;

// exp(x) rounds to +inf above this (ln of the largest finite value is 11356.52...) and to
// +0 below the other (ln 2^-16446 is -11399.49...); between, the general path decides.
constexpr long double OverflowBeyond = 11357.0L;
constexpr long double ZeroBelow = -11400.0L;
// Below this magnitude exp(x) rounds to 1 + x rounded (1, or just below it for x < 0).
constexpr long double NearZero = 0x1p-66L;

constexpr long double Infinity = std::numeric_limits<long double>::infinity();
constexpr int MinNormalExponent = -16382;
constexpr int SubnormalUnitExponent = -16445;

// Results that raise their flag at run time: a compiler would fold Huge * Huge into +inf
// (clang does) and the overflow flag would be lost.
long double Overflowed() {
  long double huge = PowerOfTwo(16000);
  asm("" : "+t"(huge));
  return huge * huge;
}
long double Underflowed() {
  long double tiny = PowerOfTwo(-16000);
  asm("" : "+t"(tiny));
  return tiny * tiny;
}

long double RoundToIntegerX87(long double x) {
  asm("frndint" : "+t"(x));
  return x;
}

// T_j * exp(r) as hi + lo, |lo| < 2^-16 hi, relative error < 2^-80 (see above).
[[gnu::always_inline]] inline DoubleWord ScaledExpOfRemainder(long double x, std::int64_t& k) {
  const long double kf = RoundToInteger(x * InvLn2N, k);
  const long double r1 = x - kf * C1;
  const DoubleWord r = TwoSum(r1, -(kf * C2));
  const long double rh = r.hi;
  const long double rl = r.lo - kf * C3;

  const ExpEntry& t = ExpTable()[k & (ExpTableSize - 1)];
  // exp(rh) - 1 - rh = rh^2 (c2 + c3 rh + (c4 + c5 rh) rh^2) + rh^6 (c6 + c7 rh) in
  // Estrin's order, and the terms that do not need it summed before it: fewer operations
  // wait on each other.
  const long double r2 = rh * rh;
  const long double q = r2 * ((0.5L + rh * (1.0 / 6)) + r2 * (1.0 / 24 + rh * (1.0 / 120))) +
                        r2 * (r2 * r2) * (1.0 / 720 + rh * (1.0 / 5040));
  // T (1 + rh) with T = hiHigh + (hiLow + lo): hiHigh has 32 bits, so with rh split in
  // halves of 32 bits both products are exact; the rest of T is below 2^-31 T.
  const DoubleWord rs = Split(rh);
  const DoubleWord s = FastTwoSum(t.hiHigh, t.hiHigh * rs.hi);
  const long double onePlusRh = 1 + rh;
  const long double early =
      (s.lo + t.hiHigh * rs.lo) + ((t.hiLow + t.lo) * onePlusRh + t.hi * (rl * onePlusRh));
  return {s.hi, early + t.hi * q};
}

// 2^m (y.hi + y.lo) for a result of at least 2^-16382: exact, or overflow to +inf.
long double ScaleNormal(long double hi, int m) {
  if (m > 16000) return hi * PowerOfTwo(m - 1000) * PowerOfTwo(1000);
  return hi * PowerOfTwo(m);
}

// The first stage: T_j (1 + p), p ~ expm1(r), in plain long double arithmetic, rounded
// when the bound above (2^-72.9 of T.hi) decides; false to leave x to the second stage.
[[gnu::always_inline]] inline bool FirstStageExp(const ExpFineEntry* table, long double x,
                                                 long double& result) {
  std::int64_t k;
  const long double kf = RoundToInteger(x * InvLn2Fine, k);
  const long double r = (x - kf * F1) - kf * F2;
  const ExpFineEntry& t = table[k & (ExpFineTableSize - 1)];
  const long double r2 = r * r;
  const long double q = r2 * ((0.5L + r * (1.0 / 6)) + r2 * (1.0 / 24 + r * (1.0 / 120)));
  const long double hi = t.hi;
  const long double p = r + q;
  const long double lo = hi * p + (t.lo + t.lo * p);
  // The rounding test of RoundedSum with the wider bound: lo +- err round by < 2^-75 hi.
  const long double err = hi * 0x1p-72L;
  const long double up = hi + (lo + err);
  const long double down = hi + (lo - err);
  const int m = static_cast<int>(k >> ExpFineTableBits);  // floor division
  if (up != down || m <= MinNormalExponent) return false;
  result = ScaleNormal(up, m);
  return true;
}

// 2^m (y.hi + y.lo), |y.lo| <= ulp(y.hi)/2, rounded to the subnormal grid (multiples of 2^-16445),
// which also serves up to 2^-16381. False when too close to the middle of two grid points to
// decide.
bool ScaleSubnormal(const DoubleWord& y, int m, long double& result) {
  const int shift = m - SubnormalUnitExponent;  // -2 .. 63
  const long double zh = y.hi * PowerOfTwo(shift);
  const long double zl = y.lo * PowerOfTwo(shift);
  const long double n = RoundToIntegerX87(zh);
  const long double f = (zh - n) + zl;               // zh - n is exact
  const long double err = zh * 0x1p-77L + 0x1p-64L;  // the bound above and f's rounding
  const long double distance = (f < 0 ? -f : f) - 0.5L;
  if ((distance < 0 ? -distance : distance) <= err) return false;
  const long double units = f > 0.5L ? n + 1 : f < -0.5L ? n - 1 : n;
  result = units * FromFields(1, 0, false);  // exact: a multiple of 2^-16445
  return true;
}

// The second stage, for what the first cannot round: x = (256 m + j) ln2/256 + r, in double
// words.
[[gnu::noinline]] long double ExpOfMiddleSecondStage(long double x) {
  std::int64_t k;
  const DoubleWord y = ScaledExpOfRemainder(x, k);
  const int m = static_cast<int>(k >> ExpTableBits);  // floor division
  long double result;
  if (m > MinNormalExponent) {
    if (RoundedSum(y.hi, y.lo, result)) return ScaleNormal(result, m);
  } else if (ScaleSubnormal(FastTwoSum(y.hi, y.lo), m, result)) {
    return result;
  }
  result = MpfrExp(x);
  if (FieldsOf(result).exponent == Float80MaxExponent) return Overflowed();  // its flag
  return result;
}

// For -11400 <= x <= 11357, |x| >= 2^-66.
[[gnu::always_inline]] inline long double ExpOfMiddle(const ExpFineEntry* table, long double x) {
  long double result;
  if (FirstStageExp(table, x, result)) return result;
  return ExpOfMiddleSecondStage(x);
}

// NaNs, infinities, and arguments beyond the thresholds or near 0.
[[gnu::noinline]] long double ExpOfUnusual(long double x) {
  if (x != x) return x + x;  // a quiet NaN; a signalling one raises invalid
  if (x > OverflowBeyond) return x == Infinity ? x : Overflowed();
  if (x < ZeroBelow) return x == -Infinity ? 0.0L : Underflowed();
  return 1 + x;  // |x| < NearZero
}

// Every path other than the usual one starts with an x87 comparison of x: odd encodings
// behave as in any basic operation. Unnormals, pseudo-infinities and pseudo-NaNs compare
// unordered with invalid raised, and x + x gives the default NaN; a pseudo-denormal is
// read as the value it denotes (below 2^-16382: exp is 1 + x rounded, that is 1).
[[gnu::noinline]] long double ExpOfOther(const ExpFineEntry* table, long double x) {
  // x == x first: the ordered comparisons would raise invalid for a quiet NaN.
  if (x == x && x >= ZeroBelow && x <= OverflowBeyond && (x < 0 ? -x : x) >= NearZero)
    return ExpOfMiddle(table, x);
  return ExpOfUnusual(x);
}

}  // namespace

// The usual argument, a normal encoding with 2^-66 <= |x| < 2^13, is told by its bits (one
// integer test in place of four comparisons) and takes a path of its own, with the result
// left where the caller takes it.
long double Exp(long double x) {
  const ExpFineEntry* table = ExpFineTable();  // first: no value kept across its check
  X87NearestMode mode;
  mode.FenceInMemory(x);
  const Float80Fields f = FieldsAt(&x);
  constexpr unsigned UsualExponentLow = Float80Bias - 66, UsualExponentCount = 66 + 13;
  if (f.exponent - UsualExponentLow < UsualExponentCount && (f.significand >> 63) != 0)
    return mode.Fence(ExpOfMiddle(table, x));
  return mode.Fence(ExpOfOther(table, x));
}
