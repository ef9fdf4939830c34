/*
 * Builds the Python values and exceptions of kestower2._values from engine outcomes and I/O
 * failures, and raises them from C++. LoadValueClasses must run before ValueClass, FaultOf and
 * every raising function except RaiseFileWriteError, because they look classes up in the module it
 * stores. Each raise sets the Python error indicator and then throws error_already_set, so
 * pybind11 hands that exact exception object back to the interpreter.
 */
#include "errors.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "model/write_failure_text.h"
#include "path_convert.h"

namespace {

// A bare handle filled by release(): its reference is never dropped, so no Python code runs for it
// at process exit.
py::handle valuesModule;  // held for the life of the process

const char* KindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::InvalidOperation:
      return "invalid operation";
    case FaultKind::DivisionByZero:
      return "division by zero";
    case FaultKind::Overflow:
      return "overflow";
  }
  // Reached only for a kind the switch does not name.
  return "fault";
}

// Setting the indicator before throwing is what lets error_already_set carry this object, with its
// arguments, rather than a generic error.
[[noreturn]] void Raise(py::handle type, const py::object& error) {
  PyErr_SetObject(type.ptr(), error.ptr());
  throw py::error_already_set();
}

}  // namespace

void LoadValueClasses() {
  valuesModule = py::module_::import("kestower2._values").release();
}

py::object ValueClass(const char* name) {
  return valuesModule.attr(name);
}

py::object FaultOf(const RunOutcome& outcome) {
  if (!outcome.fault) return py::none();
  const FloatingPointFault& fault = *outcome.fault;
  return ValueClass("Fault")(KindName(fault.Kind()), fault.what(), outcome.faultStep, fault.Taon());
}

void RaiseSceneFileError(const InOutError& error, const std::string& fileName, bool writing) {
  // An errno of 0 means the program, not the system, refused, and is passed as None.
  const py::object systemNumber =
      error.SystemError() != 0 ? py::object(py::int_(error.SystemError())) : py::none();
  std::string why = writing ? WriteFailureText(fileName, error) : error.what();
  // The folder is named only when WriteFailureText added nothing to the plain message and the
  // system gave an errno; a bare name such as "out.k2" has an empty parent and is shown as "cannot
  // create a file in .: " followed by strerror's text.
  if (writing && why == error.what() && error.SystemError() != 0) {
    // Say what the system refused, not only the program's number ("File not found" for a
    // file that cannot be made in /proc).
    const std::string folder = std::filesystem::path(fileName).parent_path().string();
    why = "cannot create a file in " + (folder.empty() ? std::string(".") : folder) + ": " +
          std::strerror(error.SystemError());
  }
  const py::object value = ValueClass("scene_file_error")(systemNumber, why, PathText(fileName),
                                                          error.Number(), error.what());
  // scene_file_error is called as a function, so the type raised is whatever class its returned
  // value has.
  Raise(py::type::handle_of(value), value);
}

void RaiseFileWriteError(const InOutError& error, const std::string& fileName) {
  // Without a system errno, EIO is used so the OSError always carries a number.
  const int number = error.SystemError() != 0 ? error.SystemError() : EIO;
  const py::object value =
      py::module_::import("builtins")
          .attr("OSError")(number, WriteFailureText(fileName, error), PathText(fileName));
  Raise(py::type::handle_of(value), value);
}

void RaiseSceneJsonError(const std::string& message) {
  const py::object type = ValueClass("SceneJsonError");
  Raise(type, type(message));
}

void RaiseFaultError(py::handle fault, py::handle result) {
  const py::object type = ValueClass("FaultError");
  Raise(type, type(fault, result));
}
