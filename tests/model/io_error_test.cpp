/*
 * Checks the program's numbered I/O errors. Each number has a fixed message, with a numbered
 * fallback for the rest. System errno values are mapped onto those numbers, and messages get a
 * full stop only when they end in a letter or digit.
 */
#include "model/io_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "model/user_error.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(IoError, NumbersHaveTheirMessages) {
  // A number without its own message, such as 27, falls back to "I/O error" followed by the
  // number.
  const std::pair<int, const char*> table[] = {{2, "File not found"},
                                               {3, "Invalid filename"},
                                               {4, "Too many open files"},
                                               {5, "File access denied"},
                                               {100, "Read beyond end of file"},
                                               {101, "Disk full"},
                                               {106, "Invalid numeric input"},
                                               {27, "I/O error 27"}};
  for (const auto& [number, message] : table) EXPECT_EQ(IoErrorMessage(number), message);
}

TEST(IoError, SystemErrorsMapToTheProgramsNumbers) {
  TempDir dir;
  const std::string inDir = dir.File("a.kes2");
  const std::string noFolder = dir.File("none/a.kes2");
  // ENOENT is split by the path: a missing file in an existing folder is 2, while a missing folder
  // is 3. Errno values with no mapping keep their own value as the number and get the generic
  // message.
  const std::tuple<int, std::string, int, const char*> table[] = {
      {ENOENT, inDir, 2, "File not found"},
      {ENOENT, noFolder, 3, "Invalid filename"},
      {ENAMETOOLONG, inDir, 3, "Invalid filename"},
      {ENOTDIR, inDir, 3, "Invalid filename"},
      {EMFILE, inDir, 4, "Too many open files"},
      {EACCES, inDir, 5, "File access denied"},
      {EROFS, inDir, 5, "File access denied"},
      {EISDIR, inDir, 5, "File access denied"},
      {ENOSPC, inDir, 101, "Disk full"},
      {EIO, inDir, 5, "I/O error 5"},
      {EFBIG, inDir, EFBIG, "I/O error 27"},
  };
  for (const auto& [err, path, number, message] : table) {
    const InOutError e = InOutErrorFromErrno(err, path);
    EXPECT_EQ(e.Number(), number) << "errno " << err;
    EXPECT_STREQ(e.what(), message) << "errno " << err;
  }
}

TEST(IoError, FullStopIsAddedAfterLettersAndDigitsOnly) {
  EXPECT_EQ(MessageWithFullStop("Disk full"), "Disk full.");
  EXPECT_EQ(MessageWithFullStop("I/O error 27"), "I/O error 27.");
  // Messages ending in a bracket or a full stop are left as they are.
  EXPECT_EQ(MessageWithFullStop("List index out of bounds (-1)"), "List index out of bounds (-1)");
  EXPECT_EQ(MessageWithFullStop("'x' is not a valid integer value"),
            "'x' is not a valid integer value.");
  EXPECT_EQ(MessageWithFullStop("Done."), "Done.");
}

}  // namespace
