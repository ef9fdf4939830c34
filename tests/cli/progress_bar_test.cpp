// The progress bar of long commands: passes per second and the time left, at most four
// redraws a second, only on a terminal, and a clean line however it ends.

#include "cli/progress_bar.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <vector>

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
    ProgressBar bar("kes2 run", 100, ProgressShown::Auto, terminal.Screen(), clock.Reading());
    for (int done = 1; done <= 40; ++done) {
      clock.Advance(milliseconds(50));  // 20 passes a second, 2 s in all
      bar.Update(done);
    }
  }  // ended without Finish, as when an error or a signal unwinds the command
  // A mark after the bar's last bytes: the read stops at it, not at a timeout.
  std::fputs("end", terminal.Screen());
  std::fflush(terminal.Screen());
  std::string shown = terminal.Received("end", milliseconds(5000));
  ASSERT_TRUE(shown.ends_with("end")) << shown;
  shown.resize(shown.size() - 3);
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
    ProgressBar quiet("kes2 run", 100, ProgressShown::Never, terminal.Screen(), clock.Reading());
    ProgressBar toFile("kes2 run", 100, ProgressShown::Auto, file, clock.Reading());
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

namespace {

// Every line drawn: the texts between the carriage returns, escapes left out.
std::vector<std::string> DrawnLines(const std::string& shown) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const auto end = shown.find('\r', start);
    std::string line = shown.substr(start, end == std::string::npos ? end : end - start);
    if (line.rfind("\033[K", 0) == 0) line.erase(0, 3);
    if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

TEST(ProgressBarTest, LineFitsTheColumnsItIsGiven) {
  // The bar shrinks to 10 first, then the rate goes, then the counts, then the line is cut.
  const std::pair<std::size_t, std::string> rows[] = {
      {79, "kes2 movie [#######               ]  33% 33333/100000  2000 passes/s  0:33 left"},
      {70, "kes2 movie [####         ]  33% 33333/100000  2000 passes/s  0:33 left"},
      {60, "kes2 movie [#####             ]  33% 33333/100000  0:33 left"},
      {40, "kes2 movie [###        ]  33%  0:33 left"},
      {30, "kes2 movie [###         ]  33%"},
      {12, "kes2 movie ["},
  };
  for (const auto& [columns, line] : rows) {
    EXPECT_EQ(ProgressLine("kes2 movie", 33333, 100000, std::chrono::milliseconds(16667), columns),
              line);
    EXPECT_EQ(line.size(), columns);
  }
}

TEST(ProgressBarTest, StaysWithinTheTerminalAndRedrawsWhenItsSizeChanges) {
  Terminal terminal;
  terminal.Resize(60, 24);
  TestClock clock;
  ProgressBar bar("kes2 run", 1000000, ProgressShown::Auto, terminal.Screen(), clock.Reading());
  clock.Advance(milliseconds(1500));
  bar.Update(1500);
  const std::string wide = terminal.Received("left", milliseconds(5000));
  terminal.Resize(30, 24);
  std::raise(SIGWINCH);
  clock.Advance(milliseconds(10));  // far sooner than the next redraw would come
  bar.Update(1510);
  bar.Finish();
  const std::vector<std::string> lines = DrawnLines(terminal.Received(Erase, milliseconds(5000)));
  ASSERT_EQ(lines.size(), 2u) << wide;
  EXPECT_LE(lines[0].size(), 59u);
  EXPECT_GE(lines[0].size(), 50u);
  EXPECT_LE(lines[1].size(), 29u);
}

TEST(ProgressBarTest, ADumbTerminalGetsNoEscapes) {
  Terminal terminal("dumb");
  TestClock clock;
  {
    ProgressBar bar("kes2 run", 100, ProgressShown::Auto, terminal.Screen(), clock.Reading());
    for (int done = 1; done <= 40; ++done) {
      clock.Advance(milliseconds(50));
      bar.Update(done);
    }
  }
  std::fputs("end", terminal.Screen());
  std::fflush(terminal.Screen());
  const std::string shown = terminal.Received("end", milliseconds(5000));
  EXPECT_NE(shown.find("40/100"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\033'), std::string::npos) << shown;
  // Erased with spaces over the last line.
  EXPECT_NE(shown.find(std::string(60, ' ') + "\rend"), std::string::npos) << shown;
}

TEST(ProgressBarTest, AlwaysDrawsIntoAFileToo) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  TestClock clock;
  {
    ProgressBar bar("kes2 run", 100, ProgressShown::Always, file, clock.Reading());
    clock.Advance(milliseconds(1500));
    bar.Update(50);
  }
  std::rewind(file);
  char text[256] = {};
  std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  EXPECT_NE(std::string(text).find("50/100"), std::string::npos) << text;
  EXPECT_EQ(std::string(text).find('\033'), std::string::npos) << text;
}

}  // namespace
