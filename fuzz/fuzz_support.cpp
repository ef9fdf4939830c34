/*
 * Gives the fuzz targets a scratch folder private to the process, whole-file writes and reads
 * through POSIX calls, snapshots of the x87 and SSE control state, and a failure that aborts. The
 * folder is made on the first ScratchFile call, and an exit handler registered at that moment
 * removes it.
 */
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

std::string MakeScratchFolder() {
  // Prefers /dev/shm when writable, then TMPDIR, then /tmp.
  const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : ::getenv("TMPDIR");
  std::string pattern = std::string(base ? base : "/tmp") + "/kes2-fuzz-XXXXXX";
  // mkdtemp fills in the XXXXXX of pattern in place, so pattern then names the created folder.
  if (::mkdtemp(pattern.data()) == nullptr) FuzzFailure("cannot make a scratch folder");
  return pattern;
}

// Never freed: the exit handler that removes the folder runs after static destructors.
const std::string& ScratchFolder() {
  static const std::string* const folder = [] {
    const auto* made = new std::string(MakeScratchFolder());
    // The handler calls ScratchFolder again, which only returns the pointer already made.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return made;
  }();
  return *folder;
}

}  // namespace

std::string ScratchFile(const std::string& name) {
  return ScratchFolder() + "/" + name;
}

void PutFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) FuzzFailure("cannot create " + path);
  // write may take fewer bytes than asked, so the rest is written until none is left.
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) FuzzFailure("cannot write " + path);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  ::close(fd);
}

std::string GetFile(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) FuzzFailure("cannot open " + path);
  char chunk[8192];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
    bytes.append(chunk, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

X87State ReadX87State() {
  // fnstenv masks every exception as a side effect; fldenv puts the environment back.
  struct {
    // The 28-byte 32-bit environment; only the low 16 bits of its first three words are used.
    std::uint32_t control, status, tags, rest[4];
  } env;
  asm volatile("fnstenv %0\n\tfldenv %0" : "=m"(env) : : "memory");
  return {static_cast<std::uint16_t>(env.control), static_cast<std::uint16_t>(env.status),
          static_cast<std::uint16_t>(env.tags)};
}

std::uint32_t ReadMxcsr() {
  std::uint32_t mxcsr = 0;
  asm volatile("stmxcsr %0" : "=m"(mxcsr));
  return mxcsr;
}

void FuzzFailure(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  // abort makes libFuzzer treat the input as a crash and keep it.
  std::abort();
}
