// Files that are not what they should be, or change under the program, and names that are
// unusual: every case ends in a clear error number or a sound result, never a hang, and the
// scene state stays as it was when a read fails.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "model/commentary_file.h"
#include "model/io_error.h"
#include "model/scene_file.h"
#include "model/start_file.h"
#include "tests/support/scene_builders.h"
#include "tests/support/temp_dir.h"

namespace {

// Compares the raw record bytes, so NaN fields still match when their bytes are equal.
bool SameRecord(const TSceneRecord& a, const TSceneRecord& b) {
  return std::memcmp(&a, &b, SceneRecordSize) == 0;
}

// Turns a load into the message of the InOutError it throws, or "loaded" when it returns, so the
// rows can list the expected text.
std::string LoadMessage(Scene& scene, const std::string& path) {
  try {
    LoadSceneFile(scene, path);
  } catch (const InOutError& e) {
    return e.what();
  }
  return "loaded";
}

class HostileSceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // Writes a different random scene to the path and gives scene a fresh one with a copy in before.
  // Rows call this again because each change damages or replaces the file.
  void Reset() {
    Scene other = RandomScene(2, 5);
    WriteSceneFile(other, other, path);
    scene = RandomScene(1, 8);
    before = scene;
  }
  // A failed read must leave the packed record, the positions and the presence bytes exactly as
  // they were.
  void ExpectSceneUnchanged() {
    EXPECT_TRUE(SameRecord(scene.SceneBuffer, before.SceneBuffer));
    EXPECT_EQ(scene.X, before.X);
    EXPECT_EQ(scene.Exists, before.Exists);
  }
  TempDir dir;
  const std::string path = dir.File("orbit.kes2");
  Scene scene, before;
};

// Each row changes the file after it was chosen (as a dialog or the start file chose it)
// and before it is read.
TEST_F(HostileSceneFileTest, ChangedAfterItWasChosen) {
  // Truncating to 1000 bytes and emptying the file both leave it shorter than one record. A folder
  // in its place is refused as access denied, and a link to a missing target reads as not found.
  const std::pair<const char*, std::function<void(const std::string&)>> rows[] = {
      {"File not found", [](const std::string& p) { ::unlink(p.c_str()); }},
      {"Read beyond end of file", [](const std::string& p) { ::truncate(p.c_str(), 1000); }},
      {"Read beyond end of file", [](const std::string& p) { WriteBytes(p, ""); }},
      {"File access denied",
       [](const std::string& p) {
         ::unlink(p.c_str());
         ::mkdir(p.c_str(), 0755);
       }},
      {"File not found",
       [](const std::string& p) {
         ::unlink(p.c_str());
         ::symlink("nowhere/x", p.c_str());
       }},
  };
  for (const auto& [message, change] : rows) {
    Reset();
    ASSERT_TRUE(FileExists(path));
    change(path);
    EXPECT_EQ(LoadMessage(scene, path), message);
    ExpectSceneUnchanged();
    // Removes a file, folder or link alike so the next Reset can write the scene file again.
    std::filesystem::remove_all(path);
  }
}

// With no writer on the other end, the read must report end of file at once, and the scene stays
// untouched.
TEST_F(HostileSceneFileTest, APipeWithoutWriterReadsAsEmptyInsteadOfWaiting) {
  ::unlink(path.c_str());
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  EXPECT_EQ(LoadMessage(scene, path), "Read beyond end of file");
  ExpectSceneUnchanged();
}

TEST_F(HostileSceneFileTest, GrownFileLoadsFromItsStart) {
  const std::string bytes = ReadBytes(path);
  // Adds 100000 bytes after a whole record; only the first record's bytes are loaded.
  WriteBytes(path, bytes + std::string(100000, '\xFF'));
  EXPECT_EQ(LoadMessage(scene, path), "loaded");
  EXPECT_TRUE(SameRecord(scene.SceneBuffer, *reinterpret_cast<const TSceneRecord*>(bytes.data())));
}

TEST(StartFileContent, HostileNamesReadBackAsTheyAreAndFailCleanlyAsScenes) {
  TempDir dir;
  const std::string start = dir.File("Start.zel2");
  struct Row {
    const char* what;
    std::string content;
    std::string name;  // the name read
    int openError;     // what opening it as a scene returns (0: it opens)
  };
  using namespace std::string_literals;
  // The name lies inside the temporary folder and is 100000 bytes long. Reading cuts it to 64 KiB,
  // which is still too long to open.
  const std::string longName = dir.File(std::string(100000, 'n'));
  // The binary row stops at its CR LF but keeps the zero byte inside the name, which no path can
  // hold. The mark row loses its leading mark, and a lone line break gives an empty name.
  const Row rows[] = {
      {"very long name", longName, longName.substr(0, 64 * 1024), IoInvalidFilename},
      {"control characters", dir.File("a\tb\x01\x1b[31m.kes2"), dir.File("a\tb\x01\x1b[31m.kes2"),
       0},
      {"binary bytes", "\x7f\xff\xfe\x80z\0tail\r\nsecond"s, "\x7f\xff\xfe\x80z\0tail"s,
       IoInvalidFilename},
      {"byte-order mark", "\xEF\xBB\xBF" + dir.File("marked.kes2") + "\r\n",
       dir.File("marked.kes2"), 0},
      {"spaces and non-ASCII letters", dir.File("Мой орбит über.kes2"),
       dir.File("Мой орбит über.kes2"), 0},
      {"only a line break", "\r\n", "", IoInvalidFilename},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteBytes(start, row.content);
    std::string name = "previous";
    // Every content reads without error, and the name read replaces "previous".
    ASSERT_EQ(ReadStartFile(start, name), 0);
    EXPECT_EQ(name, row.name);

    Scene scene = RandomScene(4, 6);
    // For names that open, a scene and its commentary are written there and read back, showing the
    // name read can be used as it is.
    if (row.openError == 0) {
      WriteSceneFile(scene, scene, name);  // the remembered scene exists
      Scene loaded;
      EXPECT_EQ(ReadSceneFile(loaded, name), 0);
      WriteCommentaryFile(CommentaryFileName(name), {"comment"});
      std::vector<std::string> lines;
      EXPECT_EQ(ReadCommentaryFile(CommentaryFileName(name), lines), 0);
      EXPECT_EQ(lines, std::vector<std::string>{"comment"});
    } else {
      EXPECT_EQ(ReadSceneFile(scene, name), row.openError);
      EXPECT_THROW(WriteSceneFile(scene, scene, name), InOutError);
    }
    // Writing the name back and reading it again gives the same bytes, so a cut or unusual name
    // survives another start.
    WriteStartFile(start, name);
    std::string again;
    ASSERT_EQ(ReadStartFile(start, again), 0);
    EXPECT_EQ(again, name);
  }
}

TEST(CommentaryContent, InvalidUtf8SurvivesAndMarksAreDropped) {
  TempDir dir;
  const std::string file = dir.File("orbit..txt");
  const std::string invalid = "caf\xE9 \xC3\x28 \xFF\xFE tail";
  // The mark goes and the invalid bytes stay. The lone CR ends the second line, and writing back
  // gives the same bytes with CR LF endings and no mark.
  WriteBytes(file, "\xEF\xBB\xBF" + invalid + "\nline two\r");
  std::vector<std::string> lines;
  ASSERT_EQ(ReadCommentaryFile(file, lines), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{invalid, "line two"}));
  WriteCommentaryFile(file, lines);
  EXPECT_EQ(ReadBytes(file), invalid + "\r\nline two\r\n");
}

TEST(CommentaryContent, AFolderOrAPipeInItsPlaceIsQuietlySkippedOrEmpty) {
  TempDir dir;
  std::vector<std::string> lines{"kept"};
  ::mkdir(dir.File("folder..txt").c_str(), 0755);
  // A folder under the commentary name returns access denied and leaves the lines alone. A pipe
  // with no writer then reads as empty and clears them.
  EXPECT_EQ(ReadCommentaryFile(dir.File("folder..txt"), lines), IoAccessDenied);
  ::mkfifo(dir.File("pipe..txt").c_str(), 0644);
  EXPECT_EQ(ReadCommentaryFile(dir.File("pipe..txt"), lines), 0);
  EXPECT_EQ(lines, std::vector<std::string>{});
}

}  // namespace
