// Scene.step, Scene.run and Scene.record: passes of the engine with the interpreter lock
// released, Ctrl-C noticed between passes, faults raised as FaultError.

#include <cfenv>
#include <chrono>
#include <vector>

#include "archive_binding.h"
#include "bindings.h"
#include "errors.h"
#include "scene_access.h"
#include "scene_box.h"

namespace {

// How often a run in the main thread takes the interpreter lock back to look for Ctrl-C.
// Taking it after every pass would cost little alone, but another Python thread holding
// the lock can keep it for its whole switch interval (5 ms).
constexpr std::chrono::milliseconds SignalCheckInterval{20};

// The floating-point environment kes2 runs in (round to nearest, 64-bit precision, no
// traps, no flags raised) for the length of a run, whatever the interpreter or another
// library left in this thread's; the caller's comes back afterwards, its flags too.
class EngineFpEnvironment {
 public:
  EngineFpEnvironment() {
    std::fegetenv(&saved_);
    std::fesetenv(FE_DFL_ENV);
  }
  ~EngineFpEnvironment() { std::fesetenv(&saved_); }
  EngineFpEnvironment(const EngineFpEnvironment&) = delete;
  EngineFpEnvironment& operator=(const EngineFpEnvironment&) = delete;

 private:
  std::fenv_t saved_;
};

struct Interrupted {};  // the Python error is set; raised once the lock is held again

bool InMainThread() {
  static const unsigned long mainThread =
      py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
  return PyThread_get_thread_ident() == mainThread;
}

// Runs passes on box's scene without the interpreter lock. afterPass (called without the
// lock) sees every complete pass. In the main thread, Ctrl-C ends the run between two
// passes with KeyboardInterrupt (or whatever the signal handler raises).
RunOutcome RunUnlocked(SceneBox& box, const EngineSettings& settings, std::int64_t passes,
                       const PassObserver& afterPass = {}) {
  SceneInUse use(box);
  // The scene is what its file would be: the next-step and drawing copies follow the
  // current values, which the user may have changed through the arrays, or which a fault
  // left ahead of them.
  AlignAllCopies(box.scene, box.scene);
  const bool checkSignals = InMainThread();
  RunOutcome outcome;
  try {
    EngineFpEnvironment environment;
    py::gil_scoped_release unlocked;
    auto lastCheck = std::chrono::steady_clock::now();
    outcome = RunPasses(box.scene, settings, passes, [&](const Scene& scene) {
      if (afterPass) afterPass(scene);
      if (!checkSignals) return;
      const auto now = std::chrono::steady_clock::now();
      if (now - lastCheck < SignalCheckInterval) return;
      lastCheck = now;
      py::gil_scoped_acquire locked;
      if (PyErr_CheckSignals() != 0) throw Interrupted{};
    });
  } catch (const Interrupted&) {
    throw py::error_already_set();
  }
  return outcome;
}

std::int64_t CheckedCount(std::int64_t count, const char* what, std::int64_t least) {
  if (count < least)
    throw py::value_error(std::string(what) + " takes a whole number from " +
                          std::to_string(least) + " up, not " + std::to_string(count));
  return count;
}

py::object ResultOf(const SceneBox& box, const RunOutcome& outcome) {
  return ValueClass("RunResult")(outcome.passesDone, box.scene.StepNumber, FaultOf(outcome));
}

// Runs into the archive when one is asked for; an interruption closes it at the last pass.
RunOutcome RunArchived(SceneBox& box, const EngineSettings& settings, std::int64_t passes,
                       const py::object& archivePath, const PassObserver& afterPass = {}) {
  RunArchiving archive(box, settings, archivePath);
  RunOutcome outcome;
  try {
    outcome = RunUnlocked(box, settings, passes, archive.Observer(afterPass));
  } catch (const py::error_already_set&) {
    archive.Close(box.scene, nullptr);
    throw;
  }
  archive.Close(box.scene, &outcome);
  return outcome;
}

py::object Run(SceneBox& box, std::int64_t passes, py::object settingsArg, bool raiseFault,
               py::object archivePath) {
  const EngineSettings settings = SettingsOrDefault(settingsArg);
  const RunOutcome outcome =
      RunArchived(box, settings, CheckedCount(passes, "passes", 0), archivePath);
  py::object result = ResultOf(box, outcome);
  if (outcome.fault && raiseFault) RaiseFaultError(result.attr("fault"), result);
  return result;
}

void Step(SceneBox& box, py::object settingsArg) {
  const RunOutcome outcome = RunUnlocked(box, SettingsOrDefault(settingsArg), 1);
  if (outcome.fault) RaiseFaultError(FaultOf(outcome), ResultOf(box, outcome));
}

// The frames of a run as kes2 run --trajectory writes them: the start when its step is a
// multiple of every, each pass whose step is, and the end.
class FrameRecorder {
 public:
  explicit FrameRecorder(std::int64_t every) : every_(every) {}

  void Record(const Scene& scene) {
    if (scene.StepNumber % every_ == 0) Append(scene);
  }
  void Finish(const Scene& scene) {
    if (steps_.empty() || steps_.back() != scene.StepNumber) Append(scene);
  }

  py::array Steps() const {
    return py::array_t<std::int64_t>(static_cast<py::ssize_t>(steps_.size()), steps_.data());
  }
  py::array Frames() {
    const auto count = static_cast<py::ssize_t>(steps_.size());
    auto* owned = new std::vector<long double>(std::move(values_));
    const py::capsule free(owned,
                           [](void* p) { delete static_cast<std::vector<long double>*>(p); });
    return py::array_t<long double>({count, py::ssize_t{Scene::TaonCount}, py::ssize_t{6}},
                                    owned->data(), free);
  }

 private:
  void Append(const Scene& scene) {
    steps_.push_back(scene.StepNumber);
    const std::size_t at = values_.size();
    values_.resize(at + 6 * Scene::TaonCount);
    for (int k = 1; k <= Scene::TaonCount; ++k) ReadTaonState(scene, k, &values_[at + 6 * (k - 1)]);
  }

  std::int64_t every_;
  std::vector<std::int64_t> steps_;
  std::vector<long double> values_;
};

py::object Record(SceneBox& box, std::int64_t passes, std::int64_t every, py::object settingsArg,
                  bool raiseFault, py::object archivePath) {
  const EngineSettings settings = SettingsOrDefault(settingsArg);
  CheckedCount(passes, "passes", 0);
  FrameRecorder recorder(CheckedCount(every, "every", 1));
  {
    SceneInUse use(box);
    AlignAllCopies(box.scene, box.scene);
    recorder.Record(box.scene);
  }
  const RunOutcome outcome = RunArchived(box, settings, passes, archivePath,
                                         [&](const Scene& scene) { recorder.Record(scene); });
  recorder.Finish(box.scene);
  py::array present = py::array_t<std::uint8_t>(Scene::TaonCount, PresenceBytes(box.scene));
  py::object fault = FaultOf(outcome);
  py::object trajectory =
      ValueClass("Trajectory")(recorder.Steps(), recorder.Frames(), present, fault);
  if (outcome.fault && raiseFault) RaiseFaultError(fault, trajectory);
  return trajectory;
}

}  // namespace

void BindRuns(py::class_<SceneBox>& scene) {
  scene
      .def("step", &Step, py::arg("settings") = py::none(),
           "One pass (kes2 run --steps 1). Raises FaultError on a floating-point fault.")
      .def("run", &Run, py::arg("passes"), py::arg("settings") = py::none(), py::kw_only(),
           py::arg("raise_fault") = true, py::arg("archive") = py::none(),
           R"(Runs passes passes, as kes2 run --steps does, and returns a RunResult.

A floating-point fault ends the run: FaultError is raised (or, with raise_fault=False,
the RunResult carries the fault), and the scene holds the state after the last complete
pass, as kes2 run writes it. The interpreter lock is released during the passes; in the
main thread, Ctrl-C ends the run between two passes with KeyboardInterrupt, the scene at
its last complete pass. With archive=path, the run is also written as it goes into that
run archive (kestower2.RunArchive reads it), closed at the last complete pass.)")
      .def("record", &Record, py::arg("passes"), py::arg("every") = 1,
           py::arg("settings") = py::none(), py::kw_only(), py::arg("raise_fault") = true,
           py::arg("archive") = py::none(),
           R"(Runs like run() and returns the Trajectory: the frames kes2 run --trajectory --every
writes (the start if its step is a multiple of every, each pass whose step number is,
and the final state), all in memory. For long runs, frames() keeps memory bounded. On a
fault, FaultError.result is the Trajectory up to the last complete pass.)");
}
