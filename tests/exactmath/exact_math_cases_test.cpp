// Exp and Ln on special and hard arguments, against MPFR in value and fault flags; the odd
// x87 encodings; the caller's rounding mode and precision.

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "exactmath/exact_math.h"
#include "exactmath/float80_bits.h"
#include "tests/exactmath/mpfr_reference.h"

namespace {

using Limits = std::numeric_limits<long double>;

// x and its neighbours, count ulps each way.
std::vector<long double> Around(long double x, int count) {
  std::vector<long double> values{x};
  long double up = x, down = x;
  for (int n = 0; n < count; ++n) {
    up = std::nextafter(up, Limits::infinity());
    down = std::nextafter(down, -Limits::infinity());
    values.push_back(up);
    values.push_back(down);
  }
  return values;
}

void ExpectAgree(ExactFunction function, ReferenceFunction reference,
                 const std::vector<long double>& arguments) {
  for (long double x : arguments) EXPECT_EQ(Disagreement(function, reference, x), "");
}

// Arguments whose exact result lies within 2^-23 to 2^-50 of an ulp of the middle of two
// 80-bit numbers, found by find_hard_arguments.cpp.
const long double HardExpArguments[] = {
    0xb.504f334p-35L,           // 2^-33.9 ulp: exp(x) = 1 + x + x^2/2 + ..., x^2/2 ~ 2^-64
    0xb.504f333p-35L,           // 2^-31.8
    0xb.504f335p-35L,           // 2^-31.2
    0xb.504f2fep-35L,           // 2^-25.8
    -0xb.21dfe7f09e2baa8p+10L,  // 2^-50.2: just above 2^-16446, between 0 and 2^-16445
    -0xb.21dfe7f09e2baa4p+10L,  // 2^-48.5
    -0xb.21dfe7f09dfcd0dp+10L,  // 2^-33.4
};
const long double HardLnArguments[] = {
    0xf.2077791a7480712p-658L,    // 2^-25.8
    0xb.8ea56ea8a9d386ap-12937L,  // 2^-23.3
};

TEST(ExactMathCases, ExpOfSpecialAndThresholdArguments) {
  std::vector<long double> xs = {0.0L,
                                 -0.0L,
                                 1.0L,
                                 -1.0L,
                                 0.5L,
                                 -0.5L,
                                 10.0L,
                                 -10.0L,
                                 Limits::infinity(),
                                 -Limits::infinity(),
                                 Limits::quiet_NaN(),
                                 Limits::denorm_min(),
                                 -Limits::denorm_min(),
                                 Limits::min(),
                                 Limits::max(),
                                 -Limits::max()};
  for (int n = -700; n <= 700; n += 7) xs.push_back(n);  // integers
  for (int n = -70; n <= 13; ++n) {                      // powers of two
    xs.push_back(std::ldexp(1.0L, n));
    xs.push_back(-std::ldexp(1.0L, n));
  }
  const long double thresholds[] = {
      11356.5234062941439488L,   // ln of the largest finite value: overflow above
      -11355.1371717929502094L,  // ln 2^-16382: subnormal results below
      -11398.8053843083006L,     // ln 2^-16445: the smallest subnormal
      -11399.4985314888605581L,  // ln 2^-16446: +0 below
      0x1p-66L,
      -0x1p-66L,
      0x1p-65L,
      -0x1p-65L,  // exp(x) rounds to 1 below about these
  };
  for (long double t : thresholds)
    for (long double x : Around(t, 40)) xs.push_back(x);
  for (long double x : HardExpArguments)
    for (long double y : Around(x, 3)) xs.push_back(y);
  ExpectAgree(Exp, ReferenceExp, xs);
}

TEST(ExactMathCases, LnOfSpecialAndNearOneArguments) {
  std::vector<long double> xs = {1.0L,
                                 2.0L,
                                 0.5L,
                                 10.0L,
                                 0.0L,
                                 -0.0L,
                                 -1.0L,
                                 -Limits::min(),
                                 Limits::infinity(),
                                 -Limits::infinity(),
                                 Limits::quiet_NaN(),
                                 Limits::denorm_min(),
                                 Limits::min(),
                                 Limits::max(),
                                 std::ldexp(0.75L, -16382),
                                 std::ldexp(3.0L, -16440)};
  for (int n = 2; n <= 1000; n += 3) xs.push_back(n);                           // integers
  for (int n = -16445; n <= 16383; n += 97) xs.push_back(std::ldexp(1.0L, n));  // powers of 2
  for (int n = 1; n <= 66; ++n) {  // near 1, both sides, down to an ulp away
    xs.push_back(1 + std::ldexp(1.0L, -n));
    xs.push_back(1 - std::ldexp(1.0L, -n));
    xs.push_back(1 + std::ldexp(1.0L, -n) * 1.3L);
  }
  for (long double x : Around(1.0L, 300)) xs.push_back(x);
  for (long double x : Around(2.0L - 0x1p-8L, 5)) xs.push_back(x);  // the folded last slot
  for (long double x : Around(1.0L - 0x1p-9L, 5)) xs.push_back(x);
  for (long double x : HardLnArguments)
    for (long double y : Around(x, 3)) xs.push_back(y);
  ExpectAgree(Ln, ReferenceLn, xs);
}

// What an x87 basic operation makes of x (x * 1), and the invalid flag it raises.
struct AsOperated {
  long double value;
  bool invalid;
};
AsOperated ReadByTheProcessor(long double x) {
  std::feclearexcept(FE_ALL_EXCEPT);
  long double y = AsOperand(x);
  asm volatile("" : "+m"(y) : : "memory");
  return {y, std::fetestexcept(FE_INVALID) != 0};
}

int FaultFlagsOf(ExactFunction function, long double x, long double& result) {
  std::feclearexcept(FE_ALL_EXCEPT);
  result = function(x);
  asm volatile("" : "+m"(result) : : "memory");
  return std::fetestexcept(FaultFlags);
}

// On this machine (and in any x87): an unnormal, a pseudo-infinity and a pseudo-NaN are
// invalid operands (invalid raised, the default NaN: sign set, exponent all ones,
// significand 0xc000000000000000); a pseudo-denormal is read as 2^-16382 times its
// significand. Exp and Ln give for them what they give for what the processor reads.
TEST(ExactMathCases, OddEncodingsBehaveAsInABasicOperation) {
  const std::uint64_t top = std::uint64_t{1} << 63;
  const long double invalidOperands[] = {
      FromFields(0x4000000000000000u, 16383, false),               // unnormal
      FromFields(0x0000000000000001u, 100, true),                  // unnormal, negative
      FromFields(0, Float80MaxExponent, false),                    // pseudo-infinity
      FromFields(0x4000000000000001u, Float80MaxExponent, false),  // pseudo-NaN
  };
  for (long double x : invalidOperands) {
    const AsOperated read = ReadByTheProcessor(x);
    ASSERT_TRUE(read.invalid);
    EXPECT_EQ(Hex(read.value), "ffff:c000000000000000");
    for (ExactFunction function : {Exp, Ln}) {
      long double result;
      EXPECT_EQ(FaultFlagsOf(function, x, result), FE_INVALID) << Hex(x);
      EXPECT_EQ(Hex(result), Hex(read.value)) << Hex(x);
    }
  }
  const long double pseudoDenormals[] = {FromFields(top | 12345, 0, false),
                                         FromFields(top, 0, false), FromFields(top | 1, 0, true)};
  for (long double x : pseudoDenormals) {
    const AsOperated read = ReadByTheProcessor(x);
    ASSERT_FALSE(read.invalid);
    EXPECT_EQ(FieldsOf(read.value).exponent, 1u);  // normal now, same significand
    for (ExactFunction function : {Exp, Ln}) {
      long double fromOdd, fromRead;
      EXPECT_EQ(FaultFlagsOf(function, x, fromOdd), FaultFlagsOf(function, read.value, fromRead));
      EXPECT_EQ(Hex(fromOdd), Hex(fromRead)) << Hex(x);
    }
  }
}

TEST(ExactMathCases, SignallingNaNRaisesInvalidAndComesOutQuiet) {
  const long double signalling = Limits::signaling_NaN();
  for (ExactFunction function : {Exp, Ln}) {
    long double result;
    EXPECT_EQ(FaultFlagsOf(function, signalling, result), FE_INVALID);
    EXPECT_TRUE(std::isnan(result));
    EXPECT_NE(FieldsOf(result).significand & (std::uint64_t{1} << 62), 0u);  // quiet
  }
}

// The caller's rounding direction and precision control change neither the result nor
// themselves.
TEST(ExactMathCases, CallersRoundingModeAndPrecisionAreIgnoredAndKept) {
  const long double expArgs[] = {1.0L, -0.7L, 0xb.504f334p-35L, 700.25L, -11390.5L, 11356.5L};
  const long double lnArgs[] = {3.0L, 0.999L, 1 + 0x1p-40L, 0xf.2077791a7480712p-658L, 1e-4940L};
  std::vector<long double> expNearest, lnNearest;
  for (long double x : expArgs) expNearest.push_back(Exp(x));
  for (long double x : lnArgs) lnNearest.push_back(Ln(x));
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    for (std::size_t n = 0; n < std::size(expArgs); ++n)
      EXPECT_EQ(Hex(Exp(expArgs[n])), Hex(expNearest[n])) << "mode " << mode;
    for (std::size_t n = 0; n < std::size(lnArgs); ++n)
      EXPECT_EQ(Hex(Ln(lnArgs[n])), Hex(lnNearest[n])) << "mode " << mode;
    EXPECT_EQ(std::fegetround(), mode);
    std::fesetround(FE_TONEAREST);
  }
  // Precision control at 53 bits (as some runtimes set it).
  std::uint16_t saved, shorter;
  asm volatile("fnstcw %0" : "=m"(saved));
  shorter = static_cast<std::uint16_t>((saved & ~0x0300) | 0x0200);
  asm volatile("fldcw %0" : : "m"(shorter));
  long double e = Exp(expArgs[0]), l = Ln(lnArgs[0]);
  std::uint16_t after;
  asm volatile("fnstcw %0" : "=m"(after));
  asm volatile("fldcw %0" : : "m"(saved));
  EXPECT_EQ(Hex(e), Hex(expNearest[0]));
  EXPECT_EQ(Hex(l), Hex(lnNearest[0]));
  EXPECT_EQ(after, shorter);
}

// The hard arguments take MPFR's path, whose caches are per thread: threads that end, as
// the pass helpers and Python's threads do, get the same bits and free what MPFR kept for
// them (the sanitizer build reports a leak otherwise).
TEST(ExactMathCases, HardArgumentsInThreadsThatEndGiveTheSameBits) {
  const long double x = HardExpArguments[0], y = HardLnArguments[0];
  const long double exp = Exp(x), ln = Ln(y);
  for (int n = 0; n < 4; ++n) {
    long double threadExp = 0, threadLn = 0;
    std::thread([&] {
      threadExp = Exp(x);
      threadLn = Ln(y);
    }).join();
    EXPECT_EQ(Hex(threadExp), Hex(exp));
    EXPECT_EQ(Hex(threadLn), Hex(ln));
  }
}

}  // namespace
