// Scene.step, Scene.run and Scene.record: passes of the engine with the interpreter lock
// released, Ctrl-C noticed between passes, faults raised as FaultError.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "archive_binding.h"
#include "bindings.h"
#include "errors.h"
#include "fp_environment.h"
#include "render/frame_schedule.h"
#include "run_progress.h"
#include "scene_access.h"
#include "scene_box.h"
#include "signal_check.h"
#include "whole_number_convert.h"

namespace {

constexpr std::int64_t LastStep = std::numeric_limits<std::int32_t>::max();

// The step counter is 32-bit, as kes2 run's: a run that would take it past 2147483647 is
// refused before its first pass rather than wrapping.
void CheckStepsLeft(const SceneBox& box, std::int64_t passes) {
  if (passes > LastStep - box.scene.StepNumber)
    throw py::value_error("the run would end at step " +
                          std::to_string(box.scene.StepNumber + passes) +
                          ", past 2147483647, the last step a scene counts (as kes2 run "
                          "--steps allows at most 2147483647 passes)");
}

// Runs passes on box's scene without the interpreter lock. afterPass (called without the
// lock) sees every complete pass. In the main thread, Ctrl-C ends the run between two
// passes with KeyboardInterrupt (or whatever the signal handler raises).
RunOutcome RunUnlocked(SceneBox& box, const EngineSettings& settings, std::int64_t passes,
                       RunProgress& progress, const PassObserver& afterPass = {}) {
  SignalCheck signals;  // may run Python code: before the scene is taken
  SceneInUse use(box);
  CheckStepsLeft(box, passes);
  // The scene is what its file would be: the next-step and drawing copies follow the
  // current values, which the user may have changed through the arrays, or which a fault
  // left ahead of them.
  AlignAllCopies(box.scene, box.scene);
  RunOutcome outcome;
  try {
    EngineFpEnvironment environment;
    py::gil_scoped_release unlocked;
    std::int64_t done = 0;
    outcome = RunPasses(box.scene, settings, passes, [&](const Scene& scene) {
      if (afterPass) afterPass(scene);
      signals.Poll();
      progress.Passed(++done);
    });
  } catch (const Interrupted&) {
    throw py::error_already_set();
  }
  progress.Finish();
  return outcome;
}

std::int64_t PassesFrom(py::handle passes) {
  return WholeNumberFrom(passes, "passes", 0, LastStep);
}

py::object ResultOf(const SceneBox& box, const RunOutcome& outcome) {
  return ValueClass("RunResult")(outcome.passesDone, box.scene.StepNumber, FaultOf(outcome));
}

// Runs into the archive when one is asked for; an interruption closes it at the last pass.
// A run refused for its length is refused before the archive is made.
RunOutcome RunArchived(SceneBox& box, const EngineSettings& settings, std::int64_t passes,
                       RunProgress& progress, const py::object& archivePath,
                       const py::object& checkpointEvery, const PassObserver& afterPass = {}) {
  if (!archivePath.is_none()) {
    SceneInUse use(box);
    CheckStepsLeft(box, passes);
  }
  RunArchiving archive(box, settings, archivePath, checkpointEvery);
  RunOutcome outcome;
  try {
    outcome = RunUnlocked(box, settings, passes, progress, archive.Observer(afterPass));
  } catch (const py::error_already_set&) {
    archive.Close(box.scene, nullptr);
    throw;
  }
  archive.Close(box.scene, &outcome);
  return outcome;
}

py::object Run(SceneBox& box, py::object passesArg, py::object settingsArg, bool raiseFault,
               py::object progressArg, py::object archivePath, py::object checkpointEvery) {
  const EngineSettings settings = SettingsOrDefault(settingsArg);
  const std::int64_t passes = PassesFrom(passesArg);
  RunProgress progress(progressArg, passes, "passes");
  const RunOutcome outcome =
      RunArchived(box, settings, passes, progress, archivePath, checkpointEvery);
  py::object result = ResultOf(box, outcome);
  if (outcome.fault && raiseFault) RaiseFaultError(result.attr("fault"), result);
  return result;
}

void Step(SceneBox& box, py::object settingsArg) {
  RunProgress none(py::none(), 1, "passes");
  const RunOutcome outcome = RunUnlocked(box, SettingsOrDefault(settingsArg), 1, none);
  if (outcome.fault) RaiseFaultError(FaultOf(outcome), ResultOf(box, outcome));
}

[[noreturn]] void RaiseMemoryError(const std::string& message) {
  PyErr_SetString(PyExc_MemoryError, message.c_str());
  throw py::error_already_set();
}

// The memory a process may count on: the machine's, or less under a limit of its own.
std::uint64_t UsableMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  std::uint64_t bytes = pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize)
                                                  : std::numeric_limits<std::uint64_t>::max();
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit{};
    if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
      bytes = std::min<std::uint64_t>(bytes, limit.rlim_cur);
  }
  return bytes;
}

// The frames of a run as kes2 run --trajectory writes them: the start when its step is a
// multiple of every, each pass whose step is, and the end; of every slot, or of the taons
// present at the start only.
class FrameRecorder {
 public:
  FrameRecorder(const Scene& scene, std::int64_t passes, std::int64_t every, bool presentOnly)
      : every_(every) {
    for (int k = 1; k <= Scene::TaonCount; ++k)
      if (!presentOnly || scene.Present(k)) taons_.push_back(k);
    const std::int64_t frames = FrameCount(scene.StepNumber, passes, every);
    const std::uint64_t bytes =
        std::uint64_t(frames) * (sizeof(std::int64_t) + RowValues() * sizeof(long double));
    const std::uint64_t usable = UsableMemory();
    if (bytes > usable)
      RaiseMemoryError(
          "record() would keep " + std::to_string(frames) + " frames, " + std::to_string(bytes) +
          " bytes, more than the " + std::to_string(usable) +
          " bytes of memory this process can use; nothing was run. Record fewer frames "
          "(every=" +
          std::to_string(every) +
          " is now given), only the present taons "
          "(present_only=True), take them one at a time with frames(), or write them to disk "
          "as they come (Trajectory.to_csv of frames() chunks, or kes2 run --trajectory)");
    steps_.reserve(std::size_t(frames));  // no copying of the frames as they grow
    values_.reserve(std::size_t(frames) * RowValues());
  }

  void Record(const Scene& scene) {
    if (IsFrameStep(scene.StepNumber, every_)) Append(scene);
  }
  void Finish(const Scene& scene) {
    if (steps_.empty() || steps_.back() != scene.StepNumber) Append(scene);
  }

  py::object Trajectory(py::array present, py::object fault) {
    py::object taons = py::none();
    if (int(taons_.size()) != Scene::TaonCount) {
      const std::vector<std::int64_t> numbers(taons_.begin(), taons_.end());
      taons = py::array_t<std::int64_t>(static_cast<py::ssize_t>(numbers.size()), numbers.data());
    }
    return ValueClass("Trajectory")(Steps(), Frames(), present, fault, taons);
  }

 private:
  std::size_t RowValues() const { return 6 * taons_.size(); }

  py::array Steps() const {
    return py::array_t<std::int64_t>(static_cast<py::ssize_t>(steps_.size()), steps_.data());
  }
  py::array Frames() {
    const auto count = static_cast<py::ssize_t>(steps_.size());
    auto* owned = new std::vector<long double>(std::move(values_));
    const py::capsule free(owned,
                           [](void* p) { delete static_cast<std::vector<long double>*>(p); });
    return py::array_t<long double>(
        {count, static_cast<py::ssize_t>(taons_.size()), py::ssize_t{6}}, owned->data(), free);
  }

  void Append(const Scene& scene) {
    steps_.push_back(scene.StepNumber);
    const std::size_t at = values_.size();
    values_.resize(at + RowValues());
    long double* out = &values_[at];
    for (const int k : taons_) {
      ReadTaonState(scene, k, out);
      out += 6;
    }
  }

  std::int64_t every_;
  std::vector<int> taons_;
  std::vector<std::int64_t> steps_;
  std::vector<long double> values_;
};

py::object Record(SceneBox& box, py::object passesArg, py::object everyArg, py::object settingsArg,
                  bool raiseFault, bool presentOnly, py::object progressArg, py::object archivePath,
                  py::object checkpointEvery) {
  const EngineSettings settings = SettingsOrDefault(settingsArg);
  const std::int64_t passes = PassesFrom(passesArg);
  const std::int64_t every = WholeNumberFrom(everyArg, "every", 1, LastStep);
  // Python code runs here (a signal handler may raise): before the scene is taken, so
  // that from then on an interruption finds the frames to carry.
  RunProgress progress(progressArg, passes, "passes");
  std::optional<FrameRecorder> recorder;
  {
    SceneInUse use(box);
    CheckStepsLeft(box, passes);
    recorder.emplace(box.scene, passes, every, presentOnly);
    AlignAllCopies(box.scene, box.scene);
    recorder->Record(box.scene);
  }
  const auto present = [&] {
    return py::array_t<std::uint8_t>(Scene::TaonCount, PresenceBytes(box.scene));
  };
  RunOutcome outcome;
  try {
    outcome = RunArchived(box, settings, passes, progress, archivePath, checkpointEvery,
                          [&](const Scene& scene) { recorder->Record(scene); });
  } catch (py::error_already_set& e) {
    // Ctrl-C: the frames so far go with the exception, as a fault's do.
    recorder->Finish(box.scene);
    py::object partial = recorder->Trajectory(present(), py::none());
    if (PyObject_SetAttrString(e.value().ptr(), "trajectory", partial.ptr()) != 0) PyErr_Clear();
    throw;
  }
  recorder->Finish(box.scene);
  py::object fault = FaultOf(outcome);
  py::object trajectory = recorder->Trajectory(present(), fault);
  if (outcome.fault && raiseFault) RaiseFaultError(fault, trajectory);
  return trajectory;
}

// frames() checks its arguments here, as record() does, before it yields anything.
py::tuple FramesArguments(SceneBox& box, py::object passesArg, py::object everyArg) {
  const std::int64_t passes = PassesFrom(passesArg);
  const std::int64_t every = WholeNumberFrom(everyArg, "every", 1, LastStep);
  CheckStepsLeft(box, passes);
  return py::make_tuple(passes, every);
}

}  // namespace

void BindRuns(py::class_<SceneBox>& scene) {
  scene
      .def("step", &Step, py::arg("settings") = py::none(),
           "One pass (kes2 run --steps 1). Raises FaultError on a floating-point fault.")
      .def("run", &Run, py::arg("passes"), py::arg("settings") = py::none(), py::kw_only(),
           py::arg("raise_fault") = true, py::arg("progress") = false,
           py::arg("archive") = py::none(), py::arg("checkpoint_every") = py::none(),
           R"(Runs passes passes, as kes2 run --steps does, and returns a RunResult.

A floating-point fault ends the run: FaultError is raised (or, with raise_fault=False,
the RunResult carries the fault), and the scene holds the state after the last complete
pass, as kes2 run writes it. The interpreter lock is released during the passes; in the
main thread, Ctrl-C ends the run between two passes with KeyboardInterrupt, the scene at
its last complete pass. The step number cannot pass 2147483647: a longer run is refused
(ValueError) before its first pass. progress=True shows a progress bar (tqdm when
installed); a callable is called as progress(done, total) now and then and at the end.
With archive=path (str, bytes or os.PathLike), the run is also written as it goes into
that run archive (kestower2.RunArchive reads it), closed at the last complete pass. An
archive already there whose last pass is this scene is continued, as kes2 run RUN --steps
N --archive RUN does, noting the settings (dt, the parameters, the law) where they change;
any other file there is left as it was and the run refused with FileExistsError.
checkpoint_every=K takes a checkpoint every K passes (kes2 run --checkpoint-every K), which
makes the same file whatever the machine's speed; by default one after 0.1 s of passes.)")
      .def("record", &Record, py::arg("passes"), py::arg("every") = 1,
           py::arg("settings") = py::none(), py::kw_only(), py::arg("raise_fault") = true,
           py::arg("present_only") = false, py::arg("progress") = false,
           py::arg("archive") = py::none(), py::arg("checkpoint_every") = py::none(),
           R"(Runs like run() and returns the Trajectory: the frames kes2 run --trajectory --every
writes (the start if its step is a multiple of every, each pass whose step number is,
and the final state), all in memory: of all 60 slots, or with present_only=True of the
taons present at the start only (Trajectory.taons names them). A run whose frames
cannot fit in memory is refused with MemoryError before its first pass; frames() keeps
memory bounded. On a fault, FaultError.result is the Trajectory up to the last complete
pass; on Ctrl-C, the KeyboardInterrupt carries it as .trajectory. progress, archive and
checkpoint_every as for run().)")
      .def("_frames_arguments", &FramesArguments, py::arg("passes"), py::arg("every"),
           "frames()'s passes and every as whole numbers, checked as record() checks them.")
      // Which steps frames() yields: the rule of record() and of kes2's trajectories.
      .def_static("_is_frame_step", &IsFrameStep, py::arg("step"), py::arg("every"))
      .def_static("_next_frame_step", &NextFrameStep, py::arg("step"), py::arg("every"),
                  py::arg("last"));
}
