#include "model/atomic_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "model/io_error.h"

namespace {

bool AllDigits(const std::string& text) {
  return !text.empty() && text.size() < 10 &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

// A short hidden name in the target's folder, so that a rename replaces the target in
// one step and a long target name does not make the temporary name too long.
std::string TemporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const auto slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  return folder + ".kes2-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

// Writes everything or returns the errno of the failure.
int WriteAll(int fd, const char* data, std::size_t size, int fault) {
  if (fault) {
    (void)!::write(fd, data, size / 2);
    return fault;
  }
  while (size > 0) {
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

// A link stays a link: the file it points to is the one replaced. A link that leads
// nowhere is replaced itself.
std::string FileBehindLinks(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

}  // namespace

std::optional<int> DescriptorNamedBy(const std::string& path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.rfind(prefix, 0) == 0 && AllDigits(path.substr(prefix.size())))
      return std::stoi(path.substr(prefix.size()));
  }
  return std::nullopt;
}

void WriteFileReplacing(const std::string& path, const void* data, std::size_t size,
                        const WriteFaults& faults) {
  ReplacingFile file(path, faults);
  file.Write(data, size);
  file.Commit();
}

ReplacingFile::ReplacingFile(std::string path, WriteFaults faults)
    : path_(std::move(path)), faults_(std::move(faults)) {
  if (path_.empty() || path_.find('\0') != std::string::npos) throw InOutError(IoInvalidFilename);
  if (const auto fd = DescriptorNamedBy(path_)) {
    OpenDescriptor(*fd);
    return;
  }

  struct stat target {};
  const bool targetExists = ::stat(path_.c_str(), &target) == 0;
  if (targetExists && S_ISDIR(target.st_mode)) throw InOutError(IoAccessDenied);
  if (targetExists && !S_ISREG(target.st_mode)) {
    OpenStraight();
    return;
  }
  // Renaming would replace even a file the user made read-only; writing it in place would
  // be refused, and so is this.
  if (targetExists && ::access(path_.c_str(), W_OK) != 0) Fail(errno);

  file_ = targetExists ? FileBehindLinks(path_) : path_;
  if (const int fault = Fault(WriteStep::Create)) Fail(fault);
  const std::string temp = TemporaryNameFor(file_);
  fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) Fail(errno);
  temp_ = temp;
  if (targetExists) (void)::fchmod(fd_, target.st_mode & 07777);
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
  if (const int err = WriteAll(fd_, static_cast<const char*>(data), size, Fault(WriteStep::Write)))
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
  if (const int fault = Fault(WriteStep::Rename)) Fail(fault);
  if (::rename(temp_.c_str(), file_.c_str()) != 0) Fail(errno);
  temp_.clear();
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
