// Exp and Ln against MPFR on a million random arguments each, spread over exponents:
// not one value nor one fault flag may differ.

#include <gtest/gtest.h>

#include "exactmath/exact_math.h"
#include "tests/exactmath/random_arguments.h"

namespace {

constexpr std::uint64_t Count = 1000000;

void ExpectAllAgree(const Comparison& comparison) {
  EXPECT_EQ(comparison.mismatches, 0u);
  for (const std::string& line : comparison.first) ADD_FAILURE() << line;
}

TEST(ExactMathRandom, ExpAgreesWithMpfr) {
  ExpectAllAgree(CompareRandom(Exp, ReferenceExp, RandomExpArgument, 20261217, Count));
}

TEST(ExactMathRandom, LnAgreesWithMpfr) {
  ExpectAllAgree(CompareRandom(Ln, ReferenceLn, RandomLnArgument, 20261218, Count));
}

}  // namespace
