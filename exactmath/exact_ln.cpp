// ln(x) correctly rounded, in two stages and MPFR for what neither can round. Both share the
// reduction: x = 2^e m, m in [1, 2); the table gives c close to 1/m with
// 10 bits, so ln x = e ln2 - ln c + ln(1 + r), r = m c - 1, |r| < 2^-8.4.
//
// The reduction: r = rh + rl exactly: m c is taken as mh c + ml c with mh m truncated to a
// multiple of 2^-52 (53 bits, read from the bits as a double), both products exact, mh c - 1
// exact (Sterbenz), the sum split by TwoSum.
//
// First stage: a = e Ln2Hi - ln c's hi (exact), then a + rh as TwoSum b, and
// lo = b.lo + (((e Ln2Lo + minusLnLo) + rl) - rh^2/2) + rh^3 P(rh), P the series from 1/3 to
// 1/9 (-r^10/10 and rl rh left out), all in single long doubles.
//   - a = 0 (e = 0 and c = 1, or the last slot with e = -1: x in [1 - 2^-9, 1 + 2^-8)):
//     m c - 1 is exact there (rl = 0), the result is about rh, |rh| < 2^-8, |lo| < 2^-9 |rh|.
//     rh^2/2 rounds by 2^-65 rh^2 < 2^-73 |rh|, the sum with the tail by < 2^-73 |rh| (the
//     others are exact), the tail's own roundings are below 2^-79 |rh|, the series leaves out
//     r^9/10 < 2^-75.3 of |rh|: < 2^-71.8 |rh| in all. The test takes 2^-70 |rh|; lo +- that
//     rounds by < 2^-73 |rh|: 2^-70.2 remain.
//   - a != 0: |ln x| > 2^-9, |rh| < 2^-8.4. rh^2/2 and each of the three sums of lo (all
//     below 2^-17.7 + 2^-51) round by < 2^-81.7, rl rh < 2^-80.8, the series leaves out
//     < 2^-87.3, the rest (Ln2Lo, the table's lo) < 2^-100: < 2^-79.1 absolute. The test
//     takes 2^-78; lo +- that rounds by < 2^-81.6: 2^-78.1 remain.
// What it cannot round (results close to a midpoint, and more of them where ln x is small)
// goes on to the second stage.
//
// Second stage, in double words: ln(1 + r) = rh - rh^2/2 + rh^3 P(rh) + rl (1 - rh),
// with rh^2/2 = h^2/2 + l (h + l/2) (h, l: rh's halves of 32 bits), h^2/2 exact and the
// rest rounded by < 2^-95 rh^2, so the only rounded part that matters is the cubic tail
// (< r^3/3, about 6 roundings of 2^-64: < 2^-63 r^3; its coefficients from 1/5 on are
// doubles, whose rounding adds < 2^-54 r^4/5) and what the series leaves out (r^11/11 < 2^-95;
// rl r^2 < 2^-90 |r|). e ln2 uses a 49-bit hi (e hi exact) and a lo (error < 2^-103); the table's
// -ln c has a hi on the same grid and a lo within 2^-103; the sums before the tail round
// below 2^-110, the last one, with the tail, below 2^-64 r^3/3.
//   - Near 1 (e = 0, c = 1: x in [1 - 2^-9, 1 + 2^-8)) the result is about r and the
//     relative error is below 2^-63 r^2 + 2^-54 r^3/5 + 2^-64 r^2/3 + r^10/11 < 2^-78.3.
//   - Elsewhere |ln x| > 2^-9 and |r| < 2^-8.4: the relative error is below
//     (2^-88.2 + 2^-89.9 + 2^-90.8) / 2^-9 < 2^-78.6.
// The rounding test (RoundedSum) allows 2^-77. A result it cannot decide is taken from
// MPFR: about one argument in 3000, and more of those just above 1 with few bits (1 + d,
// d with few bits puts ln x within a hair of a midpoint: hard cases indeed).

#include <bit>
#include <cstdint>

#include "exactmath/double_word.h"
#include "exactmath/exact_math.h"
#include "exactmath/float80_bits.h"
#include "exactmath/ln_table.h"
#include "exactmath/mpfr_values.h"
#include "exactmath/x87_nearest_mode.h"

namespace {

constexpr double Ln2Hi = 0xb.17217f7d1cf8p-4;  // 49 bits: e Ln2Hi is exact
constexpr long double Ln2Lo = -0xc.a86c3898cff81a1p-57L;

constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

// ln(1 + r) - r + r^2/2 over r^3: the series' terms from r^3/3 to -r^10/10.
[[gnu::always_inline]] inline long double CubicTail(long double r, long double r2) {
  const long double r4 = r2 * r2;
  const long double low = (1.0L / 3 - r / 4) + r2 * (1.0 / 5 - r * (1.0 / 6));
  const long double high = (1.0 / 7 - r / 8) + r2 * (1.0 / 9 - r * (1.0 / 10));
  return low + r4 * high;
}

// m c - 1 = rh + rl exactly for m of fields significand and e (see above), and the slot.
struct Reduced {
  DoubleWord r;
  const LnSlot* slot;
  int e;
};
[[gnu::always_inline]] inline Reduced Reduce(const LnSlot* table, std::uint64_t significand,
                                             int e) {
  const LnSlot& slot = table[(significand >> (63 - LnTableBits)) & (LnTableSize - 1)];
  // m = mh + ml from the bits alone, no 80-bit load: mh the upper 53 bits of the significand
  // as a double in [1, 2), ml the lower 11 times 2^-63.
  constexpr std::uint64_t OneAsDouble = std::uint64_t{1023} << 52;
  constexpr std::uint64_t DoubleFraction = (std::uint64_t{1} << 52) - 1;
  const long double mh =
      std::bit_cast<double>(OneAsDouble | ((significand >> 11) & DoubleFraction));
  const long double ml = static_cast<long double>(static_cast<int>(significand & 0x7ff)) * 0x1p-63L;
  const long double c = slot.reciprocal;
  return {TwoSum(mh * c - 1, ml * c), &slot, e + slot.exponentCarry};
}

// The first stage: ln x = a + r - r^2/2 + r^3 P(r) + the rest in single long doubles,
// rounded when the bound above decides; false to leave x to the second stage.
[[gnu::always_inline]] inline bool FirstStageLn(const Reduced& reduced, long double& result) {
  const long double rh = reduced.r.hi;
  const long double ef = static_cast<long double>(reduced.e);
  const long double r2 = rh * rh;
  const long double r4 = r2 * r2;
  const long double low = (1.0L / 3 - rh * 0.25L) + r2 * (1.0 / 5 - rh * (1.0 / 6));
  const long double high = (1.0 / 7 - rh * 0.125L) + r2 * (1.0 / 9);
  const long double tail = (rh * r2) * (low + r4 * high);
  const long double a = ef * Ln2Hi + reduced.slot->minusLnHi;  // exact (see above)
  const DoubleWord b = TwoSum(a, rh);
  const long double small = (ef * Ln2Lo + reduced.slot->minusLnLo) + reduced.r.lo;
  const long double lo = b.lo + ((small - 0.5L * r2) + tail);
  const long double err = a == 0 ? __builtin_fabsl(rh) * 0x1p-70L : 0x1p-78L;
  const long double up = b.hi + (lo + err);
  const long double down = b.hi + (lo - err);
  result = up;
  return up == down;
}

// ln(x 2^-scaled) as hi + lo, |lo| < 2^-16 |hi|, from the reduction.
[[gnu::always_inline]] inline DoubleWord LnOfNormal(const Reduced& reduced) {
  const LnSlot& slot = *reduced.slot;
  const DoubleWord r = reduced.r;
  const long double rh = r.hi;

  // rh^2 = h^2 + l (2h + l) with rh = h + l split in halves of 32 bits: h^2 is exact, and
  // rh - h^2/2 is split exactly; the rest, below 2^-31 rh^2, joins the small terms.
  const DoubleWord halves = Split(rh);
  const DoubleWord u = FastTwoSum(rh, -0.5L * (halves.hi * halves.hi));
  const long double squareRest = halves.lo * (halves.hi + 0.5L * halves.lo);  // of rh^2/2
  const long double r2 = rh * rh;
  const long double tail = rh * r2 * CubicTail(rh, r2);
  const long double ef = static_cast<long double>(reduced.e);
  const long double a = ef * Ln2Hi + slot.minusLnHi;  // exact: multiples of 2^-49 < 2^14
  const DoubleWord b = TwoSum(a, u.hi);
  // Everything but the tail first: the tail comes last, and only one addition waits for it.
  const long double early =
      (b.lo + (ef * Ln2Lo + slot.minusLnLo)) + ((u.lo - squareRest) + r.lo * (1 - rh));
  const long double lo = early + tail;
  return {b.hi, lo};
}

// The double-word path, and MPFR for what it cannot round.
[[gnu::noinline]] long double LnSecondStage(const long double* x, Reduced reduced) {
  const DoubleWord y = LnOfNormal(reduced);
  long double rounded;
  if (RoundedSum(y.hi, y.lo, rounded)) return rounded;
  return MpfrLn(*x);
}

// For finite x > 0 of fields f, normal or not, x in memory: the usual path reads only its
// fields (an 80-bit load, or a copy for the second stage, costs more than the work).
// Inlined: an 80-bit argument passed on the stack would wait for its store.
[[gnu::always_inline]] inline long double LnOfPositive(const LnSlot* table, const long double* x,
                                                       Float80Fields f) {
  int scaled = 0;
  if (f.exponent == 0) {  // subnormal or pseudo-denormal: scaled up by 2^64, exactly
    f = FieldsOf(*x * PowerOfTwo(64));
    scaled = 64;
  }
  const int e = static_cast<int>(f.exponent) - Float80Bias - scaled;
  const Reduced reduced = Reduce(table, f.significand, e);
  long double rounded;
  if (FirstStageLn(reduced, rounded)) return rounded;
  return LnSecondStage(x, reduced);
}

// Arguments other than positive normal numbers, classified by their fields. The odd
// encodings give what an x87 basic operation gives: unnormals, pseudo-infinities and
// pseudo-NaNs (integer bit clear, exponent not 0) are invalid operands (x + x raises
// invalid and gives the default NaN); a pseudo-denormal (exponent 0, integer bit set) is
// read as the value it denotes, 2^-16382 times its significand, as the multiplication by
// 2^64 of LnOfPositive reads it.
[[gnu::noinline]] long double LnOfUnusual(long double x, const Float80Fields& f) {
  const bool integerBit = (f.significand & IntegerBit) != 0;
  asm("" : "+t"(x));  // the operations below must run, for their flags: nothing folded
  if (f.exponent != 0 &&
      (!integerBit || (f.exponent == Float80MaxExponent && f.significand != IntegerBit)))
    return x + x;  // NaN (quiet; a signalling one raises invalid) or invalid operand
  if (f.exponent == 0 && f.significand == 0) return -1 / (x * x);  // -inf, division by zero
  if (f.negative) return (x - x) / (x - x);        // NaN, invalid (from inf - inf or 0 / 0)
  if (f.exponent == Float80MaxExponent) return x;  // +inf
  return LnOfPositive(LnTable(), &x, f);           // subnormal or pseudo-denormal
}

}  // namespace

// The usual argument, a positive normal number, takes a path of its own, with the result
// left where the caller takes it (not stored and reloaded where the paths meet).
long double Ln(long double x) {
  const LnSlot* table = LnTable();  // first: no value kept across its check
  X87NearestMode mode;
  mode.FenceInMemory(x);
  const Float80Fields f = FieldsAt(&x);
  const bool positiveNormal = !f.negative && f.exponent != 0 && f.exponent != Float80MaxExponent &&
                              (f.significand & IntegerBit) != 0;
  if (positiveNormal) return mode.Fence(LnOfPositive(table, &x, f));
  return mode.Fence(LnOfUnusual(x, f));
}
