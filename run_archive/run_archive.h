#pragma once
// A run archive read back: every record checked, the settings changes and the checkpoints
// indexed, and any pass up to the last recorded one reached exactly by replaying from the
// nearest checkpoint before it with the settings then in force.
//
// A file that ends inside a record (a run killed while writing) opens with every pass up
// to its last complete record. A damaged record in the middle (a wrong checksum, a size or
// an order no writer makes) ends what is read: Damage() says which record and where, and
// the passes before it stay reachable.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "history/pass_replay.h"
#include "model/scene.h"
#include "run_archive/archive_records.h"

struct ArchiveDamage {
  std::int64_t record = 0;  // 1 is the header
  std::uint64_t offset = 0;
  std::string what;
};

class RunArchive {
 public:
  struct Moment {
    std::int64_t position = -1;
    PassState state;
    RunSettings settings;  // those the position was reached with
  };

  // Raises ArchiveFormatError when the bytes are no run archive, are of a newer version,
  // or hold no complete start (header, settings and first checkpoint).
  explicit RunArchive(std::string bytes);
  // Reads the file at path; a file that cannot be read raises InOutError.
  static RunArchive Open(const std::string& path);

  const ArchiveHeader& Header() const { return header_; }
  // False when the run was made with other math than this program's: the passes replayed
  // here may then differ from the recorded ones.
  bool SameMath() const;
  // The last pass that can be reached; passes are counted from 0, the start.
  std::int64_t Last() const { return checkpoints_.rbegin()->first; }
  const SettingChanges& Changes() const { return changes_; }
  // Offsets of the checkpoint records by position.
  const std::map<std::int64_t, std::uint64_t>& CheckpointOffsets() const { return checkpoints_; }
  const std::optional<ArchiveFault>& Fault() const { return fault_; }
  const std::optional<ArchiveDamage>& Damage() const { return damage_; }
  // Whether the archive ends with its index (it was closed, not cut short).
  bool Closed() const { return closed_; }
  // Where a continued run appends: the end of the last good record before the index.
  std::uint64_t AppendOffset() const { return appendOffset_; }
  std::uint64_t Size() const { return bytes_.size(); }
  std::int64_t RecordCount() const { return records_; }

  // The state and settings at position (0..Last()).
  const Moment& At(std::int64_t position);
  // The state at position put into scene, with its dt and parameters.
  void PutAt(std::int64_t position, Scene& scene);

 private:
  void Scan();
  void TakeRecord(RecordType type, std::string_view payload, std::uint64_t offset);

  std::string bytes_;
  ArchiveHeader header_;
  SettingChanges changes_;
  std::map<std::int64_t, std::uint64_t> checkpoints_;
  std::optional<ArchiveFault> fault_;
  std::optional<ArchiveDamage> damage_;
  bool closed_ = false;
  std::uint64_t appendOffset_ = 0;
  std::int64_t records_ = 0;
  Moment cursor_;
  std::unique_ptr<Scene> scratch_ = std::make_unique<Scene>();
};

// Whether the bytes begin as a run archive does (its signature), whatever follows.
bool StartsLikeRunArchive(std::string_view bytes);

// "RUN was made with the math "…"; this program's is "…": replayed passes may differ".
std::string MathDifferenceNote(const RunArchive& archive);
