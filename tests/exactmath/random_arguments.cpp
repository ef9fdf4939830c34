/*
 * Draws random 80-bit arguments binade by binade: it first picks an exponent uniformly and then a
 * random 64-bit significand. CompareRandom runs count draws from one generator seeded with seed,
 * so a run can be repeated. It counts the mismatches and keeps the first ten descriptions.
 */
#include "tests/exactmath/random_arguments.h"

#include "exactmath/float80_bits.h"

namespace {

long double WithExponent(std::mt19937_64& random, int exponent, bool negative) {
  // Setting bit 63, the explicit integer bit, makes the value normal and puts it in [2^exponent,
  // 2^(exponent+1)).
  const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
  return FromFields(significand, static_cast<unsigned>(exponent + Float80Bias), negative);
}

int Uniform(std::mt19937_64& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

}  // namespace

long double RandomExpArgument(std::mt19937_64& random) {
  // 2^13 <= |x| < 2^14 holds both thresholds (about 11357 and -11400).
  return WithExponent(random, Uniform(random, -70, 13), random() & 1);
}

long double RandomLnArgument(std::mt19937_64& random) {
  // The sum 1 + d is rounded to long double, so for the smallest |d| it can round to 1 itself.
  if (random() % 3 == 0)  // 1 + d with |d| from 2^-66 to 2^-1
    return 1 + WithExponent(random, Uniform(random, -66, -1), random() & 1);
  // The 63 exponents from -16445 to -16383 fall below the normal range and take the subnormal
  // branch.
  const int exponent = Uniform(random, -16445, 16383);
  if (exponent >= -16382) return WithExponent(random, exponent, false);
  // A subnormal: its significand has fewer bits.
  const int bits = exponent + 16445;
  // The mask keeps bits + 1 low bits, so the value stays below 2^(exponent+1). For example,
  // exponent -16383 gives bits 62 and at most 63 significand bits, while exponent -16445 leaves
  // only 0 or 1.
  const std::uint64_t significand = random() & ((std::uint64_t{2} << bits) - 1);
  // A zero significand becomes 1, the smallest subnormal, so x is always positive.
  return FromFields(significand == 0 ? 1 : significand, 0, false);
}

Comparison CompareRandom(ExactFunction function, ReferenceFunction reference,
                         long double (*draw)(std::mt19937_64&), std::uint64_t seed,
                         std::uint64_t count) {
  std::mt19937_64 random(seed);
  Comparison result;
  for (std::uint64_t n = 0; n < count; ++n) {
    const long double x = draw(random);
    std::string disagreement = Disagreement(function, reference, x);
    if (disagreement.empty()) continue;
    ++result.mismatches;
    // Every mismatch is counted, but only the first ten descriptions are kept.
    if (result.first.size() < 10) result.first.push_back(std::move(disagreement));
  }
  return result;
}
