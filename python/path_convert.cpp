/*
 * Converts Python path arguments to the raw file-name bytes the C++ side opens, and converts
 * stored names back to Python's text form, both through the os module's filesystem encoding.
 */
#include "path_convert.h"

std::string PathFrom(py::handle path, const char* what) {
  const py::module_ os = py::module_::import("os");
  if (!py::isinstance<py::str>(path) && !py::isinstance<py::bytes>(path) &&
      !py::hasattr(path, "__fspath__"))
    throw py::type_error(std::string(what) + " takes a path (str, bytes or os.PathLike), not " +
                         std::string(py::str(py::type::handle_of(path).attr("__name__"))));
  return os.attr("fsencode")(path).cast<std::string>();
}

py::object PathText(const std::string& path) {
  return py::module_::import("os").attr("fsdecode")(py::bytes(path));
}
