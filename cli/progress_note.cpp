#include "cli/progress_note.h"

#include <unistd.h>

#include <algorithm>

#include "cli/terminal_line.h"

ProgressNote::ProgressNote(std::string what, ProgressShown shown, std::FILE* out, Delay delay,
                           ClockReading now)
    : what_(std::move(what)), out_(out), delay_(delay), now_(std::move(now)) {
  // The seconds tick while the command itself is busy in one long call, so a second thread
  // keeps the line; it only writes, and only until Finish.
  if (shown == ProgressShown::Always || (shown == ProgressShown::Auto && ::isatty(::fileno(out_))))
    ticker_ = std::thread([this] { Show(); });
}

ProgressNote::~ProgressNote() {
  Finish();
}

void ProgressNote::Show() {
  const auto start = now_();
  std::unique_lock<std::mutex> lock(mutex_);
  if (wake_.wait_for(lock, delay_, [this] { return finished_; })) return;
  const bool escapes = ::isatty(::fileno(out_)) && TerminalTakesEscapes();
  std::size_t shown = 0;
  for (;;) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now_() - start);
    const std::string tail = "... " + std::to_string(seconds.count()) + " s";
    // Cut to the terminal's width, the seconds kept: a line that wraps cannot be redrawn.
    const auto columns = static_cast<std::size_t>(std::max(TerminalColumns(out_) - 1, 1));
    std::string line = what_.substr(0, columns > tail.size() ? columns - tail.size() : 0) + tail;
    line = line.substr(0, columns);
    // A shorter line than the last leaves the end of that one unless it is erased.
    std::fprintf(out_, "%s%s", line.size() < shown ? EraseLine(shown, escapes).c_str() : "\r",
                 line.c_str());
    std::fflush(out_);
    shown = line.size();
    if (wake_.wait_for(lock, std::chrono::seconds(1), [this] { return finished_; })) break;
  }
  std::fputs(EraseLine(shown, escapes).c_str(), out_);
  std::fflush(out_);
}

void ProgressNote::Finish() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
  }
  wake_.notify_all();
  if (ticker_.joinable()) ticker_.join();
}
