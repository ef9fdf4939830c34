/*
 * Checks the start file that remembers the last scene. The file holds the name with no line end.
 * Reading takes the first line, up to any line end and at most 64 KiB, and a missing file returns
 * its number without touching the name. Remembering a scene writes the current name and makes it
 * the last one.
 */
#include "model/start_file.h"

#include <gtest/gtest.h>

#include "model/io_error.h"
#include "model/scene.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(StartFile, WritesTheNameAloneAndReadsTheFirstLine) {
  TempDir dir;
  const std::string start = dir.File("Start.zel2");
  WriteStartFile(start, "E:\\b.kes2");
  EXPECT_EQ(ReadBytes(start), "E:\\b.kes2");

  // An empty file, or one that starts with a line break, gives an empty name; spaces stay in the
  // name.
  const std::pair<const char*, const char*> table[] = {
      {"/s/a.kes2\r\n", "/s/a.kes2"}, {"/s/a.kes2\nsecond", "/s/a.kes2"},
      {"/s/a.kes2\rx", "/s/a.kes2"},  {"", ""},
      {"\r\n/s/a.kes2", ""},          {"name with spaces.kes2", "name with spaces.kes2"}};
  for (const auto& [content, expected] : table) {
    WriteBytes(start, content);
    std::string name = "previous";
    ASSERT_EQ(ReadStartFile(start, name), 0);
    EXPECT_EQ(name, expected);
  }
}

TEST(StartFile, MissingFileIsReportedQuietly) {
  TempDir dir;
  std::string name = "kept";
  EXPECT_EQ(ReadStartFile(dir.File("Start.zel2"), name), IoFileNotFound);
  EXPECT_EQ(name, "kept");
}

TEST(StartFile, AHugeFirstLineIsCutRatherThanReadWhole) {
  TempDir dir;
  WriteBytes(dir.File("Start.zel2"), std::string(1 << 20, 'a'));
  std::string name;
  ASSERT_EQ(ReadStartFile(dir.File("Start.zel2"), name), 0);
  // A one-megabyte single line is cut to exactly 65536 bytes.
  EXPECT_EQ(name.size(), 64u * 1024u);
}

TEST(StartFile, RememberingTheCurrentSceneMakesTheFolderAndSetsTheLastName) {
  TempDir dir;
  const std::string start = dir.File("config/kes/Start.zel2");
  Scene scene;
  scene.CurrentFileName = "/s/new.kes2";
  scene.LastFileName = "/s/old.kes2";
  // The config/kes folders do not exist beforehand, so remembering must create them.
  RememberCurrentScene(scene, start);
  EXPECT_EQ(ReadBytes(start), "/s/new.kes2");
  EXPECT_EQ(scene.LastFileName, "/s/new.kes2");
}

}  // namespace
