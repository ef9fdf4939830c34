#pragma once
// The three terms of the PES formula for one pair at distance r. Each is the derivative
// with respect to r of one or more terms of a potential, numbered as in the captions of
// the switches "(1+6)'", "(2)'" and "(3-:-5)'".

// T1 = ScopeSign f1'(r) - 125e-14 f6'(r), f1 = q^(-(q^19)), f6 = t^(75/t), q = 4.725 r,
// t = 0.09 r. Independent of the parameters.
long double PesTermT1(long double r, int scopeSign);

// H = v^expo with expo = (0.1 u r)^-1 (2.5 - v^20), v = u r; K = d(expo ln v)/dr, so
// H K is dH/dr. The scale u is 1.029 divided by one parameter.
struct PesScaleTerm {
  long double H;
  long double K;
};
PesScaleTerm PesScaleTermFor(long double u, long double r);
