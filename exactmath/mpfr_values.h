#pragma once
// Correctly rounded values from MPFR: the slow path of Exp and Ln for the rare arguments
// whose fast result lies too close to a rounding boundary to be decided, and the source of
// the tables. MPFR's results are defined bit for bit and computed with integer operations.

// MPFR keeps caches (of constants such as log 2) and a pool of temporaries per thread, which
// a thread that ends keeps for ever. Called by every use of MPFR here: the calling thread
// frees them as it ends.
void FreeMpfrCachesAtThreadExit();

// exp(x) rounded to nearest-even in the 80-bit format, subnormal results included
// (+inf when it is too large; no flag raised).
long double MpfrExp(long double x);

// ln(x) rounded to nearest-even, for finite x > 0.
long double MpfrLn(long double x);
