#pragma once
// The payloads of the run archive's records, encoded and decoded. Decoding checks sizes
// and values and raises ArchiveFormatError for anything a writer never makes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fp_fault.h"
#include "history/pass_state.h"
#include "history/run_settings.h"
#include "model/scene_record.h"
#include "model/user_error.h"
#include "run_archive/archive_layout.h"

class ArchiveFormatError : public UserError {
 public:
  using UserError::UserError;
};

struct ArchiveHeader {
  std::string math;
  TSceneRecord start{};  // the scene file of the scene the run started from
  std::int32_t startStep = 0;
};

struct ArchiveFault {
  std::int64_t position = 0;  // the last complete pass
  FaultKind kind = FaultKind::InvalidOperation;
  std::int32_t taon = 0;
  std::int32_t step = 0;  // the step number the faulting pass would have had
};

struct IndexEntry {
  std::uint64_t offset = 0;  // of the checkpoint record
  std::int64_t position = 0;
};

// The signature, the version and the header of a run starting from the scene (its record
// buffer gives the gap bytes of the start's scene record).
std::string ArchiveStartBytes(const TaonState& taons, const SceneSession& session);

// A whole record: its frame around the payload, with the CRC.
std::string FrameRecord(RecordType type, const std::string& payload);

std::string EncodeHeader(const ArchiveHeader& header);
std::string EncodeSettings(std::int64_t position, const RunSettings& settings);
std::string EncodeCheckpoint(std::int64_t position, const PassState& state);
std::string EncodeFault(const ArchiveFault& fault);
// The index of the checkpoints, the last position and the End record's own offset.
std::string EncodeEnd(std::int64_t last, const std::vector<IndexEntry>& index,
                      std::uint64_t ownOffset);

ArchiveHeader DecodeHeader(std::string_view payload);
RunSettings DecodeSettings(std::string_view payload, std::int64_t& position);
PassState DecodeCheckpoint(std::string_view payload, std::int64_t& position);
// Only the position of a checkpoint, without decoding the state.
std::int64_t CheckpointPosition(std::string_view payload);
ArchiveFault DecodeFault(std::string_view payload);
std::int64_t EndLastPosition(std::string_view payload);
