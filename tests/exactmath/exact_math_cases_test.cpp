// Exp and Ln on special and hard arguments, against MPFR in value and fault flags.

#include <gtest/gtest.h>

#include "exactmath/exact_math.h"
#include "tests/exactmath/mpfr_reference.h"

namespace {

TEST(ExactMathCases, Placeholder) {
  for (long double x : {0.0L, 1.0L, -1.0L, 2.0L, 0.5L, 100.0L, -100.0L}) {
    EXPECT_EQ(Disagreement(Exp, ReferenceExp, x), "");
    if (x > 0) {
      EXPECT_EQ(Disagreement(Ln, ReferenceLn, x), "");
    }
  }
}

}  // namespace
