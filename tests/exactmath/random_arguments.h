#pragma once
// Random arguments for Exp and Ln spread over exponents, not only uniform: every binade
// of the range that matters is drawn about as often, with a random 64-bit significand.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/exactmath/mpfr_reference.h"

// |x| from 2^-70 to the overflow and underflow thresholds and a little beyond, both signs.
long double RandomExpArgument(std::mt19937_64& random);

// x > 0 over the whole range (subnormals included); a third of them close to 1.
long double RandomLnArgument(std::mt19937_64& random);

struct Comparison {
  std::uint64_t mismatches = 0;
  std::vector<std::string> first;  // the first few disagreements, described
};

// count arguments from draw, seeded with seed, each compared with the reference.
Comparison CompareRandom(ExactFunction function, ReferenceFunction reference,
                         long double (*draw)(std::mt19937_64&), std::uint64_t seed,
                         std::uint64_t count);
