// kestower2._core: the engine, the scene files and the drawing of KesTower2 for Python.
// The package kestower2 re-exports everything; see its docstring.

#include "bindings.h"
#include "errors.h"

PYBIND11_MODULE(_core, m) {
  m.doc() = "The C++ core of kestower2; use the package kestower2.";
  LoadValueClasses();
  BindSettings(m);
  BindScene(m);
  for (const char* name : {"Settings", "Scene"}) m.attr(name).attr("__module__") = "kestower2";
}
