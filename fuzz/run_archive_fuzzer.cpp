// Any bytes as a run archive: reading either refuses them with ArchiveFormatError or gives
// an archive whose passes up to its last one are reached (every checkpoint and the passes
// just after it); the archive without its index and cut tail reads the same; a hostile
// state may fault in a replay, which is an error like any other.

#include <string>

#include "fuzz/fuzz_support.h"
#include "run_archive/run_archive.h"

namespace {

// Passes replayed after each checkpoint: enough to cross the settings records, bounded so
// that a hostile spacing of checkpoints costs no long replay.
constexpr std::int64_t ReplayedPasses = 3;

void ReachPasses(RunArchive& archive) {
  for (const auto& [position, offset] : archive.CheckpointOffsets()) {
    for (std::int64_t k = position; k <= position + ReplayedPasses && k <= archive.Last(); ++k) {
      try {
        const RunArchive::Moment& moment = archive.At(k);
        FUZZ_CHECK(moment.position == k, "reached another pass than asked");
      } catch (const FloatingPointFault&) {
        break;  // a hostile state's pass faults; the next checkpoint starts afresh
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    RunArchive archive(bytes);
    FUZZ_CHECK(archive.Last() >= 0 && archive.CheckpointOffsets().begin()->first == 0,
               "an archive without the checkpoint of pass 0");
    FUZZ_CHECK(archive.AppendOffset() <= size, "appends beyond the end of the file");
    RunArchive cut(bytes.substr(0, archive.AppendOffset()));
    FUZZ_CHECK(cut.Last() == archive.Last(), "the archive without its index reads otherwise");
    ReachPasses(archive);
  } catch (const ArchiveFormatError&) {
  }
  return 0;
}
