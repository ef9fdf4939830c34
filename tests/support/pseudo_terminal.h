#pragma once
// A pseudo-terminal for tests of what kes2 shows on a terminal: the code under test
// writes on its screen side, the test reads what arrived.

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

// A pseudo-terminal: the note writes on its screen side, the test reads the other side.
class Terminal {
 public:
  // term: what the terminal says it is, as TERM while it lives, so that the tests do not
  // depend on the terminal (or the lack of one) that runs them.
  explicit Terminal(const char* term = "xterm") {
    if (const char* outer = std::getenv("TERM")) outerTerm_ = outer;
    ::setenv("TERM", term, 1);
    int screen = -1;
    if (::openpty(&reader_, &screen, nullptr, nullptr, nullptr) != 0)
      throw std::runtime_error("no pseudo-terminal");
    screen_ = ::fdopen(screen, "w");
  }
  ~Terminal() {
    std::fclose(screen_);
    ::close(reader_);
    outerTerm_ ? ::setenv("TERM", outerTerm_->c_str(), 1) : ::unsetenv("TERM");
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  std::FILE* Screen() const { return screen_; }

  // Gives the terminal a size, as a window of that many columns and rows.
  void Resize(unsigned short columns, unsigned short rows) {
    winsize size{rows, columns, 0, 0};
    ::ioctl(::fileno(screen_), TIOCSWINSZ, &size);
  }

  // What the terminal has received so far, without waiting for more.
  std::string Available() {
    for (;;) {
      pollfd ready{reader_, POLLIN, 0};
      if (::poll(&ready, 1, 0) <= 0) break;
      char bytes[256];
      const ssize_t n = ::read(reader_, bytes, sizeof bytes);
      if (n <= 0) break;
      shown_.append(bytes, static_cast<std::size_t>(n));
    }
    return shown_;
  }

  // What the terminal received, read until it ends with `end` or `wait` has passed.
  std::string Received(const std::string& end, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!EndsWith(shown_, end)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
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
  std::optional<std::string> outerTerm_;
  std::FILE* screen_ = nullptr;
  std::string shown_;
};
