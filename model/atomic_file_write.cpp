#include "model/atomic_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "model/io_error.h"

namespace {

WriteFaultHook& FaultHook() {
  static WriteFaultHook hook;
  return hook;
}

int InjectedFault(WriteStep step) { return FaultHook() ? FaultHook()(step) : 0; }

// A short hidden name in the target's folder, so that a rename replaces the target in
// one step and a long target name does not make the temporary name too long.
std::string TemporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const auto slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  return folder + ".kes2-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
         ".tmp";
}

// Writes everything or returns the errno of the failure.
int WriteAll(int fd, const char* data, std::size_t size) {
  if (const int fault = InjectedFault(WriteStep::Write)) {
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

[[noreturn]] void FailWith(int err, const std::string& path, const std::string& temp, int fd) {
  if (fd >= 0) ::close(fd);
  if (!temp.empty()) ::unlink(temp.c_str());
  throw InOutErrorFromErrno(err, path);
}

}  // namespace

void SetWriteFaultHook(WriteFaultHook hook) { FaultHook() = std::move(hook); }

namespace {

// A link stays a link: the file it points to is the one replaced. A link that leads
// nowhere is replaced itself.
std::string FileBehindLinks(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

// A pipe or a device (kes2 --out /dev/stdout) cannot be replaced by renaming without
// destroying it, and holds no previous content to protect: the bytes go straight in.
// O_NONBLOCK makes a named pipe without a reader fail at once instead of waiting.
void WriteStraightInto(const std::string& path, const void* data, std::size_t size) {
  if (const int fault = InjectedFault(WriteStep::Create)) FailWith(fault, path, "", -1);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) FailWith(errno, path, "", -1);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (const int err = WriteAll(fd, static_cast<const char*>(data), size)) FailWith(err, path, "", fd);
  if (const int fault = InjectedFault(WriteStep::Close)) FailWith(fault, path, "", fd);
  if (::close(fd) != 0) FailWith(errno, path, "", -1);
}

}  // namespace

void WriteFileReplacing(const std::string& path, const void* data, std::size_t size) {
  if (path.empty() || path.find('\0') != std::string::npos) throw InOutError(IoInvalidFilename);

  struct stat target{};
  const bool targetExists = ::stat(path.c_str(), &target) == 0;
  if (targetExists && S_ISDIR(target.st_mode)) throw InOutError(IoAccessDenied);
  if (targetExists && !S_ISREG(target.st_mode)) return WriteStraightInto(path, data, size);

  // Renaming would replace even a file the user made read-only; writing it in place would
  // be refused, and so is this.
  if (targetExists && ::access(path.c_str(), W_OK) != 0) FailWith(errno, path, "", -1);

  const std::string file = targetExists ? FileBehindLinks(path) : path;
  const std::string temp = TemporaryNameFor(file);
  if (const int fault = InjectedFault(WriteStep::Create)) FailWith(fault, path, "", -1);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) FailWith(errno, path, "", -1);
  if (targetExists) (void)::fchmod(fd, target.st_mode & 07777);

  if (const int err = WriteAll(fd, static_cast<const char*>(data), size)) {
    FailWith(err, path, temp, fd);
  }
  if (const int fault = InjectedFault(WriteStep::Flush)) FailWith(fault, path, temp, fd);
  if (::fsync(fd) != 0) FailWith(errno, path, temp, fd);
  if (const int fault = InjectedFault(WriteStep::Close)) FailWith(fault, path, temp, fd);
  if (::close(fd) != 0) FailWith(errno, path, temp, -1);
  if (const int fault = InjectedFault(WriteStep::Rename)) FailWith(fault, path, temp, -1);
  if (::rename(temp.c_str(), file.c_str()) != 0) FailWith(errno, path, temp, -1);
}
