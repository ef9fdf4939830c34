// The status line of long steps: on a terminal only, after its delay, erased at the end.

#include "cli/progress_note.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/support/pseudo_terminal.h"

namespace {

using std::chrono::milliseconds;

const std::string Erase = "\r\033[K";

TEST(ProgressNoteTest, OnATerminalShowsTheStepAndItsSecondsThenErasesIt) {
  Terminal terminal;
  ProgressNote note("kes2 render: writing big.png", ProgressShown::Auto, terminal.Screen(),
                    milliseconds(0));
  EXPECT_EQ(terminal.Received("0 s", milliseconds(5000)), "\rkes2 render: writing big.png... 0 s");
  note.Finish();
  const std::string shown = terminal.Received(Erase, milliseconds(5000));
  EXPECT_EQ(shown.rfind("\rkes2 render: writing big.png... 0 s", 0), 0u) << shown;
  EXPECT_EQ(shown.find(Erase), shown.size() - Erase.size()) << shown;  // erased once, at the end
}

// The seconds come from the clock: one that moves 42 s between two readings shows 42 s.
TEST(ProgressNoteTest, ShowsTheSecondsOfItsClock) {
  Terminal terminal;
  ProgressNote::Clock::time_point time{};
  ProgressNote note("kes2 render: drawing", ProgressShown::Auto, terminal.Screen(), milliseconds(0),
                    [&time] {
                      const auto now = time;
                      time += std::chrono::seconds(42);
                      return now;
                    });
  EXPECT_EQ(terminal.Received("42 s", milliseconds(5000)), "\rkes2 render: drawing... 42 s");
}

// Once the note has ended its line is complete: what the terminal holds then is all.
TEST(ProgressNoteTest, AQuickStepShowsNothing) {
  Terminal terminal;
  {
    ProgressNote note("kes2 render: writing small.png", ProgressShown::Auto, terminal.Screen());
    EXPECT_TRUE(note.Ticking());
  }
  EXPECT_EQ(terminal.Available(), "");
}

TEST(ProgressNoteTest, QuietShowsNothing) {
  Terminal terminal;
  ProgressNote note("kes2 render: writing big.png", ProgressShown::Never, terminal.Screen(),
                    milliseconds(0));
  EXPECT_FALSE(note.Ticking());
  EXPECT_EQ(terminal.Available(), "");
}

// Output sent to a file or a pipe gets no status lines between its own lines.
TEST(ProgressNoteTest, NotATerminalShowsNothing) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    ProgressNote note("kes2 render: writing big.png", ProgressShown::Auto, file, milliseconds(0));
    EXPECT_FALSE(note.Ticking());
  }
  EXPECT_EQ(std::ftell(file), 0);
  std::fclose(file);
}

}  // namespace
