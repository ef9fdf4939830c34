// kes2's progress on a real terminal of 80 columns: never wider than the terminal, and not
// drawn at all when a data stream goes to that same terminal.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <thread>

#include "tests/support/kes2_test.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/scene_builders.h"

// This is the process environment handed to posix_spawn, so the child sees the TERM set by the
// test.
extern char** environ;

namespace {

using std::chrono::milliseconds;

class Kes2ProgressTerminalTest : public Kes2Test {
 protected:
  // kes2 with standard output and error on an 80 x 24 terminal, stopped by Ctrl-C after
  // 2.5 s (the progress shows after 1 s); what the terminal received.
  std::string OnTerminal(std::vector<std::string> args) {
    Terminal terminal;
    terminal.Resize(80, 24);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int screen = ::fileno(terminal.Screen());
    // Standard output and error both go to the terminal's screen side, so progress and data share
    // one terminal.
    posix_spawn_file_actions_adddup2(&actions, screen, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, screen, STDERR_FILENO);
    args.insert(args.begin(), KES2_PATH);
    std::vector<char*> argv;
    for (auto& word : args) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(::posix_spawn(&pid, KES2_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The run must last past the 1 s delay before progress shows, so some progress is drawn before
    // Ctrl-C.
    std::this_thread::sleep_for(milliseconds(2500));
    ::kill(pid, SIGINT);
    int status = 0;
    std::string shown;
    while (::waitpid(pid, &status, WNOHANG) == 0) shown = terminal.Received("\n", milliseconds(50));
    // A last, longer read after exit picks up the interruption message.
    shown = terminal.Received("\n", milliseconds(200));
    // Status 130 means kes2 itself ended on SIGINT rather than being killed by it.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << shown;
    return shown;
  }
  const std::string sixty = Save(RandomScene(60, 60), "sixty.kes2");
};

TEST_F(Kes2ProgressTerminalTest, TheLineFitsEightyColumns) {
  ::setenv("TERM", "xterm", 1);
  const std::string shown =
      OnTerminal({"run", sixty, "--steps", "2000000000", "--out", dir.File("later.kes2"),
                  "--trajectory", dir.File("t.csv"), "--every", "1000000"});
  ASSERT_NE(shown.find("passes/s"), std::string::npos) << shown;
  std::size_t start = 0;
  // Progress is redrawn after carriage returns, so both \r and \n end a line for the measurement.
  for (auto end = shown.find_first_of("\r\n"); end != std::string::npos;
       start = end + 1, end = shown.find_first_of("\r\n", start)) {
    std::string line = shown.substr(start, end - start);
    // A leading erase-to-end-of-line sequence takes no columns, so its three bytes are dropped
    // before measuring.
    if (line.rfind("\033[K", 0) == 0) line.erase(0, 3);
    // Strictly under 80, so the line never reaches the last column.
    EXPECT_LT(line.size(), 80u) << line;
  }
}

TEST_F(Kes2ProgressTerminalTest, NoProgressBetweenTheDataOnTheSameTerminal) {
  const std::string shown =
      OnTerminal({"run", sixty, "--steps", "2000000000", "--out", dir.File("later.kes2"),
                  "--trajectory", "-", "--every", "1000000"});
  EXPECT_NE(shown.find("interrupted by SIGINT"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("passes/s"), std::string::npos) << shown;
  // Not even an escape sequence may reach the terminal, so no partial progress drawing goes in
  // between the data.
  EXPECT_EQ(shown.find('\033'), std::string::npos) << shown;
}

}  // namespace
