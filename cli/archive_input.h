#pragma once
// Run archives as kes2's inputs: told from scene files by their signature, read whole,
// refused with one line when they cannot be read, and their state (cut short, damaged,
// made with other math) said on stderr before they are used.

#include <cstdint>
#include <optional>
#include <string>

#include "arguments/cli_args.h"
#include "run_archive/run_archive.h"

// A run archive of 64 MiB holds about a million 60-taon passes with the default spacing
// many times over; nothing near this limit is an archive kes2 wrote.
inline constexpr std::size_t MaxArchiveBytes = std::size_t{1} << 30;

// Whether the command's first operand is a run archive (standard input never is one).
bool NamesRunArchive(const CliArgs& args);

// Reads the archive; raises InputError when it cannot be read or is not an archive.
// Damage, a cut end and other math are noted on stderr ("kes2: note: ...").
RunArchive OpenInputArchive(const std::string& path);

// The pass named by --at: 0..archive.Last(), the last when absent. Raises UsageError
// naming the passes it holds.
std::int64_t ArchivePass(const RunArchive& archive, const std::string& path,
                         std::optional<std::int64_t> at);

// The scene at pass, as a scene file of it would hold it: its record buffer holds the
// start file's bytes, so that the gaps read as a run from that file would write them.
void PutArchivePass(RunArchive& archive, std::int64_t pass, Scene& scene);
