// kes2 never loses a finished result nor writes it to the wrong place: targets a rename
// cannot replace, closed standard streams, other names of standard output, two outputs
// into one stream, links that lead nowhere, the owner of a replaced file.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "tests/support/kes2_test.h"
#include "tests/support/scene_builders.h"

namespace {

// 65534 is also the id that AsNobody passes to setpriv, so ownership checks compare against the
// user kes2 ran as.
constexpr uid_t Nobody = 65534;

bool Root() {
  return ::geteuid() == 0;
}

// Runs kes2 as another user when the tests run as root (as CI does).
std::vector<std::string> AsNobody() {
  // setpriv changes the real and effective user and group ids and drops the supplementary groups
  // before running kes2.
  return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

// On failure this records the error and returns a zeroed struct, so the checks after it fail
// instead of crashing.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

class Kes2ResultPlacesTest : public Kes2Test {
 protected:
  void SetUp() override {
    ::chmod(dir.Path().c_str(), 0755);  // so that another user may read the input
    four = Save(RandomScene(4, 4), "four.kes2");
    ::chmod(four.c_str(), 0644);
  }
  // kes2 through sh, for redirections: `redirect` follows the command.
  static CommandResult Shell(const std::vector<std::string>& args, const std::string& redirect,
                             const std::vector<std::string>& prefix = {}) {
    // sh receives the kes2 path as $0 and the arguments as $@. exec replaces the shell, so the
    // redirection applies to kes2 itself and the status returned is kes2's.
    std::vector<std::string> words = {"-c", "exec \"$0\" \"$@\" " + redirect, KES2_PATH};
    words.insert(words.end(), args.begin(), args.end());
    return RunCommand("sh", words, prefix);
  }
  // The bytes the command writes to a fresh file of the given name.
  std::string Expected(std::vector<std::string> args, const std::string& name) {
    // The caller must put the output path last. The first call writes the file "fresh", and its
    // bytes become the reference.
    args.back() = dir.File(name);
    EXPECT_EQ(Kes2(args).status, 0);
    return ReadBytes(dir.File(name));
  }
  // The kes2 files left in a folder, temporary or kept.
  static std::vector<std::string> Leftovers(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& name : FolderEntries(folder))
      if (name.rfind(".kes2-", 0) == 0 || name.find(".new") != std::string::npos)
        found.push_back(name);
    return found;
  }
  std::string four;
};

// 1. A target that a rename cannot replace takes the finished result in place.
struct UnreplaceableCase {
  const char* name;
  std::vector<std::string> args;  // the output is the last word
  bool bindMount;                 // else another user's file in a sticky folder
};
class UnreplaceableTargetTest : public Kes2ResultPlacesTest,
                                public ::testing::WithParamInterface<UnreplaceableCase> {};

TEST_P(UnreplaceableTargetTest, TakesTheResultInPlace) {
  if (!Root()) GTEST_SKIP() << "needs root to mount, or to own a file another user writes";
  // The first argument is the IN placeholder and becomes the scene; the output placeholder is
  // replaced further down.
  std::vector<std::string> args = GetParam().args;
  args[1] = four;
  const std::string expected = Expected(args, "expected");
  std::string target;
  if (GetParam().bindMount) {
    WriteBytes(dir.File("host"), "old");
    // The empty file is the mount point. With host bound over it, a rename onto out fails, so kes2
    // has to write through the mount.
    WriteBytes(dir.File("out"), "");
    target = dir.File("out");
    if (::mount(dir.File("host").c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
      GTEST_SKIP() << "bind mounts are not allowed here";
  } else {
    ::mkdir(dir.File("s").c_str(), 01777);
    ::chmod(dir.File("s").c_str(), 01777);
    target = dir.File("s/f");
    // Root creates this file and owns it. Mode 0666 lets nobody write it, but the sticky folder
    // forbids nobody to rename over it.
    WriteBytes(target, "old");
    ::chmod(target.c_str(), 0666);
  }
  args.back() = target;
  const CommandResult r =
      Kes2(args, GetParam().bindMount ? std::vector<std::string>{} : AsNobody());
  // The mount is removed before the checks, so host then holds what was written through it.
  if (GetParam().bindMount) ::umount(target.c_str());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadBytes(GetParam().bindMount ? dir.File("host") : target), expected);
  if (!GetParam().bindMount) {
    // Writing in place must keep root as the owner, even though nobody did the writing.
    EXPECT_EQ(StatOf(target).st_uid, 0u);
  }
  EXPECT_TRUE(Leftovers(dir.Path()).empty());
  // The target's own folder is checked as well, because the sticky case writes outside dir's top
  // level.
  EXPECT_TRUE(Leftovers(target.substr(0, target.rfind('/'))).empty());
}

// Each case ends with its output as the last word, which Expected and args.back() rely on. In the
// trajectory case, --out goes to /dev/null.
INSTANTIATE_TEST_SUITE_P(
    Commands, UnreplaceableTargetTest,
    ::testing::Values(
        UnreplaceableCase{"RunSticky", {"run", "IN", "--steps", "20", "--out", "OUT"}, false},
        UnreplaceableCase{"RenderSticky", {"render", "IN", "--quiet", "--out", "OUT"}, false},
        UnreplaceableCase{
            "RunTrajectorySticky",
            {"run", "IN", "--steps", "20", "--out", "/dev/null", "--trajectory", "OUT"},
            false},
        UnreplaceableCase{"RunBindMount", {"run", "IN", "--steps", "20", "--out", "OUT"}, true}),
    [](const auto& info) { return info.param.name; });

// 2. A standard stream closed at the start is not taken by the first file kes2 opens.
struct ClosedStreamCase {
  const char* name;
  std::vector<std::string> args;
  const char* redirect;
  int status;
  const char* message;
};
class ClosedStreamTest : public Kes2ResultPlacesTest,
                         public ::testing::WithParamInterface<ClosedStreamCase> {};

TEST_P(ClosedStreamTest, IsAnErrorAndNothingIsWritten) {
  std::vector<std::string> args = GetParam().args;
  for (auto& word : args) {
    if (word == "IN") word = four;
    if (word == "OUT") word = dir.File("y.kes2");
  }
  // A redirection such as ">&-" closes the descriptor for kes2 only, before exec.
  const CommandResult r = Shell(args, GetParam().redirect);
  EXPECT_EQ(r.status, GetParam().status) << r.err;
  EXPECT_EQ(r.err,
            std::string("kes2: ") + GetParam().message + ": it was closed when kes2 started\n");
  // No output file, not even y.kes2, and no temporary file may appear.
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"four.kes2"});
}

// A closed standard input is a bad request with status 2. A closed output is a write failure with
// status 1.
INSTANTIATE_TEST_SUITE_P(
    Streams, ClosedStreamTest,
    ::testing::Values(
        ClosedStreamCase{"Trajectory",
                         {"run", "IN", "--steps", "1", "--out", "OUT", "--trajectory", "-"},
                         ">&-",
                         1,
                         "cannot write standard output"},
        ClosedStreamCase{"Export", {"export", "IN"}, ">&-", 1, "cannot write standard output"},
        ClosedStreamCase{"ExportByName",
                         {"export", "IN", "--out", "/dev/stdout"},
                         ">&-",
                         1,
                         "cannot write /dev/stdout"},
        ClosedStreamCase{"Input",
                         {"run", "-", "--steps", "1", "--out", "OUT"},
                         "<&-",
                         2,
                         "cannot read standard input"}),
    [](const auto& info) { return info.param.name; });

// 5. Two outputs never go into one file or stream, whatever their names.
struct OneStreamCase {
  const char* name;
  const char* out;
  const char* trajectory;
};
class OneStreamTest : public Kes2ResultPlacesTest,
                      public ::testing::WithParamInterface<OneStreamCase> {};

TEST_P(OneStreamTest, TakesOneOutputOnly) {
  // The so link gives standard output a name that does not mention /dev/stdout or fd 1.
  ASSERT_EQ(::symlink("/dev/stdout", dir.File("so").c_str()), 0);
  auto named = [&](std::string name) { return name == "SO" ? dir.File("so") : name; };
  const CommandResult r =
      RunCommand("bash", {"-c", "\"$@\" 3>&1 | cat; exit ${PIPESTATUS[0]}", "bash", KES2_PATH,
                          "run", four, "--steps", "1", "--out", named(GetParam().out),
                          "--trajectory", named(GetParam().trajectory)});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("--trajectory and --out name the same stream"), std::string::npos) << r.err;
  // The refusal must come before anything is written to the shared stream.
  EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(Spellings, OneStreamTest,
                         ::testing::Values(OneStreamCase{"DevStdout", "/dev/stdout", "-"},
                                           OneStreamCase{"LinkAndFd", "/dev/fd/1", "SO"},
                                           OneStreamCase{"DuplicatedDescriptor", "/dev/fd/3", "-"},
                                           OneStreamCase{"ProcSelf", "-", "/proc/self/fd/1"}),
                         [](const auto& info) { return info.param.name; });

// /dev/null may be named by several outputs at once without the same-stream refusal.
TEST_F(Kes2ResultPlacesTest, AnyNumberOfOutputsMayGoToNothing) {
  const CommandResult r =
      Kes2({"run", four, "--steps", "1", "--out", "/dev/null", "--trajectory", "/dev/null"});
  EXPECT_EQ(r.status, 0) << r.err;
}

// 6. A link that leads nowhere yet is written through, as cp does; a loop is refused.
TEST_F(Kes2ResultPlacesTest, ALinkThatLeadsNowhereIsWrittenThrough) {
  ::mkdir(dir.File("made").c_str(), 0755);
  // The chain is link2.kes2, then link.kes2, then made/scene.kes2. The folder exists but the final
  // file does not yet.
  ASSERT_EQ(::symlink("made/scene.kes2", dir.File("link.kes2").c_str()), 0);
  ASSERT_EQ(::symlink("link.kes2", dir.File("link2.kes2").c_str()), 0);
  const std::string expected =
      Expected({"run", four, "--steps", "3", "--out", "OUT"}, "expected.kes2");
  const CommandResult r = Kes2({"run", four, "--steps", "3", "--out", dir.File("link2.kes2")});
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st {};
  ASSERT_EQ(::lstat(dir.File("link2.kes2").c_str(), &st), 0);
  // Both links must still be links, so the result was written through them, not in their place.
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::lstat(dir.File("link.kes2").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes(dir.File("made/scene.kes2")), expected);
  // The target folder holds the result alone, with no temporary file left beside it.
  EXPECT_EQ(FolderEntries(dir.File("made")), std::vector<std::string>{"scene.kes2"});
}

TEST_F(Kes2ResultPlacesTest, ALoopOfLinksIsRefusedBeforeTheWork) {
  ASSERT_EQ(::symlink("b", dir.File("a").c_str()), 0);
  ASSERT_EQ(::symlink("a", dir.File("b").c_str()), 0);
  // Two billion steps cannot end within the 60 s timeout, so status 1 shows the loop was refused
  // before the run began.
  const CommandResult r =
      Kes2({"run", four, "--steps", "2000000000", "--out", dir.File("a")}, {"timeout", "60"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "kes2: cannot write " + dir.File("a") + ": " + dir.File("a") +
                       " is a loop of symbolic links\n");
  // Nothing is created beside the two links and the scene.
  EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"a", "b", "four.kes2"}));
}

// 4. A replaced file keeps its owner, group, mode and hard links.
TEST_F(Kes2ResultPlacesTest, AReplacedFileKeepsItsOwnerModeAndLinks) {
  if (!Root()) GTEST_SKIP() << "needs root to replace another user's file";
  const std::string mine = dir.File("m.kes2");
  const std::string expected =
      Expected({"run", four, "--steps", "3", "--out", "OUT"}, "expected.kes2");
  ::unlink(dir.File("expected.kes2").c_str());
  // m.kes2 and four.kes2 are now one inode, so the chown and chmod of four apply to mine too, and
  // the input doubles as the output.
  ASSERT_EQ(::link(four.c_str(), mine.c_str()), 0);
  ASSERT_EQ(::chown(four.c_str(), Nobody, Nobody), 0);
  ASSERT_EQ(::chmod(four.c_str(), 0640), 0);
  const CommandResult r = Kes2({"run", mine, "--steps", "3", "--out", mine});
  EXPECT_EQ(r.status, 0) << r.err;
  const struct stat st = StatOf(mine);
  EXPECT_EQ(st.st_uid, Nobody);
  EXPECT_EQ(st.st_gid, Nobody);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // The link count stays 2 only if the inode was rewritten. A rename would give mine a new inode
  // and leave four with the old bytes, which the last check catches.
  EXPECT_EQ(st.st_nlink, 2u);
  EXPECT_EQ(ReadBytes(four), expected);
}

TEST_F(Kes2ResultPlacesTest, AnotherUsersFileIsReplacedWithItsOwnerKept) {
  if (!Root()) GTEST_SKIP() << "needs root to replace another user's file";
  const std::string expected =
      Expected({"run", four, "--steps", "3", "--out", "OUT"}, "expected.kes2");
  ::unlink(dir.File("expected.kes2").c_str());
  ASSERT_EQ(::chown(four.c_str(), Nobody, Nobody), 0);
  // 0604 gives the group no bits at all, so a mode copied wrongly from the group shows up.
  ASSERT_EQ(::chmod(four.c_str(), 0604), 0);
  const CommandResult r = Kes2({"run", four, "--steps", "3", "--out", four});
  EXPECT_EQ(r.status, 0) << r.err;
  const struct stat st = StatOf(four);
  EXPECT_EQ(st.st_uid, Nobody);
  EXPECT_EQ(st.st_gid, Nobody);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(ReadBytes(four), expected);
  // Replacing the file must leave no temporary or second file in the folder.
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"four.kes2"});
}

// 7. Temporary files of a kes2 that was killed are removed by the next one writing into
// the folder; those of a kes2 still running, or of another host, are left alone.
TEST_F(Kes2ResultPlacesTest, LeftoversOfKilledProcessesAreRemovedByTheNextWrite) {
  // This counts every name starting ".kes2-", including the planted otherHost file.
  auto temporary = [&] {
    std::vector<std::string> found;
    for (const auto& name : FolderEntries(dir.Path()))
      if (name.rfind(".kes2-", 0) == 0) found.push_back(name);
    return found;
  };
  auto awaitTemporary = [&](std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // This busy-waits for up to 60 s until the count is reached, then returns whatever is there.
    while (temporary().size() < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    return temporary();
  };
  // This name is planted beside the real temporaries, and it must survive the cleanup.
  const std::string otherHost = ".kes2-12345-0-00000000.tmp";
  WriteBytes(dir.File(otherHost), "another machine's");
  auto longRun = [&](const std::vector<std::string>& outputs) {
    std::vector<std::string> words = {"run", four, "--steps", "2000000000", "--quiet"};
    words.insert(words.end(), outputs.begin(), outputs.end());
    return words;
  };
  BackgroundCommand alive(KES2_PATH, longRun({"--out", dir.File("z")}));
  // The count of 2 includes the planted file, so aliveOnes is that file plus the running kes2's
  // temporary.
  const std::vector<std::string> aliveOnes = awaitTemporary(2);
  ASSERT_EQ(aliveOnes.size(), 2u);
  std::vector<std::string> killedOnes;
  {
    BackgroundCommand killed(KES2_PATH,
                             longRun({"--out", dir.File("x"), "--trajectory", dir.File("y")}));
    // The count of 4 adds the killed kes2's two temporaries, one for --out and one for
    // --trajectory.
    killedOnes = awaitTemporary(4);
    // SIGKILL gives kes2 no chance to remove its own temporaries.
    killed.Signal(SIGKILL);
    killed.Wait();
  }
  ASSERT_EQ(killedOnes.size(), 4u);

  // This write into the same folder is the next kes2, which must clear the killed run's
  // temporaries.
  const CommandResult r = Kes2({"export", four, "--out", dir.File("four.json")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(temporary(), aliveOnes);  // the other host's and the running kes2's
}

TEST_F(Kes2ResultPlacesTest, TheHelpOfEveryCommandThatWritesSaysSo) {
  // Every command listed here writes a file, so each help text must describe the cleanup, with the
  // line break exactly where it is given.
  for (const std::string command : {"run", "render", "movie", "export", "import", "figure"}) {
    const CommandResult r = Kes2({"help", command});
    EXPECT_NE(r.out.find("removed by\nthe next kes2 that writes into the same folder"),
              std::string::npos)
        << command << ": " << r.out;
  }
  // info is the one command checked here that writes nothing, so its help must not mention the
  // cleanup.
  EXPECT_EQ(Kes2({"help", "info"}).out.find("removed by"), std::string::npos);
}

}  // namespace
