/*
 * Converts Python values into C++ whole numbers and switches, with messages that name the
 * parameter and the accepted range. Both converters share the type-name helper. numpy's bool_ is
 * recognised by its type name and module, so numpy never has to be imported.
 */
#include "whole_number_convert.h"

#include <string>

namespace {

std::string TypeName(py::handle value) {
  return py::str(py::type::handle_of(value).attr("__name__"));
}

bool IsNumpyBool(py::handle value) {
  return TypeName(value) == "bool_" &&
         py::str(py::type::handle_of(value).attr("__module__")).cast<std::string>() == "numpy";
}

std::string Range(std::int64_t least, std::int64_t most) {
  return most == INT64_MAX ? "from " + std::to_string(least) + " up"
                           : "from " + std::to_string(least) + " to " + std::to_string(most);
}

}  // namespace

std::int64_t WholeNumberFrom(py::handle value, const char* what, std::int64_t least,
                             std::int64_t most) {
  const std::string expected = std::string(what) + " takes a whole number " + Range(least, most);
  // Bools are refused before __index__ is tried, because bool itself passes PyIndex_Check.
  if (PyBool_Check(value.ptr()) || IsNumpyBool(value) || !PyIndex_Check(value.ptr()))
    throw py::type_error(expected + ", not " + TypeName(value));
  const py::object whole = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!whole) throw py::error_already_set();
  int overflow = 0;
  // A number beyond long long sets overflow and is reported like one out of range, quoted as
  // Python prints it.
  const long long number = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
  if (overflow != 0 || number < least || number > most)
    throw py::value_error(expected + ", not " + std::string(py::str(whole)));
  return number;
}

bool SwitchFrom(py::handle value, const char* what) {
  if (PyBool_Check(value.ptr())) return value.ptr() == Py_True;
  if (IsNumpyBool(value)) return PyObject_IsTrue(value.ptr()) == 1;
  throw py::type_error(std::string(what) + " takes True or False, not " + TypeName(value));
}
