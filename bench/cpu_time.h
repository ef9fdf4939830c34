#pragma once
// Processor time, for the benchmarks that check what the threads use while nothing runs.

// User and system time of every thread of the process so far.
double ProcessCpuSeconds();

// User and system time of the calling thread so far.
double ThisThreadCpuSeconds();
