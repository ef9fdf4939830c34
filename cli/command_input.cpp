#include "cli/command_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/archive_input.h"
#include "cli/cli_errors.h"
#include "cli/interrupt.h"
#include "cli/standard_streams.h"
#include "model/io_error.h"
#include "model/path_facts.h"
#include "model/quoted_name.h"
#include "model/scene_record.h"
#include "scene_json/scene_json.h"

namespace {

// Why a file could not be opened for reading, in words.
std::string OpenFailureText(const std::string& path, int number) {
  if (number == IoFileNotFound || number == IoInvalidFilename) {
    const std::string folder = FolderOf(path);
    if (!path.empty() && !PathExists(folder))
      return "the folder " + QuotedName(folder) + " does not exist";
    if (!path.empty() && !IsFolder(folder)) return QuotedName(folder) + " is not a folder";
  }
  if (number == IoAccessDenied) {
    if (IsFolder(path)) return QuotedName(path) + " is a folder";
    return "no permission to read it";
  }
  // An error with no number of its own is told in the system's words.
  const std::string message = IoErrorMessage(number);
  return message.rfind("I/O error", 0) == 0 ? std::strerror(number) : message;
}

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw InputError("cannot read " + InputName(path) + ": " + why);
}

// An input read from its start, a part at a time: a file, a named pipe (opened blocking, so
// that a writer that comes later is waited for, as long as no signal asks to stop) or
// standard input. A signal while waiting ends the command as "interrupted".
class InputReader {
 public:
  explicit InputReader(const std::string& path) : path_(path) {
    if (path == "-") {
      if (StandardStreamWasClosed(STDIN_FILENO)) Refuse(path, "it was closed when kes2 started");
      fd_ = STDIN_FILENO;
      return;
    }
    if (path.empty() || path.find('\0') != std::string::npos)
      Refuse(path, OpenFailureText(path, IoInvalidFilename));
    while ((fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC)) < 0) {
      if (errno != EINTR) Refuse(path, OpenFailureText(path, IoErrorNumber(errno, path)));
      StopIfInterrupted("; nothing was written");
    }
    own_ = true;
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode))
      Refuse(path, QuotedName(path) + " is a folder");
  }
  ~InputReader() {
    if (own_) ::close(fd_);
  }
  InputReader(const InputReader&) = delete;
  InputReader& operator=(const InputReader&) = delete;

  // The next bytes, until maxBytes or the end.
  std::string Read(std::size_t maxBytes) {
    std::string bytes;
    char chunk[65536];
    while (bytes.size() < maxBytes) {
      const ssize_t got = ::read(fd_, chunk, std::min(sizeof chunk, maxBytes - bytes.size()));
      if (got < 0 && errno == EINTR) {
        StopIfInterrupted("; nothing was written");
        continue;
      }
      if (got < 0) Refuse(path_, InOutErrorFromErrno(errno, path_).what());
      if (got == 0) break;
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool own_ = false;
};

bool StartsLikeJson(const std::string& bytes) {
  const auto first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string::npos && bytes[first] == '{';
}

}  // namespace

bool LooksLikeSceneFile(const std::string& bytes) {
  return bytes.size() == SceneRecordSize && !StartsLikeJson(bytes);
}

std::string InputName(const std::string& path) {
  return path == "-" ? "standard input" : QuotedName(path);
}

std::string ReadInputStart(const std::string& path, std::size_t maxBytes) {
  return InputReader(path).Read(maxBytes);
}

std::string ReadInput(const std::string& path) {
  std::string bytes = InputReader(path).Read(MaxInputBytes + 1);
  if (bytes.size() > MaxInputBytes)
    throw InputError(InputName(path) + " is larger than 16 MiB: not a scene");
  return bytes;
}

void LoadInputScene(Scene& scene, const std::string& path) {
  InputReader input(path);
  std::string bytes = input.Read(SceneRecordSize);
  if (StartsLikeJson(bytes)) {
    // Only the whole text tells a scene in JSON from a record that begins with a brace.
    std::string rest = input.Read(MaxInputBytes + 1 - bytes.size());
    if (IsSceneJson(bytes + rest)) {
      throw InputError(InputName(path) + " is a scene in JSON; turn it into a scene file with " +
                       "kes2 import");
    }
  }
  if (StartsLikeRunArchive(bytes)) {
    throw InputError(InputName(path) + " is a run archive; kes2 run " + path +
                     " --at STEP --out FILE takes the scene of a pass from it");
  }
  if (bytes.size() < SceneRecordSize) {
    Refuse(path, IoErrorMessage(IoReadBeyondEnd) + " (" + std::to_string(bytes.size()) +
                     " bytes; a scene file has " + std::to_string(SceneRecordSize) + ")");
  }
  std::memcpy(&scene.SceneBuffer, bytes.data(), SceneRecordSize);
  UnpackSceneRecord(scene);
}
