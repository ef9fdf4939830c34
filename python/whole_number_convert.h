#pragma once
// Whole numbers and switches across the Python boundary, with messages of their own in
// place of pybind11's generic ones: int and numpy integers (anything with __index__) are
// whole numbers; bool and numpy's bool_ are switches. Floats, text and bools are not
// whole numbers, even 1.0.

#include <pybind11/pybind11.h>

#include <cstdint>

namespace py = pybind11;

// value when it is a whole number from least to most: TypeError for anything else that is
// not a whole number, ValueError for one out of range, both naming what.
std::int64_t WholeNumberFrom(py::handle value, const char* what, std::int64_t least,
                             std::int64_t most);

// True or False from bool or numpy.bool_; TypeError naming what for anything else.
bool SwitchFrom(py::handle value, const char* what);
