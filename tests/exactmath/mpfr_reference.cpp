/*
 * Computes the expected exp and ln results with MPFR, rounded once to the 80-bit format, and
 * checks a function under test against them. Disagreement takes the reference result first, then
 * clears the flags, calls the function and compares its bits and fault flags. RoundedByMpfr
 * narrows MPFR's process-wide exponent range and restores it before returning.
 */
#include "tests/exactmath/mpfr_reference.h"

#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Rounds the exact function to the 80-bit format: 64 bits of significand, MPFR's exponent
// range narrowed to the format's (smallest subnormal 2^-16445 = 0.1 * 2^-16444) and the
// result subnormalized.
long double RoundedByMpfr(int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), long double x) {
  // The exponent range is global MPFR state, so it is saved here and restored after the result is
  // read out.
  const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
  mpfr_t in, out;
  mpfr_init2(in, 64);
  mpfr_init2(out, 64);
  mpfr_set_ld(in, x, MPFR_RNDN);
  // MPFR significands lie in [0.5, 1), so emin -16444 still holds the smallest subnormal 0.5 *
  // 2^-16444, and emax 16384 holds the largest finite 80-bit value.
  mpfr_set_emin(-16444);
  mpfr_set_emax(16384);
  const int ternary = function(out, in, MPFR_RNDN);
  // The ternary value tells both calls which way the first rounding went, so the result is rounded
  // only once. For example, a value in [2^-16441, 2^-16440) has MPFR exponent -16440 and keeps
  // -16440 + 16445 = 5 bits.
  mpfr_subnormalize(out, mpfr_check_range(out, ternary, MPFR_RNDN), MPFR_RNDN);
  const long double value = mpfr_get_ld(out, MPFR_RNDN);
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  mpfr_clear(in);
  mpfr_clear(out);
  return value;
}

bool SameBits(long double a, long double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  // Only the 10 bytes of the 80-bit value are compared, not the padding of long double. +0 and -0
  // differ here, while any two NaNs match.
  return std::memcmp(&a, &b, 10) == 0;
}

std::string FlagNames(int flags) {
  std::string names;
  if (flags & FE_INVALID) names += " invalid";
  if (flags & FE_DIVBYZERO) names += " division-by-zero";
  if (flags & FE_OVERFLOW) names += " overflow";
  return names.empty() ? " none" : names;
}

}  // namespace

Expected ReferenceExp(long double x) {
  if (std::isnan(x)) return {x, 0};
  const long double value = RoundedByMpfr(mpfr_exp, x);
  // Only a finite x that gives an infinite result is an overflow, so exp(+inf) raises no flag.
  return {value, std::isinf(value) && !std::isinf(x) ? FE_OVERFLOW : 0};
}

Expected ReferenceLn(long double x) {
  if (std::isnan(x)) return {x, 0};
  // -0 == 0 is true, so both zeros take this branch. -inf takes the next one.
  if (x == 0) return {-HUGE_VALL, FE_DIVBYZERO};
  if (x < 0) return {NAN, FE_INVALID};
  return {RoundedByMpfr(mpfr_log, x), 0};
}

// The bytes are read little-endian, with sign and exponent first. For example, 1.0L gives
// "3fff:8000000000000000".
std::string Hex(long double x) {
  unsigned char bytes[10];
  std::memcpy(bytes, &x, 10);
  char text[32];
  std::snprintf(text, sizeof text, "%02x%02x:", bytes[9], bytes[8]);
  std::string hex = text;
  for (int n = 7; n >= 0; --n) {
    std::snprintf(text, sizeof text, "%02x", bytes[n]);
    hex += text;
  }
  return hex;
}

std::string Disagreement(ExactFunction function, ReferenceFunction reference, long double x) {
  const Expected expected = reference(x);
  std::feclearexcept(FE_ALL_EXCEPT);
  // The reference is computed before the flags are cleared, so flags raised inside MPFR are not
  // counted against the function.
  long double got = function(x);
  // This empty asm makes the compiler treat got as read and changed in memory, with a memory
  // clobber, so the call stays before fetestexcept.
  asm volatile("" : "+m"(got) : : "memory");
  // Only FaultFlags are read, so inexact and underflow never count as a disagreement.
  const int flags = std::fetestexcept(FaultFlags);
  if (SameBits(got, expected.value) && flags == expected.flags) return {};
  char text[200];
  std::snprintf(text, sizeof text, "x=%La (%s): got %La (%s) flags%s, expected %La (%s) flags%s", x,
                Hex(x).c_str(), got, Hex(got).c_str(), FlagNames(flags).c_str(), expected.value,
                Hex(expected.value).c_str(), FlagNames(expected.flags).c_str());
  return text;
}
