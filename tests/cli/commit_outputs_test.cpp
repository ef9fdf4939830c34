// Completing outputs while a signal arrives: what was written is said to be written.
// Each case runs in a child process, since a noted signal stays noted.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "cli/careful_output.h"
#include "cli/cli_errors.h"
#include "cli/interrupt.h"
#include "tests/support/temp_dir.h"

namespace {

// Commits a and b, raising SIGTERM at the given step of the output numbered `at` (1 or 2);
// prints the message and exits with the status and whether a and b exist.
[[noreturn]] void CommitWithSignalAt(const std::string& folder, int at, WriteStep step) {
  CatchSignals();
  const auto signalAt = [step](WriteStep now) {
    if (now == step) std::raise(SIGTERM);
    return 0;
  };
  CarefulOutput a(folder + "/a.out", at == 1 ? WriteFaults(signalAt) : WriteFaults());
  CarefulOutput b(folder + "/b.out", at == 2 ? WriteFaults(signalAt) : WriteFaults());
  try {
    a.Write("a");  // a signal during a write stops it at once
    b.Write("b");
    CommitOutputs({&a, &b});
    std::cerr << "no interruption";
  } catch (const CommandInterrupted& e) {
    std::cerr << e.what();
  }
  std::_Exit((FileExists(folder + "/a.out") ? 1 : 0) + (FileExists(folder + "/b.out") ? 2 : 0));
}

TEST(CommitOutputsTest, ASignalBeforeTheCommitsWritesNothing) {
  TempDir dir;
  EXPECT_EXIT(CommitWithSignalAt(dir.Path(), 1, WriteStep::Write), testing::ExitedWithCode(0),
              "^interrupted by SIGTERM; nothing was written$");
}

TEST(CommitOutputsTest, ASignalDuringTheFirstRenameKeepsItAndDropsTheRest) {
  TempDir dir;
  EXPECT_EXIT(CommitWithSignalAt(dir.Path(), 1, WriteStep::Rename), testing::ExitedWithCode(1),
              "^interrupted by SIGTERM; only .*/a.out was written$");
}

TEST(CommitOutputsTest, ASignalDuringTheLastRenameSaysEverythingWasWritten) {
  TempDir dir;
  EXPECT_EXIT(CommitWithSignalAt(dir.Path(), 2, WriteStep::Rename), testing::ExitedWithCode(3),
              "^interrupted by SIGTERM; .*/a.out and .*/b.out were written$");
}

}  // namespace
