#include "model/start_file.h"

#include "model/atomic_file_write.h"
#include "model/file_reading.h"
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

void WriteStartFile(const std::string& startFile, const std::string& name) {
  WriteFileReplacing(startFile, name);
}
