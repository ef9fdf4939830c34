#pragma once
// The mathematical functions an exact result may use, in the 80-bit type. Exp and Ln are
// our own and correctly rounded (the exact value rounded once, to nearest, ties to even),
// so that they give the same bits on every processor and under emulation; the processor's
// own exp/log instructions differ between makers in the last bits. Sqrt, Sin and Cos are
// the C library's, which on x86-64 use only operations whose results IEEE 754 fixes.
//
// Flags: Exp raises overflow (and gives +inf) when the rounded result is too large; Ln
// raises division by zero for +-0 (-inf) and invalid for a negative argument (NaN). A NaN
// argument gives a quiet NaN (a signalling one raises invalid); Exp(-inf) = +0,
// Exp(+inf) = +inf and Ln(+inf) = +inf raise nothing. Underflow and inexact may be raised;
// nothing else. The caller's rounding mode and precision control do not change the result.

long double Exp(long double x);
long double Ln(long double x);

long double Sqrt(long double x);
long double Sin(long double x);
long double Cos(long double x);
