// kes2 never loses work nor replaces what it should not: outputs are checked before the
// work, never replace an input, are written through descriptors they name, and survive
// signals, closed pipes, memory limits and full streams.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "tests/support/address_space_limit.h"
#include "tests/support/kes2_test.h"
#include "tests/support/scene_builders.h"

namespace {

// The folder's entries that are kes2's temporary files.
std::vector<std::string> TemporaryFiles(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& name : FolderEntries(folder))
    if (name.rfind(".kes2-", 0) == 0) found.push_back(name);
  return found;
}

// Words with IN, OUT and DIR replaced by paths.
std::vector<std::string> Expand(const std::vector<std::string>& words, const TempDir& dir,
                                const std::string& in) {
  std::vector<std::string> expanded;
  // Whole words only: a temporary folder's random name may itself hold "IN" or "DIR".
  for (const std::string& word : words) {
    if (word == "IN")
      expanded.push_back(in);
    else if (word.rfind("DIR/", 0) == 0)
      expanded.push_back(dir.Path() + word.substr(3));
    else
      expanded.push_back(word);
  }
  return expanded;
}

class Kes2CarefulOutputTest : public Kes2Test {
 protected:
  void SetUp() override { sixty = Save(RandomScene(21, 60), "sixty.kes2"); }
  // kes2 through sh, for redirections: `redirect` follows the command.
  CommandResult Shell(const std::vector<std::string>& args, const std::string& redirect) {
    std::vector<std::string> words = {"-c", "exec \"$0\" \"$@\" " + redirect, KES2_PATH};
    words.insert(words.end(), args.begin(), args.end());
    return RunCommand("sh", words);
  }
  std::string sixty;
};

// 1. An output that cannot be written ends the command before its first pass: a run of
// two billion passes of sixty taons returns at once (a hang shows as status 124).
struct UnwritableCase {
  const char* name;
  std::vector<std::string> args;
};
class UnwritableOutputTest : public Kes2CarefulOutputTest,
                             public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableOutputTest, IsRefusedBeforeTheFirstPass) {
  const CommandResult r = Kes2(Expand(GetParam().args, dir, sixty), {"timeout", "60"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("cannot write " + dir.File("nodir/x") + ": the folder " + dir.File("nodir") +
                       " does not exist"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"sixty.kes2"});
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UnwritableOutputTest,
    ::testing::Values(
        UnwritableCase{"RunOut", {"run", "IN", "--steps", "2000000000", "--out", "DIR/nodir/x"}},
        UnwritableCase{"RunTrajectory",
                       {"run", "IN", "--steps", "2000000000", "--trajectory", "DIR/nodir/x",
                        "--out", "DIR/out.kes2"}},
        UnwritableCase{"RenderTrail",
                       {"render", "IN", "--trail", "2000000000", "--out", "DIR/nodir/x"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Kes2CarefulOutputTest, AFaultWhoseOutputFailsDoesNotClaimTheOutputHoldsAnything) {
  Scene scene;  // collides at step 4 (see the run tests)
  SetAllParameters(scene, 1);
  scene.dt = 0.25L;
  PlaceTaon(scene, 1, 0, 0, 0, 1, 0, 0);
  PlaceTaon(scene, 2, 0.75L, 0, 0);
  const std::string in = Save(scene, "collide.kes2");
  const CommandResult r = Kes2({"run", in, "--steps", "10", "--formula", "PES", "--t1-off",
                                "--t2-off", "--t3-off", "--out", dir.File("out.kes2")},
                               {"prlimit", "--fsize=1000"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Invalid floating point operation at step 4, taon 1"), std::string::npos);
  EXPECT_NE(r.err.find("cannot write " + dir.File("out.kes2")), std::string::npos);
  EXPECT_EQ(r.err.find("holds the state"), std::string::npos) << r.err;
}

// 2. A picture that cannot be made keeps the old file and says why in one line.
TEST_F(Kes2CarefulOutputTest, APictureTooLargeForTheMemoryKeepsTheOldFile) {
  if (!AddressSpaceLimitsWork) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  const std::string four = Save(RandomScene(4, 4), "four.kes2");
  WriteBytes(dir.File("orbit.png"), "the old picture");
  const CommandResult r = Kes2(
      {"render", four, "--width", "16384", "--height", "16384", "--out", dir.File("orbit.png")},
      {"prlimit", "--as=900000000"});
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_EQ(ReadBytes(dir.File("orbit.png")), "the old picture");
  EXPECT_EQ(r.err, "kes2: not enough memory for a 16384 x 16384 picture; nothing was written\n");
  EXPECT_TRUE(TemporaryFiles(dir.Path()).empty());
}

// 3. Names of descriptors are written through, never replaced; "-" is standard output
// and standard input.
struct OutputCase {
  const char* name;
  std::vector<std::string> args;  // OUT is the output's name
};
class DescriptorOutputTest : public Kes2CarefulOutputTest,
                             public ::testing::WithParamInterface<OutputCase> {};

TEST_P(DescriptorOutputTest, AppendsToTheRedirectedFileForEverySpelling) {
  const std::string four = Save(RandomScene(4, 4), "four.kes2");
  Kes2({"export", four, "--out", dir.File("four.json")});
  ASSERT_EQ(::symlink("/dev/stdout", dir.File("so").c_str()), 0);
  for (const std::string& out :
       std::vector<std::string>{"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "/dev//stdout",
                                "/dev/fd/./1", "/proc/thread-self/fd/1", dir.File("so")}) {
    WriteBytes(dir.File("notes.txt"), "my notes\n");
    std::vector<std::string> args = Expand(GetParam().args, dir, four);
    for (auto& word : args)
      if (word == "OUT") word = out;
    const CommandResult r = Shell(args, ">> " + dir.File("notes.txt"));
    EXPECT_EQ(r.status, 0) << out << ": " << r.err;
    const std::string notes = ReadBytes(dir.File("notes.txt"));
    EXPECT_EQ(notes.rfind("my notes\n", 0), 0u) << out;
    EXPECT_GT(notes.size(), 300u) << out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DescriptorOutputTest,
    ::testing::Values(OutputCase{"Export", {"export", "IN", "--out", "OUT"}},
                      OutputCase{"Import", {"import", "DIR/four.json", "--out", "OUT"}},
                      OutputCase{"Run", {"run", "IN", "--steps", "2", "--out", "OUT"}},
                      OutputCase{"Trajectory",
                                 {"run", "IN", "--steps", "2", "--trajectory", "OUT", "--out",
                                  "DIR/later.kes2"}},
                      OutputCase{"Figure", {"figure", "square", "--out", "OUT"}},
                      OutputCase{"Render", {"render", "IN", "--out", "OUT"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Kes2CarefulOutputTest, StandardInputIsAnInputForEveryCommand) {
  const std::string four = Save(RandomScene(4, 4), "four.kes2");
  const CommandResult json = Kes2({"export", four});
  WriteBytes(dir.File("four.json"), json.out);
  const CommandResult info = Shell({"info", "-"}, "< " + four);
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_EQ(info.out, Kes2({"info", four}).out);
  EXPECT_EQ(Shell({"export", "-"}, "< " + four).out, json.out);
  ASSERT_EQ(Shell({"run", "-", "--steps", "0", "--out", dir.File("run.kes2")}, "< " + four).status,
            0);
  EXPECT_EQ(ReadBytes(dir.File("run.kes2")), ReadBytes(four));
  ASSERT_EQ(Shell({"import", "-", "--out", dir.File("imported.kes2")}, "< " + dir.File("four.json"))
                .status,
            0);
  EXPECT_EQ(ReadBytes(dir.File("imported.kes2")), ReadBytes(four));
}

// 4. An output of another format never replaces an input, however it is spelled.
struct SameFileCase {
  const char* name;
  std::vector<std::string> args;  // IN is the scene, DIR/in.json its JSON
};
class SameFileTest : public Kes2CarefulOutputTest,
                     public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(SameFileTest, IsRefusedThroughEverySpelling) {
  const std::string in = Save(RandomScene(4, 4), "in.kes2");
  Kes2({"export", in, "--out", dir.File("in.json")});
  ASSERT_EQ(::link(in.c_str(), dir.File("hard.kes2").c_str()), 0);
  ASSERT_EQ(::symlink("in.json", dir.File("soft.json").c_str()), 0);
  const std::string scene = ReadBytes(in), json = ReadBytes(dir.File("in.json"));
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"", ""}, {"in.kes2", "hard.kes2"}, {"in.json", "soft.json"}, {"in.", "./in."}}) {
    std::vector<std::string> args = Expand(GetParam().args, dir, in);
    if (!from.empty()) {
      for (auto& word : args) {
        const auto at = word.find("/" + from);
        if (at != std::string::npos && &word == &args.back()) word.replace(at + 1, from.size(), to);
      }
    }
    const CommandResult r = Kes2(args);
    EXPECT_EQ(r.status, 2) << to << ": " << r.err;
    EXPECT_NE(r.err.find("it would be replaced"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(in), scene);
    EXPECT_EQ(ReadBytes(dir.File("in.json")), json);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SameFileTest,
    ::testing::Values(SameFileCase{"RunTrajectory",
                                   {"run", "IN", "--steps", "1", "--out", "DIR/o.kes2",
                                    "--trajectory", "IN"}},
                      SameFileCase{"Render", {"render", "IN", "--out", "IN"}},
                      SameFileCase{"Export", {"export", "IN", "--out", "IN"}},
                      SameFileCase{"Import", {"import", "DIR/in.json", "--out", "DIR/in.json"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Kes2CarefulOutputTest, ARunMayAdvanceItsOwnInput) {
  const std::string in = Save(RandomScene(4, 4), "in.kes2");
  ASSERT_EQ(::link(in.c_str(), dir.File("hard.kes2").c_str()), 0);
  ASSERT_EQ(Kes2({"run", in, "--steps", "3", "--out", dir.File("expected.kes2")}).status, 0);
  ASSERT_EQ(Kes2({"run", in, "--steps", "3", "--out", dir.File("hard.kes2")}).status, 0);
  EXPECT_EQ(ReadBytes(dir.File("hard.kes2")), ReadBytes(dir.File("expected.kes2")));
  EXPECT_EQ(ReadBytes(in), ReadBytes(dir.File("expected.kes2")));  // one file: its links stay
}

// 5. Every signal that asks to stop ends every long command the same way.
struct SignalCase {
  const char* name;
  int signal;
  std::vector<std::string> args;
};
class SignalTest : public Kes2CarefulOutputTest,
                   public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalTest, StopsRemovesItsTemporaryFilesKeepsOldOutputsAndSaysSo) {
  WriteBytes(dir.File("old.out"), "old output");
  WriteBytes(dir.File("old.csv"), "old trajectory");
  BackgroundCommand kes2(KES2_PATH, Expand(GetParam().args, dir, sixty));
  // Its outputs are made ready before the first pass; once they exist, it is working.
  while (TemporaryFiles(dir.Path()).size() < (GetParam().args.size() > 8 ? 2u : 1u))
    std::this_thread::yield();
  kes2.Signal(GetParam().signal);
  const CommandResult r = kes2.Wait();
  EXPECT_EQ(r.status, 128 + GetParam().signal) << r.err;
  EXPECT_NE(r.err.find("interrupted by SIG"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
  EXPECT_EQ(FolderEntries(dir.Path()),
            (std::vector<std::string>{"old.csv", "old.out", "sixty.kes2"}));
  EXPECT_EQ(ReadBytes(dir.File("old.out")), "old output");
  EXPECT_EQ(ReadBytes(dir.File("old.csv")), "old trajectory");
}

const std::vector<std::string> LongRun = {"run",          "IN",          "--steps",
                                          "2000000000",   "--out",       "DIR/old.out",
                                          "--trajectory", "DIR/old.csv", "--quiet"};
const std::vector<std::string> LongRender = {"render",     "IN",    "--trail",
                                             "2000000000", "--out", "DIR/old.out.png"};

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         ::testing::Values(SignalCase{"RunInt", SIGINT, LongRun},
                                           SignalCase{"RunTerm", SIGTERM, LongRun},
                                           SignalCase{"RunHup", SIGHUP, LongRun},
                                           SignalCase{"RunQuit", SIGQUIT, LongRun},
                                           SignalCase{"RenderInt", SIGINT, LongRender},
                                           SignalCase{"RenderTerm", SIGTERM, LongRender},
                                           SignalCase{"RenderHup", SIGHUP, LongRender},
                                           SignalCase{"RenderQuit", SIGQUIT, LongRender}),
                         [](const auto& info) { return info.param.name; });

// 6. A trajectory to a pipe whose reader has read enough (`| head`) ends quietly: the run
// goes on for the scene, and exits 0 as `git log | head` does.
TEST_F(Kes2CarefulOutputTest, ATrajectoryPipeThatClosesEarlyStillLeavesTheScene) {
  const CommandResult r =
      RunCommand("bash", {"-c", "\"$@\" | head -2 > /dev/null; exit ${PIPESTATUS[0]}", "bash",
                          KES2_PATH, "run", sixty, "--steps", "300", "--trajectory", "-", "--out",
                          dir.File("piped.kes2")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(Kes2({"run", sixty, "--steps", "300", "--out", dir.File("plain.kes2")}).status, 0);
  EXPECT_EQ(ReadBytes(dir.File("piped.kes2")), ReadBytes(dir.File("plain.kes2")));
}

// When no output is left that anyone reads, the run stops at once (a hang shows as 124).
TEST_F(Kes2CarefulOutputTest, ARunWhoseEveryReaderHasGoneStops) {
  const CommandResult r = RunCommand(
      "bash", {"-c", "\"$@\" 3> >(exec true) | head -2 > /dev/null; exit ${PIPESTATUS[0]}", "bash",
               "timeout", "30", KES2_PATH, "run", sixty, "--steps", "2000000000", "--quiet",
               "--trajectory", "-", "--out", "/dev/fd/3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

// 7. Standard input is read no further than a file would be (the memory limit would stop
// a reader without limit).
TEST_F(Kes2CarefulOutputTest, StandardInputStopsAtTheLimit) {
  if (!AddressSpaceLimitsWork) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  const CommandResult r = RunCommand(
      "sh", {"-c", "exec prlimit --as=400000000 \"$0\" import - --out \"$1\" < /dev/zero",
             KES2_PATH, dir.File("x.kes2")});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.err, "kes2: standard input is larger than 16 MiB: not a scene\n");
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"sixty.kes2"});
}

// 8. A result printed on standard output that could not be written is a failure.
class FullOutputTest : public Kes2CarefulOutputTest,
                       public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(FullOutputTest, ExitsWithOne) {
  const CommandResult r = Shell(Expand(GetParam(), dir, sixty), "> /dev/full");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("cannot write standard output: Disk full"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Commands, FullOutputTest,
                         ::testing::Values(std::vector<std::string>{"info", "IN"},
                                           std::vector<std::string>{"figure", "spiral"},
                                           std::vector<std::string>{"export", "IN"},
                                           std::vector<std::string>{"--help"},
                                           std::vector<std::string>{"--version"},
                                           std::vector<std::string>{"help", "run"},
                                           std::vector<std::string>{"run", "--help"}));

}  // namespace
