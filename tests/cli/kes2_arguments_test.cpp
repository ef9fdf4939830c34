// What users type: a scene in JSON where a scene file belongs, options in any order, values
// that look like options, numbers out of range, options that do not apply, help and version.

#include <gtest/gtest.h>

#include "tests/support/kes2_test.h"
#include "tests/support/scene_builders.h"

namespace {

class Kes2ArgumentsTest : public Kes2Test {
 protected:
  void SetUp() override {
    four = Save(RandomScene(4, 4), "four.kes2");
    // four.json is the exported JSON of four.kes2, so it is a valid scene in JSON.
    WriteBytes(dir.File("four.json"), Kes2({"export", four}).out);
  }
  // kes2 run in the test's folder, for names relative to it.
  CommandResult InFolder(const std::vector<std::string>& args) {
    // Inside sh, $0 is the kes2 path and $1 the folder. The script changes into the folder, shift
    // drops the folder from the arguments, and exec runs kes2 with the rest, so relative names
    // resolve in the folder.
    std::vector<std::string> words = {"-c", "cd \"$1\" && shift && exec \"$0\" \"$@\"", KES2_PATH,
                                      dir.Path()};
    words.insert(words.end(), args.begin(), args.end());
    return RunCommand("sh", words);
  }
  std::string four;
};

// 10. A scene in JSON given where a scene file belongs.
class JsonWhereASceneBelongsTest : public Kes2ArgumentsTest,
                                   public ::testing::WithParamInterface<std::vector<std::string>> {
};

TEST_P(JsonWhereASceneBelongsTest, IsRefusedWithTheHintToImportIt) {
  std::vector<std::string> args = GetParam();
  // The JSON name goes right after the command word, where each command takes its scene.
  args.insert(args.begin() + 1, "four.json");
  const CommandResult r = InFolder(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "kes2: four.json is a scene in JSON; turn it into a scene file with kes2 import\n");
  // The folder still holds only the two files from SetUp, so no output was created.
  EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"four.json", "four.kes2"}));
}

INSTANTIATE_TEST_SUITE_P(Commands, JsonWhereASceneBelongsTest,
                         ::testing::Values(std::vector<std::string>{"info"},
                                           std::vector<std::string>{"run", "--steps", "5", "--out",
                                                                    "o.kes2"},
                                           std::vector<std::string>{"export"},
                                           std::vector<std::string>{"render", "--out", "o.png"}));

TEST_F(Kes2ArgumentsTest, ARecordThatBeginsWithABraceIsStillAScene) {
  std::string bytes = ReadBytes(four);
  // A scene file can begin with the same byte as JSON text, so telling the two apart must not rest
  // on the first byte alone.
  bytes[0] = '{';  // the first byte of dt
  WriteBytes(dir.File("brace.kes2"), bytes);
  const CommandResult r = Kes2({"info", dir.File("brace.kes2")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("taons present: 4"), std::string::npos);
}

// 11. Options and operands in any order; "--" ends the options; a value that looks like an
// option only with "=".
TEST_F(Kes2ArgumentsTest, OptionsAndOperandsComeInAnyOrder) {
  ASSERT_EQ(Kes2({"run", "--steps", "5", "--out", dir.File("a.kes2"), four}).status, 0);
  ASSERT_EQ(Kes2({"run", "--out", dir.File("b.kes2"), four, "--steps=5"}).status, 0);
  ASSERT_EQ(Kes2({"run", four, "--steps", "5", "--out", dir.File("c.kes2")}).status, 0);
  // All three orderings, including "--steps=5", must give byte-identical scenes.
  EXPECT_EQ(ReadBytes(dir.File("a.kes2")), ReadBytes(dir.File("c.kes2")));
  EXPECT_EQ(ReadBytes(dir.File("b.kes2")), ReadBytes(dir.File("c.kes2")));
  // -0.35 and -20 follow options that take values, so they are read as numbers.
  ASSERT_EQ(Kes2({"render", four, "--teta", "-0.35", "--pan-x", "-20", "--out", dir.File("r.png")})
                .status,
            0);  // negative numbers are values, not options
}

TEST_F(Kes2ArgumentsTest, AValueThatLooksLikeAnOptionNeedsTheEqualsSign) {
  const CommandResult refused = InFolder({"run", "four.kes2", "--steps", "1", "--out", "--quiet"});
  EXPECT_EQ(refused.status, 2);
  // rfind at position 0 checks that the message begins the error text.
  EXPECT_EQ(refused.err.rfind("kes2: --out needs a value, not the option --quiet", 0), 0u)
      << refused.err;
  // The refused command must not have created a file named --quiet.
  EXPECT_FALSE(FileExists(dir.File("--quiet")));
  ASSERT_EQ(InFolder({"run", "four.kes2", "--steps", "1", "--out=--quiet"}).status, 0);
  // With "=", --quiet is the file name, and the file holds a whole scene record.
  EXPECT_EQ(ReadBytes(dir.File("--quiet")).size(), SceneRecordSize);
  // After "--" a name that begins with "-" is a file.
  const CommandResult info = InFolder({"info", "--", "--quiet"});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("taons present: 4"), std::string::npos);
}

// 12 and 15. Messages say what is wrong and what is accepted; options that do not apply
// are refused.
TEST_F(Kes2ArgumentsTest, BadArgumentsAreNamedWithWhatIsAccepted) {
  const std::string out = dir.File("x.png");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } table[] = {
      {{"run", four, "--steps", "3000000000", "--out", out},
       "--steps is at most 2147483647, not 3000000000"},
      {{"run", four, "--steps", "-1", "--out", out}, "--steps is at least 0, not -1"},
      {{"run", four, "--steps", "5", "--out="}, "--out needs a value, not an empty one"},
      {{"run", four, "--steps", "5", "--steps", "6", "--out", out}, "--steps is given twice"},
      {{"run", four, "--steps", "5", "--every", "2", "--out", out},
       "--every goes with --trajectory"},
      {{"render", four, "--width", "0", "--out", out}, "--width is at least 1, not 0"},
      {{"render", four, "--height", "16385", "--out", out}, "--height is at most 16384, not 16385"},
      {{"render", four, "--trail", "9", "--every", "0", "--out", out},
       "--every is at least 1, not 0"},
      {{"render", four, "--every", "3", "--out", out}, "--every goes with --trail"},
      {{"render", four, "--formula", "PES", "--out", out}, "--formula goes with --trail"},
      {{"render", four, "--dt", "0.1", "--out", out}, "--dt goes with --trail"},
      {{"render", "--spiral", "--formula", "PES", "--out", out},
       "--formula does not apply to --spiral"},
      {{"render", "--spiral", "--scope", "tao", "--out", out},
       "--scope does not apply to --spiral (the spiral has no taons)"},
      {{"render", four, "--out", dir.File("r.xyz")}, "the suffix .xyz names no picture format"},
      {{"render", four, "--out", dir.File("r.kes2")}, "the suffix .kes2 names no picture format"},
      {{"figure", "spiral", "--out", out}, "--out goes with the square"},
      {{"info", four, "--quiet"}, "unknown option --quiet"},
      {{"info", four, "-q"}, "unknown option -q (options begin with --)"},
  };
  for (const auto& c : table) {
    const CommandResult r = Kes2(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err.rfind("kes2: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Each refusal also prints the usage line of the command that was typed.
    EXPECT_NE(r.err.find("usage: kes2 " + c.args[0]), std::string::npos) << r.err;
  }
  // None of the refused commands leaves a file behind.
  EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"four.json", "four.kes2"}));
}

TEST_F(Kes2ArgumentsTest, APictureIsWrittenInTheFormatItsSuffixNames) {
  ASSERT_EQ(Kes2({"render", four, "--out", dir.File("r.jpg")}).status, 0);
  // FF D8 FF begins every JPEG file; PNG files carry "PNG" at bytes 1 to 3; BMP files begin with
  // "BM". The upper-case .BMP shows that the suffix is matched regardless of case.
  EXPECT_EQ(ReadBytes(dir.File("r.jpg")).substr(0, 3), "\xFF\xD8\xFF");
  ASSERT_EQ(Kes2({"render", four, "--out", dir.File("r.png")}).status, 0);
  EXPECT_EQ(ReadBytes(dir.File("r.png")).substr(1, 3), "PNG");
  ASSERT_EQ(Kes2({"render", four, "--out", dir.File("r.BMP")}).status, 0);
  EXPECT_EQ(ReadBytes(dir.File("r.BMP")).substr(0, 2), "BM");
}

// 13. Version, help for the tool and for each command, and the usage when nothing is said.
TEST_F(Kes2ArgumentsTest, VersionAndHelp) {
  for (const std::string flag : {"--version", "-V"}) {
    const CommandResult r = Kes2({flag});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "kes2 2.0.0 (exp/ln: correctly rounded)\n");
  }
  // With no arguments, the command overview goes to standard error and the exit status is 2.
  const CommandResult bare = Kes2({});
  EXPECT_EQ(bare.status, 2);
  EXPECT_EQ(bare.out, "");
  EXPECT_NE(bare.err.find("Commands"), std::string::npos);

  const std::vector<std::pair<std::string, std::vector<std::string>>> commands = {
      {"info", {}},
      {"run", {"--steps", "--out", "--trajectory", "--every", "--dt", "--formula", "--quiet"}},
      {"figure", {"--out", "--dt"}},
      {"render", {"--out", "--spiral", "--width", "--trail", "--every", "--scope", "--numbers"}},
      {"export", {"--json", "--out"}},
      {"import", {"--out"}},
  };
  for (const auto& [name, options] : commands) {
    const CommandResult help = Kes2({"help", name});
    EXPECT_EQ(help.status, 0) << name;
    EXPECT_EQ(help.out.rfind("usage: kes2 " + name, 0), 0u) << help.out;
    // Each option must appear indented by two spaces, as in an option list.
    for (const auto& option : options) EXPECT_NE(help.out.find("  " + option), std::string::npos);
    EXPECT_NE(help.out.find("Example:\n  kes2 " + name), std::string::npos) << help.out;
    // help NAME, NAME --help and NAME -h must print identical text.
    EXPECT_EQ(Kes2({name, "--help"}).out, help.out);
    EXPECT_EQ(Kes2({name, "-h"}).out, help.out);
  }
  // Asking for help on an unknown command is refused with status 2.
  EXPECT_EQ(Kes2({"help", "fly"}).status, 2);
}

}  // namespace
