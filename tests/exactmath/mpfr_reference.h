#pragma once
// What Exp and Ln must give, from MPFR: the exact value rounded once to the 80-bit format
// (subnormals included), and the fault flags the engine reads (invalid, division by zero,
// overflow) that the call must leave.

#include <cfenv>
#include <cstdint>
#include <string>

struct Expected {
  long double value;
  int flags;  // of FaultFlags
};

inline constexpr int FaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

Expected ReferenceExp(long double x);
Expected ReferenceLn(long double x);

using ExactFunction = long double (*)(long double);
using ReferenceFunction = Expected (*)(long double);

// Calls function on x with the flags cleared; empty when value and flags are as expected,
// else a line saying what differs.
std::string Disagreement(ExactFunction function, ReferenceFunction reference, long double x);

// The 10 bytes of x in hexadecimal, sign and exponent first.
std::string Hex(long double x);
