#pragma once
// Power(Exponent, Base) = exp(Exponent * ln Base), for Base > 0 only: Base 0 is a division
// by zero and a negative Base an invalid operation of the logarithm. Used for whole
// exponents too (r^-2 is exp(-2 ln r), never 1/(r*r)).

#include "exactmath/exact_math.h"

inline long double Power(long double Exponent, long double Base) {
  return Exp(Exponent * Ln(Base));
}

// Power(Exponent, Base) given lnBase = ln Base: the same operations after the logarithm, so
// the same value bit for bit. Lets several powers of one base share its logarithm.
inline long double PowerOfLog(long double Exponent, long double lnBase) {
  return Exp(Exponent * lnBase);
}
