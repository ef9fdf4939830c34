// The progress bar of long commands: passes per second and the time left, at most four
// redraws a second, only on a terminal, and a clean line however it ends.

#include "cli/progress_bar.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/pseudo_terminal.h"

namespace {

using std::chrono::milliseconds;

// A clock the test moves.
struct TestClock {
  ProgressBar::Clock::time_point now{};
  ProgressBar::ClockReading Reading() {
    return [this] { return now; };
  }
  void Advance(milliseconds by) { now += by; }
};

const std::string Erase = "\r\033[K";

TEST(ProgressBarTest, LineShowsTheRateAndTheTimeLeft) {
  EXPECT_EQ(ProgressLine("kes2 run", 4000, 10000, std::chrono::seconds(2)),
            "kes2 run [############                  ]  40% 4000/10000  2000 passes/s  0:03 left");
  const std::string slow = ProgressLine("kes2 run", 1, 7201, std::chrono::seconds(1));
  EXPECT_EQ(slow.substr(slow.find("  1 passes/s")), "  1 passes/s  2:00:00 left");
  EXPECT_EQ(ProgressLine("kes2 run", 0, 10, std::chrono::seconds(0)),
            "kes2 run [                              ]   0% 0/10");
}

TEST(ProgressBarTest, ShowsAfterASecondAtMostFourTimesASecondAndErasesAtTheEnd) {
  Terminal terminal;
  TestClock clock;
  {
    ProgressBar bar("kes2 run", 100, false, terminal.Screen(), clock.Reading());
    for (int done = 1; done <= 40; ++done) {
      clock.Advance(milliseconds(50));  // 20 passes a second, 2 s in all
      bar.Update(done);
    }
  }  // ended without Finish, as when an error or a signal unwinds the command
  const std::string shown = terminal.Received(Erase + Erase, milliseconds(5000));
  // Shown at 1.0, 1.25, 1.5, 1.75 and 2.0 s, then erased.
  std::size_t lines = 0;
  for (auto at = shown.find("passes/s"); at != std::string::npos;
       at = shown.find("passes/s", at + 1))
    ++lines;
  EXPECT_EQ(lines, 5u) << shown;
  EXPECT_NE(shown.find("20/100  20 passes/s  0:04 left"), std::string::npos) << shown;
  EXPECT_NE(shown.find("40/100  20 passes/s  0:03 left"), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - Erase.size()), Erase);
}

TEST(ProgressBarTest, QuietOrNotATerminalShowsNothing) {
  Terminal terminal;
  TestClock clock;
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    ProgressBar quiet("kes2 run", 100, true, terminal.Screen(), clock.Reading());
    ProgressBar toFile("kes2 run", 100, false, file, clock.Reading());
    for (int done = 1; done <= 10; ++done) {
      clock.Advance(milliseconds(500));
      quiet.Update(done);
      toFile.Update(done);
    }
  }
  EXPECT_EQ(std::ftell(file), 0);
  std::fclose(file);
  std::fputs("end", terminal.Screen());
  std::fflush(terminal.Screen());
  EXPECT_EQ(terminal.Received("end", milliseconds(5000)), "end");
}

}  // namespace
