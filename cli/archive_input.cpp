/*
 * Tells run archives from other inputs and opens them for the commands. The first operand is taken
 * as an archive only when it is a regular file whose opening bytes pass StartsLikeRunArchive.
 * Opening reads the whole file under a size cap, builds a RunArchive, and notes damage, a cut end
 * or other math on stderr before the archive is returned. The pass named by --at is then chosen
 * and put into a scene over the start file's buffer.
 */
#include "cli/archive_input.h"

#include <sys/stat.h>

#include "cli/cli_errors.h"
#include "cli/command_input.h"
#include "cli/commands.h"
#include "model/quoted_name.h"
#include "run_archive/archive_layout.h"

bool NamesRunArchive(const CliArgs& args) {
  const std::optional<std::string> operand = args.PeekPositional();
  if (!operand || *operand == "-") return false;
  // Only a file can be looked at and then read again from its start: the bytes taken from
  // a named pipe would be lost to the command.
  struct stat st {};
  if (::stat(operand->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  try {
    // Only as many bytes as ArchiveSignature has are read, so looking costs little even for a
    // large file.
    return StartsLikeRunArchive(ReadInputStart(*operand, sizeof ArchiveSignature));
  } catch (const InputError&) {
    return false;  // the command's own reading says why
  }
}

RunArchive OpenInputArchive(const std::string& path) {
  // Asking for one byte past the limit tells a file of exactly MaxArchiveBytes from a larger one
  // without reading all of it; a file of 1 GiB plus 5 bytes yields MaxArchiveBytes + 1 bytes and
  // is refused.
  std::string bytes = ReadInputStart(path, MaxArchiveBytes + 1);
  if (bytes.size() > MaxArchiveBytes)
    throw InputError("cannot read " + QuotedName(path) +
                     ": larger than 1 GiB, not a run archive kes2 wrote");
  try {
    RunArchive archive(std::move(bytes));
    // At most one of the damage and not-closed notes is printed, damage first; the math note below
    // is printed independently of either.
    if (const auto& damage = archive.Damage())
      PrintError("note: " + QuotedName(path) + ": record " + std::to_string(damage->record) +
                 " at offset " + std::to_string(damage->offset) + " is damaged (" + damage->what +
                 "); passes 0 to " + std::to_string(archive.Last()) + " are read");
    else if (!archive.Closed())
      PrintError("note: " + QuotedName(path) +
                 " was not closed (the run was cut short); passes 0 to " +
                 std::to_string(archive.Last()) + " are read");
    if (!archive.SameMath())
      PrintError("note: " + QuotedName(path) + ": " + MathDifferenceNote(archive));
    return archive;
  } catch (const ArchiveFormatError& e) {
    throw InputError("cannot read " + QuotedName(path) + ": " + e.what());
  }
}

std::int64_t ArchivePass(const RunArchive& archive, const std::string& path,
                         std::optional<std::int64_t> at) {
  // With passes 0 to 500 held, no --at gives 500, --at 500 gives 500, and --at 600 raises
  // UsageError.
  if (!at) return archive.Last();
  if (*at > archive.Last())
    throw UsageError("--at " + std::to_string(*at) + ": " + QuotedName(path) +
                     " holds passes 0 to " + std::to_string(archive.Last()));
  return *at;
}

void PutArchivePass(RunArchive& archive, std::int64_t pass, Scene& scene) {
  // The buffer is reset from the archive header's start before PutAt fills in the pass.
  scene.SceneBuffer = archive.Header().start;
  archive.PutAt(pass, scene);
}
