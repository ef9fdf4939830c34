#pragma once
// The PES terms of one pair with their logarithms and powers shared: each logarithm of a
// base (q, t, v = u r, r) is taken once and every power of that base is formed from it
// with PowerOfLog. Every other operation is the one written in pes_terms.cpp, in the same
// grouping, so the values are those of PesTermT1 and PesScaleTermFor bit for bit.

#include "engine/pass_constants.h"
#include "engine/pes_terms.h"

// PesTermT1(r, ScopeSign) from the constants of the pass.
long double SharedPesTermT1(long double r, const PassConstants& constants);

// PesScaleTermFor(scale.u, r), given powerMinus2 = Power(-2, r).
PesScaleTerm SharedPesScaleTerm(const ScaleConstants& scale, long double r,
                                long double powerMinus2);

// (T1 + T2) + T3 for a pair at distance r acted on with group g, given T1 (0 when that term
// is off) and powerMinus2 = Power(-2, r); the terms switched off are 0, as written.
long double SharedPesTermSum(long double T1, long double r, long double powerMinus2,
                             const GroupConstants& g, const PassConstants& constants);
