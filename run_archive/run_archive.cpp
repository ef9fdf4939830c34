/*
 * Opens a run archive by checking its preamble and then walking its records in file order. Each
 * frame is checked for length and checksum, and TakeRecord enforces the order: header, settings
 * for pass 0, checkpoint 0, then further settings, checkpoints, a fault and an end in rising
 * passes. Scan stops quietly at a cut tail, records damage at any other failure, and keeps
 * everything before it. At rebuilds a pass by decoding the nearest checkpoint through its stored
 * offset and replaying in a scratch scene. The result is kept in cursor_, so a later forward
 * request replays only the difference.
 */
#include "run_archive/run_archive.h"

#include <cassert>
#include <cstring>
#include <iterator>

#include "model/file_reading.h"
#include "model/io_error.h"
#include "run_archive/archive_bytes.h"
#include "run_archive/archive_math.h"
#include "run_archive/crc32c.h"

namespace {

// A record's place in the file and what it holds.
struct Frame {
  RecordType type;
  // A view into the archive's own bytes, valid as long as the archive lives.
  std::string_view payload;
  std::uint64_t size;  // with the frame
};

// Cut means the bytes end inside this frame; Damaged means why has been filled in.
enum class FrameCheck { Whole, Cut, Damaged };

FrameCheck ReadFrame(std::string_view rest, Frame& frame, std::string& why) {
  // A frame is a 4-byte type and a 4-byte length, then the payload, then a 4-byte CRC-32C over
  // type, length and payload.
  if (rest.size() < 8) return FrameCheck::Cut;
  ByteSource in(rest);
  const auto type = in.Get<std::uint32_t>();
  const auto length = in.Get<std::uint32_t>();
  // A length beyond the maximum counts as damage rather than a cut tail, so a corrupted length
  // cannot silently end the read as if the file were truncated.
  if (length > MaxPayloadSize) {
    why = "a record length of " + std::to_string(length) + " bytes";
    return FrameCheck::Damaged;
  }
  if (rest.size() < RecordFrameSize + length) return FrameCheck::Cut;
  ByteSource crc(rest.substr(8 + length, 4));
  if (crc.Get<std::uint32_t>() != Crc32c(rest.data(), 8 + length)) {
    why = "a wrong checksum";
    return FrameCheck::Damaged;
  }
  frame = Frame{static_cast<RecordType>(type), rest.substr(8, length), RecordFrameSize + length};
  return FrameCheck::Whole;
}

[[noreturn]] void Refuse(const std::string& what) {
  throw ArchiveFormatError(what);
}

}  // namespace

// Order matters: the version is read only after the size check guarantees the preamble's bytes
// exist.
RunArchive::RunArchive(std::string bytes) : bytes_(std::move(bytes)) {
  if (bytes_.size() < ArchivePreambleSize ||
      std::memcmp(bytes_.data(), ArchiveSignature, sizeof ArchiveSignature) != 0)
    Refuse("not a run archive");
  const auto version = ByteSource(std::string_view(bytes_).substr(8, 4)).Get<std::uint32_t>();
  if (version > ArchiveVersion)
    Refuse("a run archive of version " + std::to_string(version) + "; this program reads version " +
           std::to_string(ArchiveVersion) + " and older");
  if (version == 0) Refuse("a run archive of version 0, which no program writes");
  Scan();
  // Damage after the first checkpoint does not throw; the archive opens with the passes it has.
  if (checkpoints_.empty()) {
    if (damage_)
      Refuse("record " + std::to_string(damage_->record) + " at offset " +
             std::to_string(damage_->offset) + " is damaged (" + damage_->what +
             ") before the first pass");
    Refuse("no complete start: the file ends before its first checkpoint");
  }
}

RunArchive RunArchive::Open(const std::string& path) {
  std::string bytes;
  if (const int err = ReadWholeFile(path, bytes)) throw InOutError(err);
  return RunArchive(std::move(bytes));
}

bool RunArchive::SameMath() const {
  return header_.math == ArchiveMathField;
}

void RunArchive::Scan() {
  std::uint64_t offset = ArchivePreambleSize;
  appendOffset_ = offset;
  // appendOffset_ moves only past records that were accepted and are not the End record, so a
  // closed archive appends over its End record.
  while (offset < bytes_.size()) {
    Frame frame{};
    std::string why;
    const FrameCheck check = ReadFrame(std::string_view(bytes_).substr(offset), frame, why);
    // A cut tail is the expected end of a killed run and leaves damage_ empty.
    if (check == FrameCheck::Cut) return;
    // Counted before TakeRecord, which uses records_ == 1 to recognise the header.
    ++records_;
    try {
      // Frame damage and order errors share the same catch, so both become damage_ at this record.
      if (check == FrameCheck::Damaged) Refuse(why);
      if (frame.type == RecordType::End && offset + frame.size != bytes_.size())
        Refuse("an end record before the end of the file");
      TakeRecord(frame.type, frame.payload, offset);
    } catch (const ArchiveFormatError& e) {
      damage_ = ArchiveDamage{records_, offset, e.what()};
      // RecordCount then counts only accepted records, while damage_->record keeps the 1-based
      // number of the rejected one.
      --records_;
      return;
    }
    if (frame.type == RecordType::End) {
      closed_ = true;
      return;
    }
    offset += frame.size;
    appendOffset_ = offset;
  }
}

void RunArchive::TakeRecord(RecordType type, std::string_view payload, std::uint64_t offset) {
  if ((records_ == 1) != (type == RecordType::Header))
    Refuse(records_ == 1 ? "the first record is no header" : "a second header");
  // With no checkpoint yet, last is -1.
  const std::int64_t last = checkpoints_.empty() ? -1 : Last();
  std::int64_t position = 0;
  switch (type) {
    case RecordType::Header:
      header_ = DecodeHeader(payload);
      return;
    case RecordType::Settings: {
      RunSettings settings = DecodeSettings(payload, position);
      // The first settings are those of the start; later ones take effect at a pass not
      // yet recorded, never before the previous change.
      const bool fits = changes_.empty() ? position == 0
                                         : position > last && position >= changes_.rbegin()->first;
      if (!fits) Refuse("settings for pass " + std::to_string(position) + " out of order");
      changes_[position] = std::move(settings);
      return;
    }
    case RecordType::Checkpoint:
      position = CheckpointPosition(payload);
      // Settings must come first; the first checkpoint must be pass 0 and each later one must be
      // strictly higher, though gaps between them are allowed.
      if (changes_.empty() || (last < 0 ? position != 0 : position <= last))
        Refuse("a checkpoint of pass " + std::to_string(position) + " out of order");
      checkpoints_[position] = offset;
      return;
    case RecordType::Fault: {
      const ArchiveFault fault = DecodeFault(payload);
      if (fault.position != last) Refuse("a fault after a pass that has no checkpoint");
      fault_ = fault;
      return;
    }
    case RecordType::End:
      if (EndLastPosition(payload) != last) Refuse("an end record that names another last pass");
      return;
  }
  // Reached only when the type matched no case, since every case returns.
  Refuse("a record of unknown type " + std::to_string(static_cast<std::uint32_t>(type)));
}

const RunArchive::Moment& RunArchive::At(std::int64_t position) {
  assert(position >= 0 && position <= Last());
  if (cursor_.position == position) return cursor_;
  // upper_bound then prev gives the greatest checkpoint at or before position; it always exists
  // because checkpoint 0 is required to open.
  const auto start = std::prev(checkpoints_.upper_bound(position));
  // Example with checkpoints 0 and 100: from a cursor at 40, a request for 70 replays 40 to 70; a
  // request for 120 reloads checkpoint 100; a request for 30 reloads checkpoint 0.
  if (cursor_.position < start->first || cursor_.position > position) {
    std::string_view record = std::string_view(bytes_).substr(start->second);
    // The offset points at the frame, so the length sits at bytes 4 to 8 and the payload starts at
    // byte 8; ReadFrame already checked this frame.
    const auto length = ByteSource(record.substr(4, 4)).Get<std::uint32_t>();
    std::int64_t at = 0;
    cursor_.state = DecodeCheckpoint(record.substr(8, length), at);
    cursor_.position = at;
  }
  PutPassState(cursor_.state, *scratch_, *scratch_);
  ReplayPasses(*scratch_, *scratch_, changes_, cursor_.position, position);
  cursor_.state = TakePassState(*scratch_, *scratch_);
  cursor_.settings = SettingsInForce(changes_, position);
  cursor_.position = position;
  // The reference stays valid only until the next call to At changes cursor_.
  return cursor_;
}

void RunArchive::PutAt(std::int64_t position, Scene& scene) {
  const Moment& moment = At(position);
  PutPassState(moment.state, scene, scene);
  PutScalars(moment.settings, scene);
}

// Unlike the constructor, this does not require the full preamble, only the signature bytes.
bool StartsLikeRunArchive(std::string_view bytes) {
  return bytes.size() >= sizeof ArchiveSignature &&
         std::memcmp(bytes.data(), ArchiveSignature, sizeof ArchiveSignature) == 0;
}

std::string MathDifferenceNote(const RunArchive& archive) {
  return "the run was made with the math \"" + archive.Header().math + "\"; this program's is \"" +
         ArchiveMathField + "\": replayed passes may differ";
}
