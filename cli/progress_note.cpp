#include "cli/progress_note.h"

#include <unistd.h>

ProgressNote::ProgressNote(std::string what, bool quiet, std::FILE* out, Delay delay,
                           ClockReading now)
    : what_(std::move(what)), out_(out), delay_(delay), now_(std::move(now)) {
  // The seconds tick while the command itself is busy in one long call, so a second thread
  // keeps the line; it only writes, and only until Finish.
  if (!quiet && ::isatty(::fileno(out_))) ticker_ = std::thread([this] { Show(); });
}

ProgressNote::~ProgressNote() {
  Finish();
}

void ProgressNote::Show() {
  const auto start = now_();
  std::unique_lock<std::mutex> lock(mutex_);
  if (wake_.wait_for(lock, delay_, [this] { return finished_; })) return;
  for (;;) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now_() - start);
    std::fprintf(out_, "\r%s... %lld s", what_.c_str(), static_cast<long long>(seconds.count()));
    std::fflush(out_);
    if (wake_.wait_for(lock, std::chrono::seconds(1), [this] { return finished_; })) break;
  }
  std::fprintf(out_, "\r\033[K");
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
