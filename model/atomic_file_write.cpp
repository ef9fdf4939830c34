#include "model/atomic_file_write.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/io_error.h"
#include "model/leftover_files.h"

namespace {

// A short hidden name in the target's folder, so that a rename replaces the target in
// one step and a long target name does not make the temporary name too long.
std::string TemporaryNameFor(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return TemporaryFileName(slash == std::string::npos ? "" : path.substr(0, slash + 1));
}

std::string FolderPart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes everything or returns the errno of the failure; EINTR when stop says so (checked
// before each write and after a write a signal interrupted, so a full pipe is not waited
// on for ever).
int WriteAll(int fd, const char* data, std::size_t size, int fault,
             const std::function<bool()>& stop = {}) {
  if (fault) {
    (void)!::write(fd, data, size / 2);
    return fault;
  }
  while (size > 0) {
    if (stop && stop()) return EINTR;
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

// A mount point (a bind-mounted file among them) cannot be renamed over: EBUSY.
bool IsMountPoint(const std::string& path) {
  struct statx sx {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS, &sx) != 0) return false;
  return (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
         (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

// In a sticky folder (the system's temporary folder) only the owner of a file or of the
// folder may rename over it; root may always.
bool StickyFolderRefuses(const std::string& path, const struct stat& target) {
  struct stat folder {};
  if (::stat(FolderPart(path).c_str(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0)
    return false;
  const uid_t me = ::geteuid();
  return me != 0 && target.st_uid != me && folder.st_uid != me;
}

}  // namespace

void WriteFileReplacing(const std::string& path, const void* data, std::size_t size,
                        const WriteFaults& faults) {
  ReplacingFile file(path, faults);
  file.Write(data, size);
  file.Commit();
}

ReplacingFile::ReplacingFile(std::string path, WriteFaults faults, WhenUnreplaceable care)
    : path_(std::move(path)), faults_(std::move(faults)), care_(care) {
  if (path_.empty() || path_.find('\0') != std::string::npos) throw InOutError(IoInvalidFilename);
  const ResolvedPath resolved = ResolvePath(path_);
  if (resolved.error != 0) Fail(resolved.error);
  if (resolved.descriptor) {
    OpenDescriptor(*resolved.descriptor);
    return;
  }

  // A link stays a link: the file it points to (made if it does not exist yet) is the one
  // replaced.
  file_ = resolved.path;
  struct stat target {};
  const bool targetExists = ::stat(file_.c_str(), &target) == 0;
  // A name that can never be made (too long, a file as a folder) is refused at once.
  if (!targetExists && errno != ENOENT) Fail(errno);
  if (targetExists && S_ISDIR(target.st_mode)) throw InOutError(IoAccessDenied);
  if (targetExists && !S_ISREG(target.st_mode)) {
    OpenStraight();
    return;
  }
  // Renaming would replace even a file the user made read-only; writing it in place would
  // be refused, and so is this.
  if (targetExists && ::access(file_.c_str(), W_OK) != 0) Fail(errno);

  if (const int fault = Fault(WriteStep::Create)) Fail(fault);
  const std::string temp = TemporaryNameFor(file_);
  fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) Fail(errno);
  temp_ = temp;
  if (targetExists) OpenTemporary(target);
  if (care_ == WhenUnreplaceable::KeepResult) {
    const auto slash = file_.find_last_of('/');
    RemoveLeftovers(slash == std::string::npos ? "" : file_.substr(0, slash + 1));
  }
}

// The replacement takes the target's owner, group and mode where this process may give
// them; where it may not, or a rename would split hard links or be refused, the result is
// written over the target at the end instead.
void ReplacingFile::OpenTemporary(const struct stat& target) {
  struct stat made {};
  bool ownerKept =
      ::fstat(fd_, &made) == 0 && made.st_uid == target.st_uid && made.st_gid == target.st_gid;
  if (!ownerKept) ownerKept = ::fchown(fd_, target.st_uid, target.st_gid) == 0;
  (void)::fchmod(fd_, target.st_mode & 07777);
  if (care_ == WhenUnreplaceable::KeepResult) {
    overTarget_ = !ownerKept || target.st_nlink > 1 || IsMountPoint(file_) ||
                  StickyFolderRefuses(file_, target);
  }
}

int ReplacingFile::Fault(WriteStep step) const {
  return faults_ ? faults_(step) : 0;
}

// The caller's own descriptor, duplicated so that closing ours leaves theirs open.
void ReplacingFile::OpenDescriptor(int fd) {
  if (const int fault = Fault(WriteStep::Create)) Fail(fault);
  fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (fd_ < 0) Fail(errno);
  straight_ = true;
}

// A pipe or a device holds no previous content to protect. O_NONBLOCK makes a named pipe
// without a reader fail at once instead of waiting for one; the writes then block as usual.
void ReplacingFile::OpenStraight() {
  if (const int fault = Fault(WriteStep::Create)) Fail(fault);
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) Fail(errno);
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags != -1) (void)::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  straight_ = true;
}

ReplacingFile::~ReplacingFile() {
  Abandon();
}

void ReplacingFile::Write(const void* data, std::size_t size) {
  assert(fd_ >= 0 && "written after Commit or Abandon");
  if (const int err =
          WriteAll(fd_, static_cast<const char*>(data), size, Fault(WriteStep::Write), stop_))
    Fail(err);
}

void ReplacingFile::Commit() {
  assert(fd_ >= 0 && "written after Commit or Abandon");
  if (straight_) {
    if (const int fault = Fault(WriteStep::Close)) Fail(fault);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(errno);
    return;
  }
  if (const int fault = Fault(WriteStep::Flush)) Fail(fault);
  if (::fsync(fd_) != 0) Fail(errno);
  if (const int fault = Fault(WriteStep::Close)) Fail(fault);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  int err = 0;
  if (!overTarget_) {
    err = Fault(WriteStep::Rename);
    if (err == 0 && ::rename(temp_.c_str(), file_.c_str()) == 0) {
      temp_.clear();
      return;
    }
    if (err == 0) err = errno;
    if (care_ == WhenUnreplaceable::Fail) Fail(err);
  }
  // The result is complete: it is never thrown away from here on.
  if (const int inPlace = WriteOverTarget(); inPlace == 0) {
    ::unlink(temp_.c_str());
    temp_.clear();
    return;
  } else if (err == 0) {
    err = inPlace;
  }
  KeepBeside();
  Fail(err);
}

// Copies the finished temporary file over the target, which keeps its inode: its links,
// owner, group and mode, and its place as a mount point. Returns the errno of a failure.
int ReplacingFile::WriteOverTarget() {
  if (const int fault = Fault(WriteStep::InPlace)) return fault;
  const int from = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return errno;
  const int to = ::open(file_.c_str(), O_WRONLY | O_CLOEXEC);
  if (to < 0) {
    const int err = errno;
    ::close(from);
    return err;
  }
  int err = 0;
  off_t size = 0;
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) err = errno;
      break;
    }
    if ((err = WriteAll(to, buffer.data(), static_cast<std::size_t>(got), 0)) != 0) break;
    size += got;
  }
  if (err == 0 && ::ftruncate(to, size) != 0) err = errno;
  if (err == 0 && ::fsync(to) != 0) err = errno;
  if (::close(to) != 0 && err == 0) err = errno;
  ::close(from);
  return err;
}

// Gives the finished temporary file a visible name beside the target (NAME.new, or
// NAME.new2, ...), never replacing anything; if none can be given it keeps its own.
void ReplacingFile::KeepBeside() {
  for (int n = 1; n <= 100; ++n) {
    const std::string name = file_ + ".new" + (n == 1 ? "" : std::to_string(n));
    int done = ::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE);
    if (done != 0 && (errno == EINVAL || errno == ENOSYS)) {  // no RENAME_NOREPLACE here
      done = ::link(temp_.c_str(), name.c_str());
      if (done == 0) ::unlink(temp_.c_str());
    }
    if (done == 0) {
      kept_ = name;
      temp_.clear();
      return;
    }
    if (errno != EEXIST) break;
  }
  kept_ = temp_;
  temp_.clear();
}

bool ReplacingFile::PipeReaderGone() const {
  if (!straight_ || fd_ < 0) return false;
  pollfd pipe{fd_, 0, 0};
  return ::poll(&pipe, 1, 0) == 1 && (pipe.revents & POLLERR) != 0;
}

void ReplacingFile::Abandon() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

void ReplacingFile::Fail(int err) {
  Abandon();
  throw InOutErrorFromErrno(err, path_);
}
