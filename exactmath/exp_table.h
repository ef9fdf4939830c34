#pragma once
// 2^(j/ExpTableSize) for j = 0 .. ExpTableSize-1, each as hi + lo: hi the value rounded to
// 64 bits, lo the rest rounded to 53 bits (about 117 bits together); and hi split in two
// halves of 32 bits for exact products. All but hi are doubles, which the x87 loads at the
// cost of one operation.

inline constexpr int ExpTableBits = 8;
inline constexpr int ExpTableSize = 1 << ExpTableBits;

struct ExpEntry {
  long double hi;
  double lo;
  double hiHigh, hiLow;  // hi = hiHigh + hiLow
};

struct ExpTableValues {
  ExpEntry entries[ExpTableSize];
  ExpTableValues();  // computed with MPFR
};

// Inline, so that a call costs only the check that the table is built.
inline const ExpEntry* ExpTable() {
  static const ExpTableValues values;
  return values.entries;
}
