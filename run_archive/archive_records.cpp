/*
 * Turns each kind of run-archive record into its little-endian payload and back, and wraps a
 * payload in its frame of type, length and CRC-32C. Encoders append through ByteSink. Decoders
 * read through ByteSource, which gives 0 and a false Ok() on any overrun, so each decoder reads
 * every field, checks the size once with ExpectWhole, and only then checks values.
 * ArchiveStartBytes builds the preamble and Header record that begin an archive; later records are
 * framed by FrameRecord and appended after it.
 */
#include "run_archive/archive_records.h"

#include <array>
#include <cstring>

#include "engine/law_words.h"
#include "model/scene.h"
#include "run_archive/archive_bytes.h"
#include "run_archive/archive_math.h"
#include "run_archive/crc32c.h"

namespace {

// The arrays of a checkpoint in the order the file holds them.
template <typename State>
auto CheckpointArrays(State& s) {
  // The encoder and the decoder both walk this one list, so they cannot disagree on the order of
  // the arrays; the template takes a const state for encoding and a mutable one for decoding. Its
  // 15 arrays are the 15 of CheckpointPayloadSize.
  return std::array{&s.X,  &s.Y,   &s.Z,   &s.Ux,  &s.Uy,    &s.Uz,    &s.Xn,   &s.Yn,
                    &s.Zn, &s.Uxn, &s.Uyn, &s.Uzn, &s.DrawX, &s.DrawY, &s.DrawZ};
}

// One bit per switch in the settings record's switch byte; all four together make 15, the largest
// value DecodeSettings accepts.
constexpr std::uint8_t T1OffBit = 1, T2OffBit = 2, T3OffBit = 4, BlockadeBit = 8;

[[noreturn]] void Refuse(const std::string& what) {
  throw ArchiveFormatError(what);
}

// Refuses both a payload too short (a read ran past the end) and one too long (bytes left over),
// so a payload must be exactly the size its fields add up to.
void ExpectWhole(const ByteSource& in, const char* record) {
  if (!in.Ok() || !in.AtEnd()) Refuse(std::string("a ") + record + " record of the wrong size");
}

// For example, T1Off and T3Off set with the others clear give 1 | 4 = 5.
std::uint8_t SwitchBits(const EngineSettings& e) {
  return static_cast<std::uint8_t>((e.T1Off ? T1OffBit : 0) | (e.T2Off ? T2OffBit : 0) |
                                   (e.T3Off ? T3OffBit : 0) | (e.Blockade ? BlockadeBit : 0));
}

}  // namespace

// Packs into a separate session, so session, taken by const reference, is left as it was. The
// result starts with the 8-byte signature and 4-byte version (the 12 of ArchivePreambleSize), then
// the framed Header.
std::string ArchiveStartBytes(const TaonState& taons, const SceneSession& session) {
  SceneSession packed;
  packed.SceneBuffer = session.SceneBuffer;
  PackSceneRecord(taons, packed);
  std::string bytes(ArchiveSignature, sizeof ArchiveSignature);
  ByteSink(bytes).Put(ArchiveVersion);
  bytes += FrameRecord(RecordType::Header,
                       EncodeHeader({ArchiveMathField, packed.SceneBuffer, taons.StepNumber}));
  return bytes;
}

// ByteSink holds a reference to record, so the CRC is appended after the payload and covers the
// type and length words as well; a payload of n bytes gives a record of n + 12.
std::string FrameRecord(RecordType type, const std::string& payload) {
  std::string record;
  record.reserve(payload.size() + RecordFrameSize);
  ByteSink out(record);
  out.Put(static_cast<std::uint32_t>(type));
  out.Put(static_cast<std::uint32_t>(payload.size()));
  record += payload;
  out.Put(Crc32c(record.data(), record.size()));
  return record;
}

// The math text is length-prefixed, and the start record goes in as its raw bytes, sizeof
// TSceneRecord of them.
std::string EncodeHeader(const ArchiveHeader& header) {
  std::string payload;
  ByteSink out(payload);
  out.Put(static_cast<std::uint32_t>(header.math.size()));
  out.PutBytes(header.math.data(), header.math.size());
  out.PutBytes(&header.start, sizeof header.start);
  out.Put(header.startStep);
  return payload;
}

ArchiveHeader DecodeHeader(std::string_view payload) {
  ByteSource in(payload);
  ArchiveHeader header;
  const std::uint32_t mathSize = in.Get<std::uint32_t>();
  // Checked before the resize, so a damaged length cannot ask for more memory than the payload
  // holds. A length within the payload but still too long makes a later read fail, and ExpectWhole
  // refuses it.
  if (mathSize > payload.size()) Refuse("a header record of the wrong size");
  header.math.resize(mathSize);
  in.GetBytes(header.math.data(), mathSize);
  in.GetBytes(&header.start, sizeof header.start);
  header.startStep = in.Get<std::int32_t>();
  ExpectWhole(in, "header");
  return header;
}

// The split is stored as its group 2 size and read back through SplitOfSize; the payload is 8 + 4
// one-byte fields + 10 bytes per scalar.
std::string EncodeSettings(std::int64_t position, const RunSettings& settings) {
  std::string payload;
  ByteSink out(payload);
  const EngineSettings& e = settings.engine;
  out.Put(position);
  out.Put(static_cast<std::uint8_t>(e.Formula));
  out.Put(static_cast<std::uint8_t>(e.Scope));
  out.Put(static_cast<std::uint8_t>(Group2Size(e.Split)));
  out.Put(SwitchBits(e));
  for (const long double& value : settings.scalars) out.PutFloat(value);
  return payload;
}

RunSettings DecodeSettings(std::string_view payload, std::int64_t& position) {
  ByteSource in(payload);
  RunSettings settings;
  EngineSettings& e = settings.engine;
  position = in.Get<std::int64_t>();
  const auto formula = in.Get<std::uint8_t>();
  const auto scope = in.Get<std::uint8_t>();
  const auto split = in.Get<std::uint8_t>();
  const auto switches = in.Get<std::uint8_t>();
  for (long double& value : settings.scalars) value = in.GetFloat();
  ExpectWhole(in, "settings");
  // Values are checked after the size, so a short payload is reported as the wrong size rather
  // than as an unknown value. Anything above these bounds is refused before it is cast to an enum.
  const std::optional<Split> splitKnown = SplitOfSize(split);
  if (formula > 2 || scope > 1 || !splitKnown || switches > 15)
    Refuse("a settings record with a formula, scope, split or switch no program sets");
  e.Formula = static_cast<Formula>(formula);
  e.Scope = static_cast<Scope>(scope);
  e.Split = *splitKnown;
  e.T1Off = switches & T1OffBit;
  e.T2Off = switches & T2OffBit;
  e.T3Off = switches & T3OffBit;
  e.Blockade = switches & BlockadeBit;
  return settings;
}

// Every checkpoint has the same length, so the whole size is reserved up front. Slots run from 1
// to TaonSlots; index 0 is never written.
std::string EncodeCheckpoint(std::int64_t position, const PassState& state) {
  std::string payload;
  payload.reserve(CheckpointPayloadSize);
  ByteSink out(payload);
  out.Put(position);
  out.Put(state.StepNumber);
  for (int k = 1; k <= TaonSlots; ++k) out.Put(state.Exists[k]);
  for (const Coordinates* values : CheckpointArrays(state))
    for (int k = 1; k <= TaonSlots; ++k) out.PutFloat((*values)[k]);
  return payload;
}

PassState DecodeCheckpoint(std::string_view payload, std::int64_t& position) {
  ByteSource in(payload);
  PassState state;
  position = in.Get<std::int64_t>();
  state.StepNumber = in.Get<std::int32_t>();
  for (int k = 1; k <= TaonSlots; ++k) state.Exists[k] = in.Get<std::uint8_t>();
  for (Coordinates* values : CheckpointArrays(state))
    for (int k = 1; k <= TaonSlots; ++k) (*values)[k] = in.GetFloat();
  ExpectWhole(in, "checkpoint");
  return state;
}

// Checks only the total size and reads the leading 8-byte position, so checkpoints can be indexed
// without decoding their floats.
std::int64_t CheckpointPosition(std::string_view payload) {
  if (payload.size() != CheckpointPayloadSize) Refuse("a checkpoint record of the wrong size");
  return ByteSource(payload).Get<std::int64_t>();
}

std::string EncodeFault(const ArchiveFault& fault) {
  std::string payload;
  ByteSink out(payload);
  out.Put(fault.position);
  out.Put(static_cast<std::uint8_t>(fault.kind));
  out.Put(fault.taon);
  out.Put(fault.step);
  return payload;
}

ArchiveFault DecodeFault(std::string_view payload) {
  ByteSource in(payload);
  ArchiveFault fault;
  fault.position = in.Get<std::int64_t>();
  const auto kind = in.Get<std::uint8_t>();
  fault.taon = in.Get<std::int32_t>();
  fault.step = in.Get<std::int32_t>();
  ExpectWhole(in, "fault");
  // The kind is checked only after the size, like the settings values.
  if (kind > 2) Refuse("a fault record of a kind no program writes");
  fault.kind = static_cast<FaultKind>(kind);
  return fault;
}

// ownOffset and the CRC after it make the last 12 bytes of the closed archive (EndTailSize).
std::string EncodeEnd(std::int64_t last, const std::vector<IndexEntry>& index,
                      std::uint64_t ownOffset) {
  std::string payload;
  ByteSink out(payload);
  out.Put(last);
  out.Put(static_cast<std::uint32_t>(index.size()));
  for (const IndexEntry& entry : index) {
    out.Put(entry.offset);
    out.Put(entry.position);
  }
  out.Put(ownOffset);
  return payload;
}

std::int64_t EndLastPosition(std::string_view payload) {
  ByteSource in(payload);
  const auto last = in.Get<std::int64_t>();
  const auto count = in.Get<std::uint32_t>();
  // The count comes from the payload and is widened to size_t before it is multiplied. For
  // example, 3 entries need exactly 8 + 4 + 48 + 8 = 68 bytes.
  if (!in.Ok() || payload.size() != 8 + 4 + std::size_t{count} * 16 + 8)
    Refuse("an end record of the wrong size");
  return last;
}
