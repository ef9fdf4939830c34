/*
 * Builds Ln's 256 slots once: a 10-bit reciprocal c near 1/m per slot and -ln c, computed at 256
 * bits with MPFR and split into a double on the 2^-49 grid plus a double rest.
 */
#include "exactmath/ln_table.h"

#include <mpfr.h>

#include "exactmath/mpfr_values.h"

LnTableValues::LnTableValues() {
  FreeMpfrCachesAtThreadExit();
  mpfr_t v, rest;
  mpfr_inits2(256, v, rest, static_cast<mpfr_ptr>(nullptr));
  for (int i = 0; i < LnTableSize; ++i) {
    LnSlot& slot = slots[i];
    // For the last slot, m near 2 is read as m/2 near 1, so c is 1/2, -ln c is 0 and the exponent
    // gains one.
    if (i == LnTableSize - 1) {
      slot = {0.5, 0, 0, 1};
      continue;
    }
    // The multiple of 2^-LnReciprocalBits nearest 1/(middle of the slot); 1 for the first.
    const long double middle = 1 + (i + 0.5L) / LnTableSize;
    const long double scale = 1 << LnReciprocalBits;
    long double units = scale / middle;
    // units is positive, so adding 1/2 and truncating rounds to nearest.
    units = static_cast<long double>(static_cast<long>(units + 0.5L));
    slot.reciprocal = static_cast<double>(i == 0 ? 1.0L : units / scale);  // exact
    mpfr_set_d(v, slot.reciprocal, MPFR_RNDN);
    mpfr_log(v, v, MPFR_RNDN);
    mpfr_neg(v, v, MPFR_RNDN);
    mpfr_mul_2si(rest, v, 49, MPFR_RNDN);
    mpfr_rint(rest, rest, MPFR_RNDN);
    mpfr_div_2si(rest, rest, 49, MPFR_RNDN);
    slot.minusLnHi = mpfr_get_d(rest, MPFR_RNDN);  // exact: |v| < 1, 49 bits at most
    mpfr_set_d(rest, slot.minusLnHi, MPFR_RNDN);
    mpfr_sub(rest, v, rest, MPFR_RNDN);
    slot.minusLnLo = mpfr_get_d(rest, MPFR_RNDN);
    slot.exponentCarry = 0;
  }
  mpfr_clears(v, rest, static_cast<mpfr_ptr>(nullptr));
}
