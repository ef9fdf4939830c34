// kestower2._core: the engine, the scene files and the drawing of KesTower2 for Python.
// The package kestower2 re-exports everything; see its docstring.

#include "bindings.h"
#include "errors.h"

PYBIND11_MODULE(_core, m) {
  m.doc() = "The C++ core of kestower2; use the package kestower2.";
  LoadValueClasses();
  // The classes are kestower2.Scene and kestower2.Settings to users (in signatures, help
  // and pickles): pybind11 takes a class's module from the module's name when binding it.
  const py::object ownName = m.attr("__name__");
  m.attr("__name__") = "kestower2";
  BindSettings(m);
  BindScene(m);
  m.attr("__name__") = ownName;
}
