#pragma once
// inspect.signature, help() and IDEs read a built-in function's parameters from a first
// docstring line "name(a, b=1)\n--\n\n". pybind11 writes its own typed line instead, which
// they do not read; this adds theirs in front, from pybind11's, for every function and
// method of owner (a module or a class). pybind11's line stays, with its types.

#include "bindings.h"

void AddTextSignatures(py::handle owner);
