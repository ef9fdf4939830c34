/*
 * Converts between the window's SceneHistory and run-archive bytes. HistoryArchiveBytes rebuilds
 * the scene of position 0, writes the archive start, then walks the held checkpoints in order,
 * putting each settings change just before the first checkpoint at or after it, and ends with an
 * End record. RestoreHistory reads each checkpoint of an archive back and hands them, with the
 * archive's settings changes, to the history.
 */
#include "run_archive/history_archive.h"

#include <memory>
#include <vector>

#include "model/scene.h"
#include "run_archive/archive_records.h"

std::string HistoryArchiveBytes(SceneHistory& history, const SceneSession& gaps) {
  auto start = std::make_unique<Scene>();
  start->SceneBuffer = gaps.SceneBuffer;
  const SceneHistory::Moment& first = history.At(0);
  PutPassState(first.state, *start, *start);
  PutScalars(first.settings, *start);
  std::string bytes = ArchiveStartBytes(*start, *start);

  const std::int64_t last = history.Last();
  const SettingChanges& changes = history.Changes();
  auto change = changes.begin();
  // A change takes effect at a pass after the checkpoints before it: it is written just
  // before the first checkpoint at or after its position.
  const auto changesUpTo = [&](std::int64_t position) {
    for (; change != changes.end() && change->first <= position; ++change)
      bytes += FrameRecord(RecordType::Settings, EncodeSettings(change->first, change->second));
  };
  std::vector<IndexEntry> index;
  const auto checkpoint = [&](std::int64_t position, const PassState& state) {
    changesUpTo(position);
    index.push_back({bytes.size(), position});
    bytes += FrameRecord(RecordType::Checkpoint, EncodeCheckpoint(position, state));
  };
  for (const auto& [position, held] : history.CheckpointsHeld())
    if (position <= last) checkpoint(position, held.state);
  // When the last position has no checkpoint of its own, one is taken from history.At(last), so
  // the index ends at last.
  if (index.back().position != last) checkpoint(last, history.At(last).state);
  // bytes.size() at this point is the offset where the End record begins.
  bytes += FrameRecord(RecordType::End, EncodeEnd(last, index, bytes.size()));
  return bytes;
}

namespace {

// The step count after passes passes from step, wrapping as the run loop's does.
std::int32_t StepAfter(std::int32_t step, std::int64_t passes) {
  // The addition is done unsigned, so it wraps modulo 2^32. For example, step 2147483647 after 1
  // pass gives -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(step) +
                                   static_cast<std::uint32_t>(passes));
}

}  // namespace

void RestoreHistory(RunArchive& archive, SceneHistory& history) {
  Checkpoints checkpoints;
  std::optional<std::pair<std::int64_t, std::int32_t>> before;  // position and step
  for (const auto& entry : archive.CheckpointOffsets()) {
    const std::int64_t position = entry.first;
    Checkpoint& held = checkpoints[position];
    held.state = archive.At(position).state;
    // The first checkpoint is always kept. For example, step 10 at position 5 followed by position
    // 8 expects step 13: a checkpoint holding 13 is not kept, and one holding anything else is.
    held.kept =
        !before || StepAfter(before->second, position - before->first) != held.state.StepNumber;
    before = {position, held.state.StepNumber};
  }
  history.Restore(std::move(checkpoints), archive.Changes());
}
