// kestower2._core: the engine, the scene files and the drawing of KesTower2 for Python.
// The package kestower2 re-exports everything; see its docstring.

#include "archive_binding.h"
#include "bindings.h"
#include "engine/pair_workers.h"
#include "errors.h"
#include "text_signatures.h"

PYBIND11_MODULE(_core, m) {
  m.doc() = "The C++ core of kestower2; use the package kestower2.";
  LoadValueClasses();
  // The classes are kestower2.Scene and kestower2.Settings to users (in signatures, help
  // and pickles): pybind11 takes a class's module from the module's name when binding it.
  const py::object ownName = m.attr("__name__");
  m.attr("__name__") = "kestower2";
  BindSettings(m);
  BindScene(m);
  BindFiles(m);
  BindRunArchive(m);
  m.def(
      "use_helper_threads",
      [](bool use) {
        PairWorkers::SetUse(use ? PairWorkers::Use::WhenFaster : PairWorkers::Use::Never);
      },
      py::arg("use"),
      R"(Whether the passes of this process share their work with the engine's helper
threads when that measurably pays (True, the default) or always run on the calling thread
alone (False). Results are the same bit for bit either way. A process that already keeps
every core busy with runs of its own, as a sweep's worker does, turns them off so that its
runs do not compete with each other for the cores.)");
  m.attr("__name__") = ownName;
  AddTextSignatures(m);
  AddTextSignatures(m.attr("Scene"));
  AddTextSignatures(m.attr("Settings"));
  AddTextSignatures(m.attr("RunArchive"));
}
