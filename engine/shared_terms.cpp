/*
 * Forms the PES terms of pes_terms.cpp with one Ln per base, which PowerOfLog reuses. The
 * pass-wide factors come from PassConstants. SharedPesTermSum adds T1 to the T2 and T3 of the
 * acting group, forming only the scales whose switch is on.
 */
#include "engine/shared_terms.h"

#include "engine/law_constants.h"
#include "engine/power.h"
#include "exactmath/exact_math.h"

long double SharedPesTermT1(long double r, const PassConstants& constants) {
  const long double q = T1Base * r;
  const long double t = T1InnerBase * r;
  const long double lnq = Ln(q);
  const long double lnt = Ln(t);

  const long double a = PowerOfLog(18, lnq);
  const long double b = constants.t1Coefficient * a;
  // Ln(q) is the same call on the same q that PesTermT1 makes inside each Power and here, so
  // reusing lnq keeps every bit.
  const long double c = (lnq * 19 + 1) * b;
  const long double first = PowerOfLog(-(PowerOfLog(19, lnq)), lnq) * c;

  const long double f = PowerOfLog(-2, lnt) * constants.t1Inner;
  const long double g = (1 - lnt) * f;

  return first - PowerOfLog(PowerOfLog(-1, lnt) * 75, lnt) * g;
}

PesScaleTerm SharedPesScaleTerm(const ScaleConstants& scale, long double r,
                                long double powerMinus2) {
  const long double v = scale.u * r;
  const long double lnv = Ln(v);
  const long double bracket = 2.5L - PowerOfLog(20, lnv);  // (2.5 - v^20), used twice

  // h1 = Power(-1, 0.1 u) comes from the pass constants; powerMinus2 = Power(-2, r) comes from the
  // caller.
  const long double h2 = powerMinus2 * scale.h1;
  const long double h3 = bracket * h2;
  const long double h4 = (1 - lnv) * h3;
  const long double h5 = PowerOfLog(18, lnv) * scale.u200;
  const long double K = h4 - lnv * h5;

  // Plain Power: the base (0.1 u) r is formed only here, so its logarithm cannot be shared.
  const long double expo = Power(-1, scale.tenthU * r) * bracket;
  const long double H = PowerOfLog(expo, lnv);
  return {H, K};
}

long double SharedPesTermSum(long double T1, long double r, long double powerMinus2,
                             const GroupConstants& g, const PassConstants& constants) {
  long double T2 = 0;
  if (!constants.t2Off) {
    const PesScaleTerm b = SharedPesScaleTerm(g.scaleB, r, powerMinus2);
    T2 = b.H * (-b.K);
  }
  long double T3 = 0;
  if (!constants.t3Off) {
    const PesScaleTerm c = SharedPesScaleTerm(g.scaleC, r, powerMinus2);
    const PesScaleTerm d = SharedPesScaleTerm(g.scaleD, r, powerMinus2);
    const PesScaleTerm f = SharedPesScaleTerm(g.scaleF, r, powerMinus2);
    // Kept in the grouping of PesScaleTermFor's callers: the C term first, then D and then F
    // subtracted.
    T3 = ((c.H * (-c.K)) - (d.H * d.K)) - (f.H * f.K);
  }
  return (T1 + T2) + T3;
}
