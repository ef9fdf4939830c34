#pragma once
// The values and errors of kestower2._values, made and raised from C++.

#include <pybind11/pybind11.h>

#include <string>

#include "engine/pass_runner.h"
#include "model/io_error.h"

namespace py = pybind11;

// Imports kestower2._values once; called when the extension is loaded.
void LoadValueClasses();

// A class of kestower2._values by name ("Fault", "Trajectory", ...).
py::object ValueClass(const char* name);

// The Fault of an outcome, or None.
py::object FaultOf(const RunOutcome& outcome);

// SceneFileError: errno the system's number (None for a short read), of the OSError
// subclass that number makes (FileNotFoundError...), strerror why (for a write, what
// about the path stops it), program_errno and program_message the program's own.
[[noreturn]] void RaiseSceneFileError(const InOutError& error, const std::string& fileName,
                                      bool writing = false);
// OSError for a file other than a scene that cannot be written: the system's errno (Python
// makes it FileNotFoundError, PermissionError...) and kes2's words for why.
[[noreturn]] void RaiseFileWriteError(const InOutError& error, const std::string& fileName);
[[noreturn]] void RaiseSceneJsonError(const std::string& message);
// FaultError carrying fault (a Fault) and result (what the run did up to it).
[[noreturn]] void RaiseFaultError(py::handle fault, py::handle result);
