#pragma once
// Writes a run archive as the run goes, append-only: the start (header, settings and a
// checkpoint of pass 0) goes to a temporary file that replaces the target once complete,
// then each record is appended with one write, so that a run killed at any moment leaves
// an archive that opens with every pass up to its last complete record. Close() adds a
// checkpoint of the last pass and the index, and flushes the file to the disk.
//
// The caller tells the writer about the passes as it tells the history: BeforePass with
// the settings a pass runs with (only needed when they may change), AfterPass once the
// pass is complete, RecordFault when a pass faulted, and Close at the end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "history/pass_replay.h"
#include "history/scene_history.h"
#include "model/scene.h"
#include "run_archive/archive_records.h"

struct ArchiveSpacing {
  // A checkpoint every this many passes; 0: by pass time. Default: 0.
  std::int64_t checkpointEvery = 0;
  // Pass time between two checkpoints when spaced by time. Reaching a pass replays up to
  // this much of the run, on one thread where the run may have had two, so it is shorter
  // than the history's 0.15 s: a reach then stays within 0.2 s.
  double checkpointSeconds = 0.1;
  // And at least this many passes, so that a busy machine's slow passes do not crowd the
  // file: a million passes take at most 6250 checkpoints, 57 MB. Default: 160.
  std::int64_t leastPasses = 160;
};

class RunArchive;

class ArchiveWriter {
 public:
  // A new archive at path starting from the scene as it stands (its record buffer gives the
  // gap bytes of the start's scene record). Raises InOutError when it cannot be written;
  // the target then stays as it was.
  ArchiveWriter(const std::string& path, const Scene& scene, const EngineSettings& engine,
                ArchiveSpacing spacing = {}, HistoryClock clock = SteadySeconds);
  // Continues the archive at path, read as archive, after its last pass: the index and
  // anything after the last complete record are cut off first. Raises ArchiveFormatError
  // for an archive damaged in the middle, InOutError when it cannot be written.
  ArchiveWriter(const std::string& path, RunArchive& archive, ArchiveSpacing spacing = {},
                HistoryClock clock = SteadySeconds);
  // Raises ArchiveFormatError for an archive that cannot be continued (damaged in the middle).
  static void CheckContinuable(const RunArchive& archive);
  // Closes without a final checkpoint when Close was not called (an exception on the way):
  // the file then reaches its last complete record, as after a crash.
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  void BeforePass(const TaonState& taons, const EngineSettings& engine);
  void AfterPass(const TaonState& taons, const DrawingBuffers& drawing);
  // The pass after Last() faulted; the scene may hold its partial results, so the last
  // complete pass is replayed for the final checkpoint.
  void RecordFault(const FloatingPointFault& fault, std::int32_t step);
  // Writes the last pass (taons and drawing hold it; ignored after a fault) and the index.
  void Close(const TaonState& taons, const DrawingBuffers& drawing);

  std::int64_t Last() const { return last_; }
  const std::string& Path() const { return path_; }

 private:
  void Append(RecordType type, const std::string& payload);
  void AddCheckpoint(const PassState& state);
  PassState ReplayLast();

  std::string path_;
  ArchiveSpacing spacing_;
  HistoryClock clock_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::int64_t last_ = 0;
  SettingChanges changes_;  // those since the last checkpoint, and the one in force there
  std::int64_t checkpointAt_ = 0;
  PassState checkpoint_;  // the last one written
  double checkpointClock_ = 0;
  std::vector<IndexEntry> index_;
  bool faulted_ = false;
};
