/*
 * Opens a path for reading without hanging on a named pipe and refuses folders, then reads up to a
 * limit in 64 KiB chunks. Open failures come back as the program's error numbers, while read and
 * close failures are raised, so a caller can treat a missing file quietly.
 */
#include "model/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "model/io_error.h"

namespace {

int OpenForReading(const std::string& path, int& fd) {
  // A name holding a NUL byte would be cut short by c_str, so it is refused as an invalid name, as
  // an empty one is.
  if (path.empty() || path.find('\0') != std::string::npos) return IoInvalidFilename;
  // Without O_NONBLOCK, opening a named pipe waits for a writer, possibly for ever. Once
  // open, reads block again as usual (a pipe with no writer reads as empty).
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return IoErrorNumber(errno, path);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return IoAccessDenied;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return 0;
}

}  // namespace

int ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& data) {
  int fd = -1;
  if (const int err = OpenForReading(path, fd)) return err;
  std::string bytes;
  char chunk[65536];
  while (bytes.size() < maxBytes) {
    // Asks only for what the limit still allows: with maxBytes 100000, the second read asks for
    // 34464 bytes.
    const std::size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
    const ssize_t got = ::read(fd, chunk, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      // The error is built before close, so close cannot change the errno it reports.
      const InOutError error = InOutErrorFromErrno(errno, path);
      ::close(fd);
      throw error;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  if (::close(fd) != 0) throw InOutErrorFromErrno(errno, path);
  // Assigned only after a successful close, so any failure leaves the caller's string unchanged.
  data = std::move(bytes);
  return 0;
}

int ReadWholeFile(const std::string& path, std::string& data) {
  return ReadFileStart(path, std::numeric_limits<std::size_t>::max(), data);
}
