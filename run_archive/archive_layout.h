#pragma once
// The run archive's fixed facts: its signature, its version, the kinds of record and
// their sizes. The layout is described byte for byte in docs/run-archive.md; every number
// is little-endian, every float the 10 bytes of the scene file.

#include <cstddef>
#include <cstdint>

// "KES2RUN" and a line feed.
inline constexpr char ArchiveSignature[8] = {'K', 'E', 'S', '2', 'R', 'U', 'N', '\n'};
inline constexpr std::uint32_t ArchiveVersion = 1;
inline constexpr std::size_t ArchivePreambleSize = 12;  // the signature and the version

enum class RecordType : std::uint32_t {
  Header = 1,      // the math field and the scene record the run started from
  Settings = 2,    // the settings in force from a position on
  Checkpoint = 3,  // everything a pass reads and writes, at a position
  Fault = 4,       // the run ended in a fault after a position
  End = 5,         // the index, written when the archive is closed
};

// Each record: type (4 bytes), payload length (4), payload, CRC-32C of all before it (4).
inline constexpr std::size_t RecordFrameSize = 12;
// No record comes near this: a larger length is damage, not a record to allocate for.
inline constexpr std::uint32_t MaxPayloadSize = 16u << 20;

inline constexpr std::size_t SettingsPayloadSize = 8 + 4 + 11 * 10;
inline constexpr std::size_t CheckpointPayloadSize = 8 + 4 + 60 + 15 * 60 * 10;
inline constexpr std::size_t FaultPayloadSize = 8 + 1 + 4 + 4;
// The end of a closed archive: the End record's offset and CRC, its last 12 bytes.
inline constexpr std::size_t EndTailSize = 12;
