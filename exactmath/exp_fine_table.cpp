/*
 * Builds each 2^(j/1024) with 256-bit MPFR and stores it as two doubles, hi the nearest and lo the
 * rounded rest.
 */
#include "exactmath/exp_fine_table.h"

#include <mpfr.h>

#include "exactmath/mpfr_values.h"

ExpFineTableValues::ExpFineTableValues() {
  FreeMpfrCachesAtThreadExit();
  mpfr_t v, rest;
  mpfr_inits2(256, v, rest, static_cast<mpfr_ptr>(nullptr));
  for (int j = 0; j < ExpFineTableSize; ++j) {
    mpfr_set_si(v, j, MPFR_RNDN);
    mpfr_div_2si(v, v, ExpFineTableBits, MPFR_RNDN);  // exact
    mpfr_exp2(v, v, MPFR_RNDN);
    entries[j].hi = mpfr_get_d(v, MPFR_RNDN);
    // Exact at 256 bits, so lo is rounded only once, from the true rest.
    mpfr_sub_d(rest, v, entries[j].hi, MPFR_RNDN);
    entries[j].lo = mpfr_get_d(rest, MPFR_RNDN);
  }
  mpfr_clears(v, rest, static_cast<mpfr_ptr>(nullptr));
}
