// kes2 given files that are not what they should be: a clear message and exit status,
// never a hang, and an existing output untouched when it cannot be replaced.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/scene_file.h"
#include "tests/support/run_command.h"
#include "tests/support/scene_builders.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test gets a fresh TempDir holding in.kes2, a random scene with six taons present, as the
// info check in UnusualNamesWork expects.
class Kes2HostileFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene scene = RandomScene(5, 6);
    WriteSceneFile(scene, scene, input);
  }
  // Run under a time limit: a hang shows as exit status 124.
  static CommandResult Kes2(const std::vector<std::string>& args) {
    return RunCommand(KES2_PATH, args, {"timeout", "20"});
  }
  // One quiet pass from in.kes2, so only the output path varies between cases.
  CommandResult RunTo(const std::string& out) {
    return Kes2({"run", input, "--steps", "1", "--quiet", "--out", out});
  }
  // dir is declared before input, so it is built first and input's initializer can call dir.File;
  // swapping the two would use dir before it exists.
  TempDir dir;
  const std::string input = dir.File("in.kes2");
};

TEST_F(Kes2HostileFilesTest, OutputThatCannotBeWrittenIsNamedWithItsProblem) {
  const std::string file = dir.File("plain.kes2");
  // plain.kes2 serves both as a file wrongly used as a folder and as an existing file whose bytes
  // must stay "previous".
  WriteBytes(file, "previous");
  ::mkfifo(dir.File("pipe.kes2").c_str(), 0644);
  // The problem in words, not the window's "File access denied" or "Invalid filename".
  const std::pair<std::string, std::string> rows[] = {
      {dir.File("nowhere/out.kes2"), "the folder " + dir.File("nowhere") + " does not exist"},
      {dir.Path(), dir.Path() + " is a folder"},
      {dir.File(std::string(300, 'n') + ".kes2"), "the name is too long"},
      {file + "/out.kes2", file + " is not a folder"},
      {dir.File("pipe.kes2"), "no reader on the named pipe"},
  };
  // Each unwritable output must give status 1 and a message naming that path followed by its
  // problem.
  for (const auto& [out, problem] : rows) {
    const CommandResult r = RunTo(out);
    EXPECT_EQ(r.status, 1) << out << "\n" << r.err;
    EXPECT_NE(r.err.find("cannot write " + out + ": " + problem), std::string::npos) << r.err;
  }
  // No failed write touched plain.kes2 or left a new entry in the folder.
  EXPECT_EQ(ReadBytes(file), "previous");
  EXPECT_EQ(FolderEntries(dir.Path()),
            (std::vector<std::string>{"in.kes2", "pipe.kes2", "plain.kes2"}));
}

TEST_F(Kes2HostileFilesTest, OutputThroughALinkKeepsTheLink) {
  ::mkdir(dir.File("scenes").c_str(), 0755);
  WriteBytes(dir.File("scenes/орбит über.kes2"), "previous");
  // The link target is relative to the link's folder and has non-ASCII letters and a space.
  ASSERT_EQ(::symlink("scenes/орбит über.kes2", dir.File("current.kes2").c_str()), 0);
  ASSERT_EQ(RunTo(dir.File("current.kes2")).status, 0);
  struct stat st {};
  ASSERT_EQ(::lstat(dir.File("current.kes2").c_str(), &st), 0);
  // lstat examines the link itself, so this shows the write went through the link rather than
  // replacing it with a plain file.
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // The target now holds a full scene record instead of "previous".
  EXPECT_EQ(ReadBytes(dir.File("scenes/орбит über.kes2")).size(), SceneRecordSize);
}

TEST_F(Kes2HostileFilesTest, InputThatIsNotASceneFileIsNamedWithItsProblem) {
  ::mkdir(dir.File("folder.kes2").c_str(), 0755);
  WriteBytes(dir.File("short.kes2"), std::string(100, 'x'));
  ::symlink("gone.kes2", dir.File("dangling.kes2").c_str());
  // Rows cover a folder, a 100-byte file, a missing file, a link to a missing file, and a path
  // under a missing folder.
  const std::pair<std::string, std::string> rows[] = {
      {dir.File("folder.kes2"), dir.File("folder.kes2") + " is a folder"},
      {dir.File("short.kes2"), "Read beyond end of file (100 bytes; a scene file has 3776)"},
      {dir.File("missing.kes2"), "File not found"},
      {dir.File("dangling.kes2"), "File not found"},
      {dir.File("no-folder/a.kes2"), "the folder " + dir.File("no-folder") + " does not exist"},
  };
  for (const auto& [in, problem] : rows) {
    // info and run must each refuse the input with status 2 and a one-line message.
    for (const char* command : {"info", "run"}) {
      std::vector<std::string> args = {command, in};
      if (std::string(command) == "run")
        args.insert(args.end(), {"--steps", "1", "--out", dir.File("out.kes2")});
      const CommandResult r = Kes2(args);
      EXPECT_EQ(r.status, 2) << command << " " << in << "\n" << r.err;
      EXPECT_NE(r.err.find("cannot read " + in + ": " + problem), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find("usage:"), std::string::npos) << r.err;  // one line, not the usage
    }
  }
  // run stopped before writing for every bad input, so out.kes2 never appeared.
  EXPECT_FALSE(FileExists(dir.File("out.kes2")));
}

TEST_F(Kes2HostileFilesTest, UnusualNamesWork) {
  // Names with spaces, non-ASCII letters, a tab and a control character must work as outputs and
  // as inputs to info.
  for (const std::string name : {"with spaces.kes2", "Мой орбит über.kes2", "tab\there\x01.kes2"}) {
    const std::string out = dir.File(name);
    ASSERT_EQ(RunTo(out).status, 0) << name;
    const CommandResult info = Kes2({"info", out});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("taons present: 6"), std::string::npos) << info.out;
  }
}

}  // namespace
