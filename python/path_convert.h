#pragma once
// File names across the Python boundary as Python's own open() takes them: str, bytes or
// any os.PathLike, names that are not UTF-8 included (os.fsencode's bytes are the name).

#include <pybind11/pybind11.h>

#include <string>

namespace py = pybind11;

// The name's bytes; TypeError naming what for anything that is not a path.
std::string PathFrom(py::handle path, const char* what);

// The name as Python shows it (os.fsdecode), for errors' filename.
py::object PathText(const std::string& path);
