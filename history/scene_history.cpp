/*
 * Keeps a replayable history of the scene. BeforePass and AfterPass bracket each pass: BeforePass
 * applies a GoBack, records edits made between passes as kept checkpoints and notes new settings.
 * AfterPass advances the last position, times the pass and adds a checkpoint once enough pass time
 * has gathered. At replays from the nearest checkpoint into scratch_, going on from cursor_ when
 * it can. Every checkpoint added or restored is followed by thinning to the budget.
 */
#include "history/scene_history.h"

#include <cassert>
#include <iterator>

namespace {

// A node of std::map beyond its value: colour, three links and the key.
constexpr std::size_t MapNodeOverhead = 48;

}  // namespace

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

SceneHistory::SceneHistory(HistoryLimits limits, HistoryClock clock)
    : limits_(limits), clock_(std::move(clock)) {}

void SceneHistory::Start(const TaonState& taons, const DrawingBuffers& drawing,
                         const EngineSettings& engine) {
  started_ = true;
  last_ = 0;
  head_ = TakePassState(taons, drawing);
  checkpoints_.clear();
  changes_.clear();
  changes_[0] = TakeRunSettings(taons, engine);
  goneBackTo_.reset();
  passSeconds_ = 0;
  // Position -1 matches no position, so the next At replays instead of returning the old cursor.
  cursor_.position = -1;
  AddCheckpoint(head_, /*kept=*/true);
}

void SceneHistory::BeforePass(const TaonState& taons, const DrawingBuffers& drawing,
                              const EngineSettings& engine) {
  if (!started_) Start(taons, drawing, engine);
  // Cutting first makes the chosen position the last, so the comparison and settings below apply
  // to it.
  if (goneBackTo_) CutAfter(*goneBackTo_);
  // Settings noted for a pass that faulted belong to no position.
  changes_.erase(changes_.upper_bound(last_), changes_.end());
  if (!SceneHoldsState(taons, drawing, head_)) {
    // Changed between passes (an edit, a fault's partial pass): no replay can make it.
    ++last_;
    head_ = TakePassState(taons, drawing);
    AddCheckpoint(head_, /*kept=*/true);
  }
  RunSettings settings = TakeRunSettings(taons, engine);
  // A change is stored only when the settings differ, keyed at the pass about to run: with last at
  // 7 it lands at 8.
  if (!SameRunSettings(settings, SettingsAt(last_))) changes_[last_ + 1] = std::move(settings);
  passStarted_ = clock_();
}

void SceneHistory::AfterPass(const TaonState& taons, const DrawingBuffers& drawing) {
  passSeconds_ += clock_() - passStarted_;
  // This is tested before head_ moves on. For example, 41 follows 40, and INT32_MIN follows
  // INT32_MAX.
  const bool counted = taons.StepNumber == NextStepNumber(head_.StepNumber);
  ++last_;
  head_ = TakePassState(taons, drawing);
  // A count that does not follow (a scene opened during the run) cannot be replayed.
  if (!counted)
    AddCheckpoint(head_, /*kept=*/true);
  else if (passSeconds_ >= limits_.checkpointSeconds)
    AddCheckpoint(head_, /*kept=*/false);
}

const SceneHistory::Moment& SceneHistory::At(std::int64_t position) {
  assert(started_ && position >= 0 && position <= last_);
  if (cursor_.position == position) return cursor_;
  if (position == last_) {
    cursor_ = Moment{last_, head_, SettingsAt(last_)};
    return cursor_;
  }
  // This is the newest checkpoint at or before position; the one at 0 makes it always exist.
  const auto start = std::prev(checkpoints_.upper_bound(position));
  // The cursor is reused only between that checkpoint and the target. For example, with checkpoint
  // 100, cursor 130 and target 140, only 10 passes replay.
  if (cursor_.position < start->first || cursor_.position > position)
    cursor_ = Moment{start->first, start->second.state, SettingsAt(start->first)};
  PutPassState(cursor_.state, scratch_, scratch_);
  ReplayPasses(scratch_, scratch_, changes_, cursor_.position, position);
  cursor_.state = TakePassState(scratch_, scratch_);
  cursor_.settings = SettingsAt(position);
  cursor_.position = position;
  return cursor_;
}

void SceneHistory::GoBack(std::int64_t position) {
  assert(started_ && position >= 0 && position <= last_);
  if (position == last_)
    goneBackTo_.reset();
  else
    goneBackTo_ = position;
}

void SceneHistory::Restore(Checkpoints checkpoints, SettingChanges changes) {
  assert(checkpoints.contains(0) && changes.contains(0));
  started_ = true;
  checkpoints_ = std::move(checkpoints);
  changes_ = std::move(changes);
  last_ = checkpoints_.rbegin()->first;
  head_ = checkpoints_.rbegin()->second.state;
  changes_.erase(changes_.upper_bound(last_), changes_.end());
  for (auto& [position, checkpoint] : checkpoints_)
    checkpoint.seconds = position == 0 ? 0 : limits_.checkpointSeconds;
  checkpoints_.begin()->second.kept = true;
  goneBackTo_.reset();
  passSeconds_ = 0;
  cursor_.position = -1;
  KeepWithinBudget();
}

std::size_t SceneHistory::MemoryUsed() const {
  return sizeof(*this) + checkpoints_.size() * (sizeof(Checkpoint) + MapNodeOverhead) +
         changes_.size() * (sizeof(RunSettings) + MapNodeOverhead);
}

const RunSettings& SceneHistory::SettingsAt(std::int64_t position) const {
  return SettingsInForce(changes_, position);
}

void SceneHistory::AddCheckpoint(const PassState& state, bool kept) {
  // The pass time gathered since the previous checkpoint goes with this one.
  checkpoints_[last_] = Checkpoint{state, passSeconds_, kept};
  passSeconds_ = 0;
  KeepWithinBudget();
}

void SceneHistory::CutAfter(std::int64_t position) {
  // At runs before anything is erased, since its replay may need checkpoints and changes up to
  // position.
  head_ = At(position).state;
  checkpoints_.erase(checkpoints_.upper_bound(position), checkpoints_.end());
  changes_.erase(changes_.upper_bound(position), changes_.end());
  last_ = position;
  goneBackTo_.reset();
  passSeconds_ = 0;
  // Later positions then replay from the new last position.
  if (!checkpoints_.contains(position)) AddCheckpoint(head_, /*kept=*/false);
}

void SceneHistory::KeepWithinBudget() {
  while (MemoryUsed() > limits_.budgetBytes) {
    const std::optional<std::int64_t> thin = CheckpointToThin(checkpoints_, last_);
    // When nothing can go, the loop stops and memory stays above the budget.
    if (!thin) return;
    ThinCheckpoint(checkpoints_, *thin);
  }
}
