/*
 * Evaluates the PES terms literally from r: each power is its own Power(Exponent, Base), which
 * takes its own logarithm, so these operands and groupings are the values the shared evaluation
 * must match bit for bit.
 */
#include "engine/pes_terms.h"

#include "engine/law_constants.h"
#include "engine/power.h"
#include "exactmath/exact_math.h"

long double PesTermT1(long double r, int scopeSign) {
  const long double q = T1Base * r;
  const long double t = T1InnerBase * r;

  const long double a = Power(18, q);
  const long double b = (static_cast<long double>(-scopeSign) * T1Base) * a;
  const long double c = (Ln(q) * 19 + 1) * b;
  // Power(-(q^19), q) is q^(-(q^19)), which is f1, times its derivative factor c.
  const long double first = Power(-(Power(19, q)), q) * c;

  const long double m = ((Power(-14, 10) * 125) * T1InnerBase) * 75;
  const long double f = Power(-2, t) * m;
  const long double g = (1 - Ln(t)) * f;

  // Power(-1, t) * 75 is 75/t, so the power subtracted here is f6 = t^(75/t).
  return first - Power(Power(-1, t) * 75, t) * g;
}

PesScaleTerm PesScaleTermFor(long double u, long double r) {
  const long double v = u * r;

  const long double h1 = Power(-1, ScaleTenth * u);
  const long double h2 = Power(-2, r) * h1;
  const long double h3 = (2.5L - Power(20, v)) * h2;
  const long double h4 = (1 - Ln(v)) * h3;
  const long double h5 = Power(18, v) * (u * 200);
  const long double K = h4 - Ln(v) * h5;

  const long double expo = Power(-1, (ScaleTenth * u) * r) * (2.5L - Power(20, v));
  const long double H = Power(expo, v);
  return {H, K};
}
