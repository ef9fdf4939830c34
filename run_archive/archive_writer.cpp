/*
 * Keeps a run archive open for appending and adds records as the run's passes are reported. Either
 * constructor leaves fd_ open at the end of the file, size_ at the bytes written so far, last_ at
 * the last complete pass, and checkpointAt_ and checkpoint_ at the latest checkpoint. Every later
 * record goes through Append, which advances size_ only once the whole record is written.
 * AfterPass decides from spacing_ when a checkpoint is due, RecordFault rebuilds the last complete
 * pass by replay, and Close writes the End record with the index and syncs. After Close or a
 * failed write, fd_ is -1 and any further append throws.
 */
#include "run_archive/archive_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "model/atomic_file_write.h"
#include "model/io_error.h"
#include "run_archive/run_archive.h"

namespace {

// An archive is read back and appended to: a pipe or a device cannot be one.
void RefuseIfNotAFile(const std::string& path) {
  struct stat st {};
  // A path that does not exist yet passes: stat then fails, and only an existing file that is not
  // regular is refused.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw InOutError(IoAccessDenied, path + " is not a regular file: a run archive is read back");
}

int OpenForAppending(const std::string& path) {
  // With O_APPEND, every write lands at the end of the file, whatever the offset.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) throw InOutErrorFromErrno(errno, path);
  return fd;
}

}  // namespace

ArchiveWriter::ArchiveWriter(const std::string& path, const Scene& scene,
                             const EngineSettings& engine, ArchiveSpacing spacing,
                             HistoryClock clock)
    : path_(path), spacing_(spacing), clock_(std::move(clock)) {
  RefuseIfNotAFile(path);
  const RunSettings settings = TakeRunSettings(scene, engine);
  changes_[0] = settings;
  checkpoint_ = TakePassState(scene, scene);
  std::string bytes = ArchiveStartBytes(scene, scene);
  bytes += FrameRecord(RecordType::Settings, EncodeSettings(0, settings));
  // The offset is taken before the checkpoint record is appended, so it is that record's first
  // byte.
  index_.push_back({bytes.size(), 0});
  bytes += FrameRecord(RecordType::Checkpoint, EncodeCheckpoint(0, checkpoint_));
  // The whole start, through the checkpoint of pass 0, is committed before the file is opened for
  // appending, so a failure up to here leaves the target untouched.
  ReplacingFile start(path);
  start.Write(bytes.data(), bytes.size());
  start.Commit();
  fd_ = OpenForAppending(path);
  size_ = bytes.size();
  checkpointClock_ = clock_();
}

ArchiveWriter::ArchiveWriter(const std::string& path, RunArchive& archive, ArchiveSpacing spacing,
                             HistoryClock clock)
    : path_(path), spacing_(spacing), clock_(std::move(clock)) {
  CheckContinuable(archive);
  RefuseIfNotAFile(path);
  last_ = checkpointAt_ = archive.Last();
  changes_ = archive.Changes();
  checkpoint_ = archive.At(last_).state;
  // The archive's checkpoints are copied into index_, so the End written at Close indexes both the
  // old checkpoints and the new ones.
  for (const auto& [position, offset] : archive.CheckpointOffsets())
    index_.push_back({offset, position});
  fd_ = OpenForAppending(path);
  size_ = archive.AppendOffset();
  if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
    const int err = errno;
    ::close(fd_);
    // The descriptor is already closed here, so fd_ is set to -1 to keep the destructor from
    // closing it again.
    fd_ = -1;
    throw InOutErrorFromErrno(err, path);
  }
  checkpointClock_ = clock_();
}

void ArchiveWriter::CheckContinuable(const RunArchive& archive) {
  if (const auto& damage = archive.Damage())
    throw ArchiveFormatError("record " + std::to_string(damage->record) + " at offset " +
                             std::to_string(damage->offset) + " is damaged (" + damage->what +
                             "): only an undamaged archive can be continued");
}

ArchiveWriter::~ArchiveWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void ArchiveWriter::BeforePass(const TaonState& taons, const EngineSettings& engine) {
  RunSettings settings = TakeRunSettings(taons, engine);
  // A record is written only when the settings differ from those in force at the next pass. For
  // example, after pass 41 with unchanged settings nothing is appended; a change is recorded at
  // position 42.
  if (SameRunSettings(settings, SettingsInForce(changes_, last_ + 1))) return;
  Append(RecordType::Settings, EncodeSettings(last_ + 1, settings));
  changes_[last_ + 1] = std::move(settings);
}

void ArchiveWriter::AfterPass(const TaonState& taons, const DrawingBuffers& drawing) {
  ++last_;
  // With checkpointEvery 100 and the last checkpoint at 300, pass 400 is due. With checkpointEvery
  // 0 and the defaults, both 160 passes and 0.1 s on the clock since the last checkpoint are
  // needed.
  const bool due = spacing_.checkpointEvery > 0
                       ? last_ - checkpointAt_ >= spacing_.checkpointEvery
                       : last_ - checkpointAt_ >= spacing_.leastPasses &&
                             clock_() - checkpointClock_ >= spacing_.checkpointSeconds;
  if (due) AddCheckpoint(TakePassState(taons, drawing));
}

void ArchiveWriter::RecordFault(const FloatingPointFault& fault, std::int32_t step) {
  // Set first, so that Close never takes a checkpoint from a scene that may hold the faulting
  // pass's partial results.
  faulted_ = true;
  if (last_ != checkpointAt_) AddCheckpoint(ReplayLast());
  Append(RecordType::Fault, EncodeFault({last_, fault.Kind(), fault.Taon(), step}));
}

void ArchiveWriter::Close(const TaonState& taons, const DrawingBuffers& drawing) {
  if (fd_ < 0) return;
  if (!faulted_ && last_ != checkpointAt_) AddCheckpoint(TakePassState(taons, drawing));
  Append(RecordType::End, EncodeEnd(last_, index_, size_));
  const int synced = ::fsync(fd_);
  // errno is saved straight after fsync because close may change it. EINVAL, which fsync gives for
  // a file that cannot be synced, is let pass; the descriptor is closed before either error is
  // raised.
  const int err = errno;
  const int closed = ::close(fd_);
  fd_ = -1;
  if (synced != 0 && err != EINVAL) throw InOutErrorFromErrno(err, path_);
  if (closed != 0) throw InOutErrorFromErrno(errno, path_);
}

void ArchiveWriter::Append(RecordType type, const std::string& payload) {
  if (fd_ < 0) throw InOutError(IoAccessDenied, path_ + " is closed");
  const std::string record = FrameRecord(type, payload);
  const char* data = record.data();
  std::size_t left = record.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A partial record would read as damage once more records followed: take it back
      // and write no more, so the archive ends at its last complete record.
      const int err = n < 0 ? errno : ENOSPC;
      (void)!::ftruncate(fd_, static_cast<off_t>(size_));
      ::close(fd_);
      // From here on, Append throws, and Close and the destructor leave the file alone.
      fd_ = -1;
      throw InOutErrorFromErrno(err, path_);
    }
    // A short write advances past the bytes written, and the loop writes the rest.
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  // size_ moves only after the whole record is out, so it always marks the end of the last
  // complete record, the point a failed write truncates back to.
  size_ += record.size();
}

void ArchiveWriter::AddCheckpoint(const PassState& state) {
  // size_ is read before Append moves it, so the entry holds this checkpoint record's offset.
  index_.push_back({size_, last_});
  Append(RecordType::Checkpoint, EncodeCheckpoint(last_, state));
  checkpoint_ = state;
  checkpointAt_ = last_;
  checkpointClock_ = clock_();
}

// Restores the latest checkpoint into a scratch Scene and replays from checkpointAt_ to last_ with
// the recorded settings changes. The same Scene serves as both state and drawing, as in the first
// constructor.
PassState ArchiveWriter::ReplayLast() {
  auto scratch = std::make_unique<Scene>();
  PutPassState(checkpoint_, *scratch, *scratch);
  ReplayPasses(*scratch, *scratch, changes_, checkpointAt_, last_);
  return TakePassState(*scratch, *scratch);
}
