#pragma once
// 2^(j/ExpFineTableSize) for j = 0 .. ExpFineTableSize-1 as hi + lo, two doubles (about 106
// bits): the table of Exp's first stage, fine enough that a short polynomial in one long
// double serves, small enough (16 KiB) to stay in the first-level cache.

inline constexpr int ExpFineTableBits = 10;
inline constexpr int ExpFineTableSize = 1 << ExpFineTableBits;

struct ExpFineEntry {
  double hi, lo;
};

struct ExpFineTableValues {
  ExpFineEntry entries[ExpFineTableSize];
  ExpFineTableValues();  // computed with MPFR
};

// Inline, so that a call costs only the check that the table is built.
inline const ExpFineEntry* ExpFineTable() {
  static const ExpFineTableValues values;
  return values.entries;
}
