#pragma once
// 2^(j/ExpTableSize) for j = 0 .. ExpTableSize-1, each as hi + lo: hi the value rounded to
// 64 bits, lo the rest rounded to 64 bits (about 128 bits together).

#include "exactmath/double_word.h"

inline constexpr int ExpTableBits = 8;
inline constexpr int ExpTableSize = 1 << ExpTableBits;

struct ExpTableValues {
  DoubleWord entries[ExpTableSize];
  ExpTableValues();  // computed with MPFR
};

// Inline, so that a call costs only the check that the table is built.
inline const DoubleWord* ExpTable() {
  static const ExpTableValues values;
  return values.entries;
}
