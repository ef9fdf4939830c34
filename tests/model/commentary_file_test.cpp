/*
 * Checks the commentary file kept beside a scene. Its name comes from the scene name. Writing ends
 * every line with CR LF. Reading accepts CR LF, LF or a lone CR and drops leading byte-order
 * marks. When the file is missing, reading returns the error number and leaves the caller's lines
 * as they were.
 */
#include "model/commentary_file.h"

#include <gtest/gtest.h>

#include "model/io_error.h"
#include "tests/support/temp_dir.h"

namespace {

// The name orbit.kes2 loses kes2 and gains .txt, giving orbit..txt. A name of exactly four
// characters keeps nothing, and a shorter one keeps everything. In the last row, twelve bytes
// after the folder become four, so whole characters are cut rather than single bytes.
TEST(CommentaryFile, NameDropsTheLastFourCharacters) {
  const std::pair<const char*, const char*> table[] = {
      {"D:\\Scenes\\orbit.kes2", "D:\\Scenes\\orbit..txt"},
      {"/home/u/orbit.kes2", "/home/u/orbit..txt"},
      {"ThetraSpiral", "ThetraSp.txt"},
      {"abcd", ".txt"},
      {"abc", "abc.txt"},
      {"", ".txt"},
      {"/s/\xD0\xBE\xD1\x80\xD0\xB1\xD0\xB8\xD1\x82\xD0\xB0", "/s/\xD0\xBE\xD1\x80.txt"},
  };
  for (const auto& [scene, commentary] : table) EXPECT_EQ(CommentaryFileName(scene), commentary);
}

TEST(CommentaryFile, WritesCrLfAfterEveryLineAndReadsAnyLineEnd) {
  TempDir dir;
  const std::string file = dir.File("a..txt");
  // The empty middle line still gets its own CR LF, and so does the last line.
  WriteCommentaryFile(file, {"first", "", "third"});
  EXPECT_EQ(ReadBytes(file), "first\r\n\r\nthird\r\n");

  const std::pair<const char*, std::vector<std::string>> table[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\xEF\xBB\xBFwith mark\n", {"with mark"}},
      // A second mark kept as text would be written back at the start of the file.
      {"\xEF\xBB\xBF\xEF\xBB\xBFtwo marks", {"two marks"}},
      {"", {}},
  };
  for (const auto& [content, expected] : table) {
    WriteBytes(file, content);
    // The vector starts non-empty to show that a read replaces the lines instead of appending to
    // them, so an empty file leaves none.
    std::vector<std::string> lines{"old"};
    ASSERT_EQ(ReadCommentaryFile(file, lines), 0);
    EXPECT_EQ(lines, expected);
  }
}

TEST(CommentaryFile, MissingFileLeavesTheLinesAlone) {
  TempDir dir;
  std::vector<std::string> lines{"No Comment"};
  EXPECT_EQ(ReadCommentaryFile(dir.File("none..txt"), lines), IoFileNotFound);
  EXPECT_EQ(lines, std::vector<std::string>{"No Comment"});
}

}  // namespace
