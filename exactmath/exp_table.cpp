/*
 * Builds each 2^(j/256) with 256-bit MPFR as a 64-bit long double hi plus a double lo, the exactly
 * computed rest rounded once.
 */
#include "exactmath/exp_table.h"

#include <mpfr.h>

#include "exactmath/double_word.h"
#include "exactmath/mpfr_values.h"

ExpTableValues::ExpTableValues() {
  FreeMpfrCachesAtThreadExit();
  mpfr_t v, rest;
  mpfr_inits2(256, v, rest, static_cast<mpfr_ptr>(nullptr));
  for (int j = 0; j < ExpTableSize; ++j) {
    mpfr_set_si(v, j, MPFR_RNDN);
    mpfr_div_2si(v, v, ExpTableBits, MPFR_RNDN);  // exact
    mpfr_exp2(v, v, MPFR_RNDN);
    entries[j].hi = mpfr_get_ld(v, MPFR_RNDN);
    mpfr_set_ld(rest, entries[j].hi, MPFR_RNDN);
    mpfr_sub(rest, v, rest, MPFR_RNDN);
    entries[j].lo = mpfr_get_d(rest, MPFR_RNDN);
    // hiHigh times a 32-bit half of rh is then exact, which the second stage's product T (1 + rh)
    // relies on.
    const DoubleWord split = Split(entries[j].hi);
    entries[j].hiHigh = static_cast<double>(split.hi);  // 32 bits each: exact
    entries[j].hiLow = static_cast<double>(split.lo);
  }
  mpfr_clears(v, rest, static_cast<mpfr_ptr>(nullptr));
}
