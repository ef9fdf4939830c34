// kes2's messages: names quoted as ls quotes them, so that a message stays one line and
// sends no escape sequence to the terminal; the system's own words instead of error
// numbers; the reason that is true; and nothing from the libraries underneath.

#include <gtest/gtest.h>

#include <thread>

#include "model/quoted_name.h"
#include "tests/support/kes2_test.h"
#include "tests/support/scene_builders.h"

namespace {

TEST(QuotedNameTest, QuotesAsLsDoes) {
  const std::pair<std::string, std::string> rows[] = {
      {"orbit.kes2", "orbit.kes2"},
      {"/tmp/a-b_c/x+y@z:1,2=3%.kes2", "/tmp/a-b_c/x+y@z:1,2=3%.kes2"},
      {"my scene.kes2", "'my scene.kes2'"},
      {"a\nb", "'a'$'\\n''b'"},
      {"\033[31mred", "$'\\033''[31mred'"},
      {"it's", "'it'\\''s'"},
      {"\xff.kes2", "$'\\377''.kes2'"},
      {"caf\xc3\xa9.kes2", "caf\xc3\xa9.kes2"},
      {"\xc2\x9b"
       "2J",
       "$'\\302\\233''2J'"},  // a C1 control in UTF-8
      {"tab\t", "'tab'$'\\t'"},
      {"~home", "'~home'"},
      {"*", "'*'"},
      {"", "''"},
  };
  for (const auto& [name, quoted] : rows) EXPECT_EQ(QuotedName(name), quoted) << name;
  EXPECT_EQ(QuotedWord("run"), "'run'");
  EXPECT_EQ(QuotedWord("a\nb"), "'a'$'\\n''b'");
}

class Kes2MessagesTest : public Kes2Test {
 protected:
  void SetUp() override { four = Save(RandomScene(4, 4), "four.kes2"); }
  // kes2 through sh, for redirections: $K is kes2, $D the folder, $F the scene.
  CommandResult Shell(const std::string& script) {
    return RunCommand("sh", {"-c", script, "sh"},
                      {"env", "K=" KES2_PATH, "D=" + dir.Path(), "F=" + four});
  }
  std::string four;
};

// Whatever a name holds, the message about it is one line without control characters.
TEST_F(Kes2MessagesTest, NamesStayOnOneLineAndSendNoEscapes) {
  const std::string odd = dir.File("a\nb\033[31mred\xff");
  const std::vector<std::string> commands[] = {
      {"info", odd},
      {"run", odd, "--steps", "1", "--out", dir.File("x.kes2")},
      {"export", four, "--out", odd + "/x.json"},
      {"render", four, "--out", odd + ".xyz"},
      {"info", four, "extra\033]0;title\007"},
  };
  for (const auto& args : commands) {
    const CommandResult r = Kes2(args);
    EXPECT_NE(r.status, 0);
    const std::string firstLine = r.err.substr(0, r.err.find('\n') + 1);
    EXPECT_NE(firstLine.find("$'\\"), std::string::npos) << r.err;
    for (const char c : firstLine.substr(0, firstLine.size() - 1))
      EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) << r.err;
  }
}

// The reason given is the one that holds, in the system's words where it has them.
TEST_F(Kes2MessagesTest, SaysTheTrueReason) {
  WriteBytes(dir.File("plain"), "a file");
  const std::pair<std::string, std::string> rows[] = {
      {"$K export $F --out $D/nodir/x.json", "kes2: cannot write " + dir.File("nodir/x.json") +
                                                 ": the folder " + dir.File("nodir") +
                                                 " does not exist\n"},
      {"$K info $D/nodir/x.kes2", "kes2: cannot read " + dir.File("nodir/x.kes2") +
                                      ": the folder " + dir.File("nodir") + " does not exist\n"},
      {"$K info $D/plain/x.kes2", "kes2: cannot read " + dir.File("plain/x.kes2") + ": " +
                                      dir.File("plain") + " is not a folder\n"},
      {"$K export $F --out /proc/version",
       "kes2: cannot write /proc/version: cannot create files in /proc\n"},
      {"$K export $F --out /dev/stdin < /dev/null",
       "kes2: cannot write /dev/stdin: the descriptor is not open for writing\n"},
      {"$K export $F --out /dev/full", "kes2: cannot write /dev/full: Disk full\n"},
  };
  for (const auto& [script, message] : rows) {
    const CommandResult r = Shell(script);
    EXPECT_EQ(r.err, message) << script;
    EXPECT_EQ(r.err.find("I/O error"), std::string::npos) << script;
  }
}

TEST_F(Kes2MessagesTest, ImportOfASceneFileSaysToUseExport) {
  for (const std::string& in : {four, std::string("-")}) {
    const CommandResult r = Shell("$K import " + in + " --out $D/x.kes2 < $F");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "kes2: " + (in == "-" ? "standard input" : four) +
                         " is a scene file, not JSON: kes2 export turns it into JSON; nothing "
                         "was written\n");
  }
  EXPECT_FALSE(FileExists(dir.File("x.kes2")));
}

TEST_F(Kes2MessagesTest, AnInterruptedTrailSaysOnlyThatItWasInterrupted) {
  BackgroundCommand kes2(KES2_PATH, {"render", four, "--trail", "2000000000", "--quiet", "--out",
                                     dir.File("trail.png")});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  kes2.Signal(SIGINT);
  const CommandResult r = kes2.Wait();
  EXPECT_EQ(r.status, 130);
  EXPECT_EQ(r.err.find("QPainter"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("interrupted by SIGINT at step "), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
