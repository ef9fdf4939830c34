#include "cli/command_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/cli_errors.h"
#include "cli/interrupt.h"
#include "cli/path_facts.h"
#include "cli/quoted_name.h"
#include "model/file_reading.h"
#include "model/io_error.h"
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

// Reads standard input until maxBytes or its end.
std::string ReadStandardInput(std::size_t maxBytes) {
  std::string bytes;
  char chunk[65536];
  while (bytes.size() < maxBytes) {
    const ssize_t got =
        ::read(STDIN_FILENO, chunk, std::min(sizeof chunk, maxBytes - bytes.size()));
    if (got < 0 && errno == EINTR) {
      if (InterruptSignal() != 0) break;
      continue;
    }
    if (got < 0) Refuse("-", std::strerror(errno));
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

std::string ReadUpTo(const std::string& path, std::size_t maxBytes) {
  if (path == "-") return ReadStandardInput(maxBytes);
  std::string bytes;
  try {
    if (const int number = ReadFileStart(path, maxBytes, bytes))
      Refuse(path, OpenFailureText(path, number));
  } catch (const InOutError& e) {
    Refuse(path, e.what());
  }
  return bytes;
}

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

std::string ReadInput(const std::string& path) {
  std::string bytes = ReadUpTo(path, MaxInputBytes + 1);
  if (bytes.size() > MaxInputBytes)
    throw InputError(InputName(path) + " is larger than 16 MiB: not a scene");
  return bytes;
}

void LoadInputScene(Scene& scene, const std::string& path) {
  std::string bytes = ReadUpTo(path, SceneRecordSize);
  if (StartsLikeJson(bytes)) {
    // Only the whole text tells a scene in JSON from a record that begins with a brace.
    std::string rest = path == "-" ? ReadStandardInput(MaxInputBytes + 1 - bytes.size())
                                   : ReadUpTo(path, MaxInputBytes + 1).substr(bytes.size());
    if (IsSceneJson(bytes + rest)) {
      throw InputError(InputName(path) + " is a scene in JSON; turn it into a scene file with " +
                       "kes2 import");
    }
  }
  if (bytes.size() < SceneRecordSize) {
    Refuse(path, IoErrorMessage(IoReadBeyondEnd) + " (" + std::to_string(bytes.size()) +
                     " bytes; a scene file has " + std::to_string(SceneRecordSize) + ")");
  }
  std::memcpy(&scene.SceneBuffer, bytes.data(), SceneRecordSize);
  UnpackSceneRecord(scene);
}
