#pragma once
// The reduction table of Ln. A significand m in [1, 2) falls in slot i = the top LnTableBits
// bits of its fraction; Reciprocal is a short approximation of 1/m for that slot (a multiple
// of 2^-LnReciprocalBits, so that m * Reciprocal - 1 is computed exactly), MinusLn is
// -ln(Reciprocal) as hi + lo. The last slot holds m just below 2, which Ln reads as m/2 just
// below 1 with one more in the exponent: its Reciprocal is 1/2 and its MinusLn 0, the
// ln 2 being counted in the exponent (ExponentCarry).

#include "exactmath/double_word.h"

inline constexpr int LnTableBits = 8;
inline constexpr int LnTableSize = 1 << LnTableBits;
inline constexpr int LnReciprocalBits = 10;

struct LnSlot {
  long double reciprocal;
  DoubleWord minusLn;
  int exponentCarry;
};

struct LnTableValues {
  LnSlot slots[LnTableSize];
  LnTableValues();  // computed with MPFR
};

// Inline, so that a call costs only the check that the table is built.
inline const LnSlot* LnTable() {
  static const LnTableValues values;
  return values.slots;
}
