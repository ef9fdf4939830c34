#pragma once
// The run archive in Python: kestower2.RunArchive, and the archive a run writes.

#include <memory>
#include <string>

#include "bindings.h"
#include "engine/pass_runner.h"

class ArchiveWriter;
struct SceneBox;

void BindRunArchive(py::module_& m);

// The archive of one run of Scene.run or Scene.record when archive= names a file (nothing
// otherwise): started before the first pass (OSError when it cannot be written), fed every
// pass, and closed at the last complete pass, noting a fault. An archive already at the
// path is continued when its last pass is the scene, a change of the settings noted; any
// other file there is kept and the run refused (FileExistsError).
class RunArchiving {
 public:
  // checkpointEvery: None (spaced by pass time) or a whole number of passes.
  RunArchiving(SceneBox& box, const EngineSettings& settings, const py::object& path,
               const py::object& checkpointEvery);
  ~RunArchiving();
  PassObserver Observer(PassObserver afterPass = {});
  // outcome is null when the run was interrupted.
  void Close(const Scene& scene, const RunOutcome* outcome);

 private:
  std::string path_;
  std::unique_ptr<ArchiveWriter> writer_;
};
