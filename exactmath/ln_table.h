#pragma once
// The reduction table of Ln. A significand m in [1, 2) falls in slot i = the top LnTableBits
// bits of its fraction; reciprocal is a short approximation of 1/m for that slot (a
// multiple of 2^-LnReciprocalBits, so that m * reciprocal - 1 is computed exactly);
// -ln(reciprocal) = minusLnHi + minusLnLo, minusLnHi on the grid of 2^-49 like the high
// part of ln 2 (so that e ln2.hi + minusLnHi is exact), minusLnLo the rest to 53 bits.
// All are doubles, which the x87 loads at the cost of one operation. The last slot holds
// m just below 2, which Ln reads as m/2 just below 1 with one more in the exponent: its
// reciprocal is 1/2 and its -ln 0, the ln 2 being counted in the exponent (exponentCarry).

inline constexpr int LnTableBits = 8;
inline constexpr int LnTableSize = 1 << LnTableBits;
inline constexpr int LnReciprocalBits = 10;

struct LnSlot {
  double reciprocal;
  double minusLnHi, minusLnLo;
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
