#pragma once
// Constants of the law: the 80-bit floats nearest to these decimals.

inline constexpr long double ScaleNumerator = 1.029L;  // u = 1.029 / P
inline constexpr long double T1Base = 4.725L;          // q = 4.725 r
inline constexpr long double T1InnerBase = 0.09L;      // t = 0.09 r
inline constexpr long double ScaleTenth = 0.1L;        // (0.1 u)^-1
