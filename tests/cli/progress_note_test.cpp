// The status line of long steps: on a terminal only, after its delay, erased at the end.

#include "cli/progress_note.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using std::chrono::milliseconds;

// A pseudo-terminal: the note writes on its screen side, the test reads the other side.
class Terminal {
 public:
  Terminal() {
    int screen = -1;
    if (::openpty(&reader_, &screen, nullptr, nullptr, nullptr) != 0)
      throw std::runtime_error("no pseudo-terminal");
    screen_ = ::fdopen(screen, "w");
  }
  ~Terminal() {
    std::fclose(screen_);
    ::close(reader_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  std::FILE* Screen() const { return screen_; }

  // What the terminal received, read until it ends with `end` or `wait` has passed.
  std::string Received(const std::string& end, milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!EndsWith(shown_, end)) {
      const auto left =
          std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd ready{reader_, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
      char bytes[256];
      const ssize_t n = ::read(reader_, bytes, sizeof bytes);
      if (n <= 0) break;
      shown_.append(bytes, static_cast<std::size_t>(n));
    }
    return shown_;
  }

 private:
  static bool EndsWith(const std::string& text, const std::string& end) {
    return !end.empty() && text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
  }
  int reader_ = -1;
  std::FILE* screen_ = nullptr;
  std::string shown_;
};

const std::string Erase = "\r\033[K";

TEST(ProgressNoteTest, OnATerminalShowsTheStepAndItsSecondsThenErasesIt) {
  Terminal terminal;
  ProgressNote note("kes2 render: writing big.png", false, terminal.Screen(), milliseconds(0));
  EXPECT_EQ(terminal.Received("0 s", milliseconds(5000)), "\rkes2 render: writing big.png... 0 s");
  note.Finish();
  const std::string shown = terminal.Received(Erase, milliseconds(5000));
  EXPECT_EQ(shown.rfind("\rkes2 render: writing big.png... 0 s", 0), 0u) << shown;
  EXPECT_EQ(shown.find(Erase), shown.size() - Erase.size()) << shown;  // erased once, at the end
}

TEST(ProgressNoteTest, AQuickStepShowsNothing) {
  Terminal terminal;
  { ProgressNote note("kes2 render: writing small.png", false, terminal.Screen()); }
  EXPECT_EQ(terminal.Received(Erase, milliseconds(200)), "");
}

TEST(ProgressNoteTest, QuietShowsNothing) {
  Terminal terminal;
  {
    ProgressNote note("kes2 render: writing big.png", true, terminal.Screen(), milliseconds(0));
    std::this_thread::sleep_for(milliseconds(100));
  }
  EXPECT_EQ(terminal.Received(Erase, milliseconds(200)), "");
}

// Output sent to a file or a pipe gets no status lines between its own lines.
TEST(ProgressNoteTest, NotATerminalShowsNothing) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    ProgressNote note("kes2 render: writing big.png", false, file, milliseconds(0));
    std::this_thread::sleep_for(milliseconds(100));
  }
  EXPECT_EQ(std::ftell(file), 0);
  std::fclose(file);
}

}  // namespace
