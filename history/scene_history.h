#pragma once
// The history of the scene since it was opened, loaded or made: one position per pass of
// the runs (and one for each change made to the scene between passes), checkpoints of the
// whole state, and the settings with the pass they took effect at. Any position is reached
// again by replaying the passes from the nearest checkpoint before it with the settings
// they ran with, which gives the very same bits as the original run.
//
// The caller tells the history about every pass of a run: BeforePass with the settings the
// pass is about to run with, AfterPass once it is complete. A pass that faults is never
// recorded, so the history ends at the last complete pass and a replay never faults.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "engine/engine_settings.h"
#include "history/checkpoint_thinning.h"
#include "history/pass_replay.h"
#include "history/pass_state.h"
#include "history/run_settings.h"
#include "model/scene.h"

struct HistoryLimits {
  // Memory for checkpoints and settings; older checkpoints are thinned out beyond it.
  std::size_t budgetBytes = std::size_t{64} << 20;
  // Pass time between two checkpoints. A replay runs the same passes without drawing, so
  // reaching a position takes about this long at most while the budget is not reached.
  double checkpointSeconds = 0.15;
};

// Seconds on a steady clock; tests hand in a clock of their own.
using HistoryClock = std::function<double()>;
double SteadySeconds();

class SceneHistory {
 public:
  struct Moment {
    std::int64_t position = -1;
    PassState state;
    RunSettings settings;  // those the position was reached with (at 0: those at the start)
  };

  explicit SceneHistory(HistoryLimits limits = {}, HistoryClock clock = SteadySeconds);

  // A new history whose position 0 is the scene (its taons and drawing copies) as it stands.
  void Start(const TaonState& taons, const DrawingBuffers& drawing, const EngineSettings& engine);
  // Before a pass of a run, with the settings it runs with. A position chosen by GoBack
  // becomes the last; a scene changed since the last position becomes a position of its
  // own; changed settings are noted for the pass.
  void BeforePass(const TaonState& taons, const DrawingBuffers& drawing,
                  const EngineSettings& engine);
  // After the pass completed, with the scene as the pass left it.
  void AfterPass(const TaonState& taons, const DrawingBuffers& drawing);

  bool Started() const { return started_; }
  std::int64_t Last() const { return last_; }
  // The position the scene is at: the last, or the one chosen by GoBack.
  std::int64_t Current() const { return goneBackTo_.value_or(last_); }
  // The state and settings at position (0..Last()), replayed from the nearest checkpoint.
  const Moment& At(std::int64_t position);
  // position becomes the scene's; the history after it goes when the next pass starts.
  void GoBack(std::int64_t position);
  // A history kept elsewhere (a run archive) taken on: its checkpoints, one at 0 and one at
  // the last position, which becomes the scene's, and the settings in force from each
  // position. The checkpoints count as spaced by the limits' pass time.
  void Restore(Checkpoints checkpoints, SettingChanges changes);

  // Bytes held for checkpoints and settings.
  std::size_t MemoryUsed() const;
  std::size_t CheckpointCount() const { return checkpoints_.size(); }
  const Checkpoints& CheckpointsHeld() const { return checkpoints_; }
  const SettingChanges& Changes() const { return changes_; }

 private:
  const RunSettings& SettingsAt(std::int64_t position) const;
  void AddCheckpoint(const PassState& state, bool kept);
  void CutAfter(std::int64_t position);
  void KeepWithinBudget();

  HistoryLimits limits_;
  HistoryClock clock_;
  bool started_ = false;
  std::int64_t last_ = 0;
  PassState head_;           // the state at the last position
  Checkpoints checkpoints_;  // always one at 0
  SettingChanges changes_;   // settings in force from that position on
  std::optional<std::int64_t> goneBackTo_;
  double passSeconds_ = 0;  // pass time since the last checkpoint
  double passStarted_ = 0;
  Moment cursor_;  // the last position replayed; a replay forward goes on from it
  Scene scratch_;  // where replays run (its taon state and drawing copies)
};
