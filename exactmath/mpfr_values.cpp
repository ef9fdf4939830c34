#include "exactmath/mpfr_values.h"

#include <mpfr.h>

#include <cstdint>

// unsigned long holds the 64-bit significand (LP64).
static_assert(sizeof(unsigned long) == 8);

#include "exactmath/float80_bits.h"

namespace {

// The 80-bit format in MPFR's terms (significand in [1/2, 1)): the smallest subnormal is
// 2^-16445 = 0.1 * 2^-16444, the largest finite value below 2^16384.
constexpr mpfr_exp_t Float80Emin = -16444;
constexpr mpfr_exp_t Float80Emax = 16384;

// MPFR's exponent range, narrowed to the 80-bit format's for a scope (it is per thread).
class Float80Range {
 public:
  Float80Range() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(Float80Emin);
    mpfr_set_emax(Float80Emax);
  }
  ~Float80Range() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }

 private:
  mpfr_exp_t emin_, emax_;
};

// Conversions by the fields of the format: MPFR's own (mpfr_set_ld, mpfr_get_ld) use
// long double arithmetic that raises overflow for large values.
void SetFloat80(mpfr_ptr out, long double x) {
  const Float80Fields f = FieldsOf(x);
  int exponent = static_cast<int>(f.exponent) - Float80Bias - 63;
  if (f.exponent == 0) exponent = 1 - Float80Bias - 63;
  mpfr_set_ui(out, f.significand, MPFR_RNDN);  // exact: out has 64 bits
  mpfr_mul_2si(out, out, exponent, MPFR_RNDN);
  if (f.negative) mpfr_neg(out, out, MPFR_RNDN);
}

// v holds a value of the 80-bit format (finite or infinite, positive).
long double GetFloat80(mpfr_srcptr v) {
  if (mpfr_zero_p(v)) return 0;
  if (mpfr_inf_p(v)) return FromFields(std::uint64_t{1} << 63, Float80MaxExponent, false);
  const int exponent = static_cast<int>(mpfr_get_exp(v)) - 1;  // v in [2^e, 2^(e+1))
  const bool subnormal = exponent < 1 - Float80Bias;
  mpfr_t units;
  mpfr_init2(units, 64);
  mpfr_mul_2si(units, v, subnormal ? Float80Bias + 62 : 63 - exponent, MPFR_RNDN);
  mpfr_abs(units, units, MPFR_RNDN);
  const std::uint64_t significand = mpfr_get_ui(units, MPFR_RNDN);
  mpfr_clear(units);
  return FromFields(significand, subnormal ? 0 : exponent + Float80Bias, mpfr_signbit(v) != 0);
}

struct MpfrCacheRelease {
  ~MpfrCacheRelease() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }
};

}  // namespace

void FreeMpfrCachesAtThreadExit() {
  thread_local MpfrCacheRelease release;
  (void)release;  // made on the thread's first call, destroyed as the thread ends
}

long double MpfrExp(long double x) {
  FreeMpfrCachesAtThreadExit();
  mpfr_t in, out;
  mpfr_inits2(64, in, out, static_cast<mpfr_ptr>(nullptr));
  SetFloat80(in, x);
  long double result;
  {
    const Float80Range range;
    const int ternary = mpfr_exp(out, in, MPFR_RNDN);
    mpfr_subnormalize(out, ternary, MPFR_RNDN);
  }
  result = GetFloat80(out);
  mpfr_clears(in, out, static_cast<mpfr_ptr>(nullptr));
  return result;
}

long double MpfrLn(long double x) {
  FreeMpfrCachesAtThreadExit();
  mpfr_t in, out;
  mpfr_inits2(64, in, out, static_cast<mpfr_ptr>(nullptr));
  SetFloat80(in, x);
  mpfr_log(out, in, MPFR_RNDN);
  const long double result = GetFloat80(out);
  mpfr_clears(in, out, static_cast<mpfr_ptr>(nullptr));
  return result;
}
