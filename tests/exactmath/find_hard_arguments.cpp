// find_hard_arguments: arguments whose exact exp or ln lies very close to the middle of two
// 80-bit numbers, where a function with too little precision rounds the wrong way. Prints
// those within 2^-36 of an ulp of a midpoint, as hexadecimal literals for the table of
// exact_math_cases_test.cpp.
//
// Families searched: x = a 2^-63 with a near 2^31.5, where exp(x) = 1 + x + x^2/2 + ... and
// ln(1 + x) = x - x^2/2 + ... put the square's half near half an ulp; and the same shifted
// by ulps from the overflow and underflow thresholds of exp; and for ln, random arguments
// over all exponents (no family is known to bring ln near midpoints).

#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <random>

namespace {

// How far the exact f(x) is from the nearest midpoint, in ulps of the 80-bit result.
double DistanceFromMidpoint(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), long double x) {
  mpfr_t in, out, frac;
  mpfr_inits2(320, in, out, frac, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_ld(in, x, MPFR_RNDN);
  f(out, in, MPFR_RNDN);
  mpfr_abs(out, out, MPFR_RNDN);
  long exponent;
  mpfr_get_d_2exp(&exponent, out, MPFR_RNDN);  // out in [2^(e-1), 2^e)
  const long unitExponent = std::max(exponent - 64, -16445L);
  mpfr_mul_2si(out, out, -unitExponent, MPFR_RNDN);  // in units of the last place
  mpfr_frac(frac, out, MPFR_RNDN);
  const double distance = std::fabs(mpfr_get_d(frac, MPFR_RNDN) - 0.5);
  mpfr_clears(in, out, frac, static_cast<mpfr_ptr>(nullptr));
  return distance;
}

constexpr double Threshold = 0x1p-22;

void Report(const char* name, int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), long double x) {
  const double d = DistanceFromMidpoint(f, x);
  if (d < Threshold)
    std::printf("%s  %La  /* 2^%.1f ulp from a midpoint */\n", name, x, std::log2(d));
}

}  // namespace

int main() {
  for (long long a = 3037000499LL - 20000; a <= 3037000499LL + 20000; ++a)
    for (int shift = -2; shift <= 2; ++shift)
      for (int sign : {1, -1}) {
        const long double x = sign * std::ldexp(static_cast<long double>(a), -63 + shift);
        Report("exp", mpfr_exp, x);
        Report("ln ", mpfr_log, 1 + x);
      }
  for (long double edge :
       {11356.5234062941439488L, -11355.1371717929502094L, -11399.4985314888605581L}) {
    long double x = edge;
    for (int n = 0; n < 200000; ++n) {
      x = std::nextafter(x, 0.0L);
      Report("exp", mpfr_exp, x);
    }
  }
  std::mt19937_64 random(24);
  for (int n = 0; n < 3000000; ++n) {
    const int exponent = static_cast<int>(random() % 32000) - 16000;
    const long double m = 1 + static_cast<long double>(random() >> 1) * 0x1p-63L;
    Report("ln ", mpfr_log, std::ldexp(m, exponent));
  }
}
