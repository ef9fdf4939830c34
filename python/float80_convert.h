#pragma once
// 80-bit values across the Python boundary, every bit kept: out as numpy's np.longdouble
// (the same x87 format on x86-64 Linux), in from np.longdouble, other numpy floats, Python
// float and int (all exact in 80 bits), or decimal text read as kes2 reads its options.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

namespace py = pybind11;

py::object ToLongDouble(long double value);

// what names the value in the TypeError or ValueError raised for anything else.
long double LongDoubleFrom(py::handle value, const char* what);

// A sequence of three numbers (a position or a velocity), each read as above.
void ThreeLongDoublesFrom(py::handle value, const char* what, long double out[3]);
