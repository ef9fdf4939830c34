// kes2 stops when asked even while it waits (on a full pipe, on standard input, on a named
// pipe's writer) or encodes a large picture, and waits for a named pipe's writer that comes
// late instead of reading it as empty.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "tests/support/kes2_test.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/scene_builders.h"

namespace {

class Kes2SignalsReadingTest : public Kes2Test {
 protected:
  void SetUp() override { four = Save(RandomScene(4, 4), "four.kes2"); }
  // `script` runs in bash with kes2 as $K and the scene as $IN, in the test's folder.
  CommandResult Bash(const std::string& script) {
    return RunCommand("bash", {"-c", "cd \"$1\" || exit 99; K=\"$2\" IN=\"$3\"; " + script, "bash",
                               dir.Path(), KES2_PATH, four});
  }
  std::string four;
};

// 8. A run blocked on a trajectory pipe that nobody reads stops at a signal, not when the
// reader goes (after 30 s; status 99 says it waited).
class BlockedWriteTest : public Kes2SignalsReadingTest,
                         public ::testing::WithParamInterface<int> {};

TEST_P(BlockedWriteTest, StopsAtTheSignal) {
  const std::string signal = std::to_string(GetParam());
  const CommandResult r = Bash(
      "exec 3> >(exec sleep 30); $K run $IN --steps 2000000000 --quiet --out o.kes2 "
      "--trajectory /dev/fd/3 & p=$!; sleep 1; kill -" +
      signal + " $p; wait $p; s=$?; [ $SECONDS -lt 20 ] || exit 99; exit $s");
  EXPECT_EQ(r.status, 128 + GetParam()) << r.err;
  EXPECT_NE(r.err.find("interrupted by SIG"), std::string::npos) << r.err;
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"four.kes2"});
}

INSTANTIATE_TEST_SUITE_P(Signals, BlockedWriteTest, ::testing::Values(SIGINT, SIGTERM, SIGQUIT));

// 8. The encoding of a large picture stops at a signal: kes2 is signalled once its note
// says it is writing, and ends long before the encoding would (several seconds).
TEST_F(Kes2SignalsReadingTest, PictureEncodingStopsAtTheSignal) {
#if defined(__SANITIZE_ADDRESS__)
  // The 8000 x 8000 encoding under AddressSanitizer is too slow for the time bound.
  GTEST_SKIP() << "timed against an unsanitized build";
#endif
  Terminal terminal;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(::fileno(terminal.Screen()), STDERR_FILENO);
    ::execl(KES2_PATH, KES2_PATH, "render", four.c_str(), "--width", "8000", "--height", "8000",
            "--out", dir.File("big.png").c_str(), nullptr);
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (terminal.Available().find("kes2 render: writing") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_NE(terminal.Available().find("kes2 render: writing"), std::string::npos);
  ::kill(pid, SIGINT);
  const auto signalled = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(pid, &status, 0);
  const auto took = std::chrono::steady_clock::now() - signalled;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"four.kes2"});
}

// 9. Ctrl-C while standard input is awaited is an interruption, not a short input.
class StandardInputTest : public Kes2SignalsReadingTest,
                          public ::testing::WithParamInterface<std::string> {};

TEST_P(StandardInputTest, IsInterrupted) {
  const CommandResult r =
      Bash("$K " + GetParam() + " < <(exec sleep 30) & p=$!; sleep 0.5; kill -INT $p; wait $p");
  EXPECT_EQ(r.status, 130) << r.err;
  EXPECT_EQ(r.err, "kes2: interrupted by SIGINT; nothing was written\n");
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"four.kes2"});
}

INSTANTIATE_TEST_SUITE_P(Commands, StandardInputTest,
                         ::testing::Values("run - --steps 1 --out o.kes2", "import - --out o.kes2",
                                           "info -", "export -"));

// 10. A named pipe whose writer comes late is waited for, and the wait can be interrupted.
TEST_F(Kes2SignalsReadingTest, ANamedPipeWaitsForItsWriter) {
  ASSERT_EQ(::mkfifo(dir.File("f").c_str(), 0644), 0);
  const CommandResult r =
      Bash("(sleep 1; cat \"$IN\" > f) & $K run f --steps 2 --out piped.kes2; s=$?; wait; exit $s");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(Kes2({"run", four, "--steps", "2", "--out", dir.File("plain.kes2")}).status, 0);
  EXPECT_EQ(ReadBytes(dir.File("piped.kes2")), ReadBytes(dir.File("plain.kes2")));

  const CommandResult waiting =
      Bash("$K run f --steps 2 --out never.kes2 & p=$!; sleep 0.5; kill -TERM $p; wait $p");
  EXPECT_EQ(waiting.status, 128 + SIGTERM) << waiting.err;
  EXPECT_FALSE(FileExists(dir.File("never.kes2")));
}

}  // namespace
