#include "model/start_file.h"

#include <filesystem>

#include "model/atomic_file_write.h"
#include "model/file_reading.h"
#include "model/scene_session.h"
#include "model/text_lines.h"

namespace {
// A name longer than this cannot be a file name; reading stops there.
constexpr std::size_t MaxStartFileRead = 64 * 1024;
}  // namespace

int ReadStartFile(const std::string& startFile, std::string& name) {
  std::string bytes;
  if (const int err = ReadFileStart(startFile, MaxStartFileRead, bytes)) return err;
  name = FirstLine(WithoutByteOrderMarks(bytes));
  return 0;
}

void WriteStartFile(const std::string& startFile, const std::string& name,
                    const WriteFaults& faults) {
  WriteFileReplacing(startFile, name, faults);
}

void RememberCurrentScene(SceneSession& session, const std::string& startFile,
                          const WriteFaults& faults) {
  session.LastFileName = session.CurrentFileName;
  // A folder that cannot be made shows as the write's own error.
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::path(startFile).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  WriteStartFile(startFile, session.LastFileName, faults);
}
