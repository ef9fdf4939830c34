// The C library's square root, sine and cosine: on x86-64 they use only operations whose
// results IEEE 754 fixes (fsqrt; basic operations for sinl and cosl), so they agree on
// every processor. Called here so that what an exact result may use has one home.

#include <cmath>

#include "exactmath/exact_math.h"

long double Sqrt(long double x) {
  return ::sqrtl(x);
}
long double Sin(long double x) {
  return ::sinl(x);
}
long double Cos(long double x) {
  return ::cosl(x);
}
