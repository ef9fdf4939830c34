/*
 * Moves 80-bit long double values between C++ and Python without losing bits. Output goes through
 * a one-element numpy longdouble array whose element comes back as an np.longdouble scalar. Input
 * accepts decimal text, Python float and int, and numpy scalars or 0-d arrays of float or integer
 * dtype, each routed to an exact conversion; text and integers too large for long long are parsed
 * under the engine's floating-point environment. Booleans and anything else raise TypeError naming
 * the parameter.
 */
#include "float80_convert.h"

#include <cstring>
#include <string>

#include "fp_environment.h"
#include "model/number_text.h"
#include "model/user_error.h"

namespace {

std::string TypeName(py::handle value) {
  return py::str(py::type::handle_of(value).attr("__name__"));
}

[[noreturn]] void RaiseNotANumber(py::handle value, const char* what) {
  throw py::type_error(std::string(what) +
                       " takes a number (np.longdouble, another numpy float, float or int) or "
                       "decimal text such as '0.001', not " +
                       TypeName(value));
}

long double FromText(const std::string& text, const char* what) {
  try {
    // The guard sits inside the try, so the caller's environment is already restored when the
    // ValueError is thrown.
    EngineFpEnvironment nearest;
    return ParseFloat(text, '.');
  } catch (const ConvertError& e) {
    throw py::value_error(std::string(what) + ": " + e.what());
  }
}

}  // namespace

py::object ToLongDouble(long double value) {
  py::array_t<long double> one(1);
  // The bytes are copied into the array's storage; PySequence_GetItem returns a new reference to
  // the element, which reinterpret_steal takes over without another increment.
  std::memcpy(one.mutable_data(), &value, sizeof value);
  return py::reinterpret_steal<py::object>(PySequence_GetItem(one.ptr(), 0));
}

long double LongDoubleFrom(py::handle value, const char* what) {
  if (py::isinstance<py::str>(value)) return FromText(value.cast<std::string>(), what);
  // bool is a subclass of int, so it is refused here before the PyLong check would read True as 1.
  if (PyBool_Check(value.ptr())) RaiseNotANumber(value, what);
  // A Python float is a double, which widens to long double exactly.
  if (PyFloat_Check(value.ptr())) return PyFloat_AsDouble(value.ptr());
  if (PyLong_Check(value.ptr())) {
    int overflow = 0;
    const long long whole = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    // Larger ints take the text path: 2**64 becomes "18446744073709551616", read exactly because
    // it is a power of two.
    if (overflow == 0) return static_cast<long double>(whole);  // exact: 64-bit significand
    return FromText(py::str(value).cast<std::string>(), what);
  }
  // numpy scalars and 0-d arrays of a floating or integer type.
  const py::module_ numpy = py::module_::import("numpy");
  // numpy.generic covers scalars such as np.float32 or np.int64; asarray turns them into 0-d
  // arrays so one dtype and ndim check serves both, and arrays of any other shape fall through to
  // the TypeError.
  if (py::isinstance(value, numpy.attr("generic")) || py::isinstance<py::array>(value)) {
    const py::array array = py::reinterpret_borrow<py::array>(numpy.attr("asarray")(value));
    const char kind = array.dtype().kind();
    if (array.ndim() == 0 && (kind == 'f' || kind == 'i' || kind == 'u')) {
      // forcecast converts the float or integer dtype to long double; 64-bit integers fit the
      // 64-bit significand, so nothing is rounded.
      const auto exact = py::array_t<long double, py::array::forcecast>::ensure(array);
      long double result;
      std::memcpy(&result, exact.data(), sizeof result);
      return result;
    }
  }
  RaiseNotANumber(value, what);
}

void ThreeLongDoublesFrom(py::handle value, const char* what, long double out[3]) {
  const std::string name(what);
  if (py::isinstance<py::array>(value)) {
    const py::array array = py::reinterpret_borrow<py::array>(value);
    if (array.ndim() != 1 || array.shape(0) != 3)
      throw py::value_error(name + " takes three numbers, not an array of shape " +
                            std::string(py::str(value.attr("shape"))));
    // Indexing gives each element as a numpy scalar, so it goes through the same checks as a
    // single value whatever the array's dtype.
    for (int n = 0; n < 3; ++n) out[n] = LongDoubleFrom(value[py::int_(n)], what);
    return;
  }
  // A str is a sequence too, so "1,2" is refused here rather than read character by character.
  if (py::isinstance<py::str>(value) || !py::isinstance<py::sequence>(value))
    throw py::type_error(name + " takes three numbers, not " + TypeName(value));
  const py::sequence items = py::reinterpret_borrow<py::sequence>(value);
  if (py::len(items) != 3)
    throw py::value_error(name + " takes three numbers, not " + std::to_string(py::len(items)));
  for (std::size_t n = 0; n < 3; ++n) out[n] = LongDoubleFrom(items[n], what);
}
