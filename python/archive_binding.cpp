// kestower2.RunArchive: a run archive read back, any pass of it as a Scene bit for bit; and
// the archive a run or a recording writes as it goes (Scene.run/record(..., archive=path)).

#include "archive_binding.h"

#include <pybind11/stl.h>
#include <sys/stat.h>

#include <cerrno>
#include <limits>
#include <memory>
#include <optional>

#include "errors.h"
#include "path_convert.h"
#include "run_archive/archive_writer.h"
#include "run_archive/run_archive.h"
#include "scene_access.h"
#include "scene_box.h"
#include "whole_number_convert.h"

namespace {

[[noreturn]] void RaiseOsError(const InOutError& error, const std::string& path) {
  // Falls back to EIO when the failure carries no system error, so Python always receives an error
  // number.
  const int number = error.SystemError() != 0 ? error.SystemError() : EIO;
  const py::object value = py::module_::import("builtins")
                               .attr("OSError")(number, std::string(error.what()), PathText(path));
  // Python's OSError picks a subclass from the number, such as FileNotFoundError for ENOENT. The
  // error is raised with the type of the built object so that subclass reaches the caller.
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(value.ptr())), value.ptr());
  // pybind11 passes on the Python error already set instead of making its own.
  throw py::error_already_set();
}

std::unique_ptr<RunArchive> OpenArchive(const py::object& pathArg) {
  const std::string path = PathFrom(pathArg, "path");
  try {
    // A file that opens but does not parse becomes ValueError, and a failure to read it becomes
    // OSError.
    return std::make_unique<RunArchive>(RunArchive::Open(path));
  } catch (const ArchiveFormatError& e) {
    throw py::value_error("cannot read " + path + ": " + e.what());
  } catch (const InOutError& e) {
    RaiseOsError(e, path);
  }
}

std::int64_t CheckedPass(const RunArchive& archive, std::int64_t step) {
  // Valid steps run from 0 to Last inclusive: with Last 100, step 100 is accepted and step 101
  // raises IndexError.
  if (step < 0 || step > archive.Last())
    throw py::index_error("the archive holds steps 0 to " + std::to_string(archive.Last()) +
                          ", not " + std::to_string(step));
  return step;
}

SceneBox SceneAt(RunArchive& archive, std::int64_t step) {
  SceneBox box;
  // The returned scene's record buffer starts from the archive's starting record instead of zeros.
  box.scene.SceneBuffer = archive.Header().start;
  archive.PutAt(CheckedPass(archive, step), box.scene);
  return box;
}

py::object FaultOfArchive(const RunArchive& archive) {
  const auto& fault = archive.Fault();
  // A fault is reported only when it belongs to the archive's last pass.
  if (!fault || fault->position != archive.Last()) return py::none();
  RunOutcome outcome;
  outcome.fault = FloatingPointFault(fault->kind, fault->taon);
  outcome.faultStep = fault->step;
  return FaultOf(outcome);
}

py::list Changes(const RunArchive& archive) {
  py::list changes;
  for (const auto& [step, settings] : archive.Changes())
    changes.append(py::make_tuple(step, settings.engine));
  return changes;
}

// Frames at range(start, stop, every), replayed pass by pass.
py::object Trajectory(RunArchive& archive, std::int64_t start, std::optional<std::int64_t> stop,
                      std::int64_t every) {
  // Without a stop, the range runs through the last step, because stop is exclusive.
  const std::int64_t end = stop.value_or(archive.Last() + 1);
  if (every < 1) throw py::value_error("every takes a whole number from 1 up");
  // Stop may equal Last + 1; start equal to stop gives zero frames.
  if (start < 0 || end > archive.Last() + 1 || start > end)
    throw py::index_error("the archive holds steps 0 to " + std::to_string(archive.Last()));
  std::vector<std::int64_t> steps;
  std::vector<long double> values;
  Scene scene;
  // With start 0, stop 10 and every 3, the frames are steps 0, 3, 6 and 9.
  for (std::int64_t step = start; step < end; step += every) {
    archive.PutAt(step, scene);
    steps.push_back(step);
    const std::size_t at = values.size();
    // Each frame takes 6 values for each of the 60 slots, 360 in all, filled slot by slot in taon
    // order.
    values.resize(at + 6 * Scene::TaonCount);
    for (int k = 1; k <= Scene::TaonCount; ++k) ReadTaonState(scene, k, &values[at + 6 * (k - 1)]);
  }
  const auto count = static_cast<py::ssize_t>(steps.size());
  py::array frames =
      py::array_t<long double>({count, py::ssize_t{Scene::TaonCount}, py::ssize_t{6}});
  std::copy(values.begin(), values.end(), static_cast<long double*>(frames.mutable_data()));
  // Presence is read from the scene as the last replayed frame left it.
  py::array present = py::array_t<std::uint8_t>(Scene::TaonCount, PresenceBytes(scene));
  return ValueClass("Trajectory")(py::array_t<std::int64_t>(count, steps.data()), frames, present,
                                  py::none());
}

// A kept run is never replaced: what is at path and cannot be continued is left as it is,
// and the run refused with FileExistsError.
[[noreturn]] void RaiseKept(const std::string& why, const std::string& path) {
  const py::object value =
      py::module_::import("builtins")
          .attr("OSError")(EEXIST, why + "; it was left as it was and nothing was run",
                           PathText(path));
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(value.ptr())), value.ptr());
  throw py::error_already_set();
}

// The writer of the run: a new archive, or the one at path continued when its last pass is
// the scene (as kes2 run RUN --steps N --archive RUN goes on), noting changed settings.
std::unique_ptr<ArchiveWriter> StartWriter(const std::string& path, const Scene& scene,
                                           const EngineSettings& settings, ArchiveSpacing spacing) {
  struct stat st {};
  // A missing path, or one that is not a regular file, gets a new archive.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::make_unique<ArchiveWriter>(path, scene, settings, spacing);
  std::optional<RunArchive> archive;
  try {
    archive.emplace(RunArchive::Open(path));
  } catch (const ArchiveFormatError& e) {
    // An existing file that is not an archive is left untouched; the run is refused with
    // FileExistsError.
    RaiseKept("the file cannot be continued (" + std::string(e.what()) + ")", path);
  }
  try {
    ArchiveWriter::CheckContinuable(*archive);
  } catch (const ArchiveFormatError& e) {
    // A readable archive that cannot be continued raises ValueError instead.
    throw py::value_error("cannot continue " + path + ": " + e.what());
  }
  const PassState& last = archive->At(archive->Last()).state;
  // An archive is continued only when the scene equals its last pass, so the passes stay unbroken.
  if (!SceneHoldsState(scene, scene, last))
    RaiseKept("the file holds another run: its last pass, " + std::to_string(archive->Last()) +
                  " (step " + std::to_string(last.StepNumber) + "), is not this scene (step " +
                  std::to_string(scene.StepNumber) +
                  "), and a run continues an archive only from its last pass (name a new file, "
                  "or go on from RunArchive(path).scene_at(" +
                  std::to_string(archive->Last()) + "))",
              path);
  return std::make_unique<ArchiveWriter>(path, *archive, spacing);
}

}  // namespace

RunArchiving::RunArchiving(SceneBox& box, const EngineSettings& settings, const py::object& path,
                           const py::object& checkpointEvery) {
  if (path.is_none()) {
    // Without an archive, no writer is made and checkpoint_every is refused if given.
    if (!checkpointEvery.is_none())
      throw py::value_error(
          "checkpoint_every goes with archive=: it spaces an archive's checkpoints");
    return;
  }
  ArchiveSpacing spacing;
  if (!checkpointEvery.is_none())
    spacing.checkpointEvery = WholeNumberFrom(checkpointEvery, "checkpoint_every", 1,
                                              std::numeric_limits<std::int32_t>::max());
  path_ = PathFrom(path, "archive");
  // The archive starts from the scene as its file would be, taken as a run takes it.
  SceneInUse use(box);
  AlignAllCopies(box.scene, box.scene);
  try {
    writer_ = StartWriter(path_, box.scene, settings, spacing);
    // The writer is told about the starting scene before any pass runs.
    writer_->BeforePass(box.scene, settings);
  } catch (const InOutError& e) {
    RaiseFileWriteError(e, path_);
  }
}

RunArchiving::~RunArchiving() = default;

PassObserver RunArchiving::Observer(PassObserver afterPass) {
  // Without an archive, the caller's observer is used unchanged.
  if (!writer_) return afterPass;
  return [this, afterPass](const Scene& scene) {
    // Each pass is written to the archive before the caller's observer sees it.
    writer_->AfterPass(scene, scene);
    if (afterPass) afterPass(scene);
  };
}

void RunArchiving::Close(const Scene& scene, const RunOutcome* outcome) {
  if (!writer_) return;
  try {
    // A fault is recorded before closing, so the closed archive carries it.
    if (outcome && outcome->fault) writer_->RecordFault(*outcome->fault, outcome->faultStep);
    writer_->Close(scene, scene);
  } catch (const InOutError& e) {
    RaiseFileWriteError(e, path_);
  }
}

void BindRunArchive(py::module_& m) {
  py::class_<RunArchive>(m, "RunArchive", R"(A run archive (kes2 run --archive, Scene.run(...,
archive=path)) read back. Steps are counted from 0, the start of the archive; len() is the
number of steps it holds (0 to steps). scene_at(step) is the scene after that many passes,
bit for bit as the run made it, replayed from the nearest checkpoint with the settings in
force for each pass.)")
      .def(py::init(&OpenArchive), py::arg("path"))
      .def("__len__", [](const RunArchive& a) { return a.Last() + 1; })
      .def_property_readonly("steps", &RunArchive::Last, "The last step the archive holds.")
      .def(
          "scene_at",
          [](RunArchive& a, std::int64_t step) { return PackageScene(SceneAt(a, step)); },
          py::arg("step"), "The Scene at step, bit for bit.")
      .def(
          "settings_at",
          [](const RunArchive& a, std::int64_t step) {
            // CheckedPass makes an out-of-range step raise IndexError here as in scene_at.
            return SettingsInForce(a.Changes(), CheckedPass(a, step)).engine;
          },
          py::arg("step"), "The Settings the pass to step ran with (dt and parameters: scene_at).")
      .def_property_readonly("changes", &Changes,
                             "(step, Settings) from which each setting was in force.")
      .def_property_readonly("fault", &FaultOfArchive,
                             "The Fault that ended the run after its last step, or None.")
      .def_property_readonly("checkpoints",
                             [](const RunArchive& a) {
                               py::list steps;
                               // Lists the step of each checkpoint, in the archive's own order.
                               for (const auto& entry : a.CheckpointOffsets())
                                 steps.append(entry.first);
                               return steps;
                             })
      .def(
          "__iter__",
          [](RunArchive& a) {
            py::list scenes;
            // Every checkpoint scene is replayed up front, before iteration starts.
            for (const auto& entry : a.CheckpointOffsets())
              scenes.append(py::make_tuple(entry.first, PackageScene(SceneAt(a, entry.first))));
            return py::iter(scenes);
          },
          "(step, Scene) of each checkpoint.")
      .def("trajectory", &Trajectory, py::arg("start") = 0, py::arg("stop") = py::none(),
           py::arg("every") = 1,
           "A Trajectory of the steps range(start, stop, every), replayed from the archive.");
}
