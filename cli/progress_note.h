#pragma once
// A status line on stderr for a step of a command that cannot count its progress (drawing
// or encoding a very large picture): what is being done and the seconds it has taken so
// far. Like the progress bar it shows only on a terminal, only once the step has taken
// more than a second, and is erased when the step ends.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

class ProgressNote {
 public:
  using Delay = std::chrono::milliseconds;
  static constexpr Delay DelayBeforeShowing{1000};

  ProgressNote(std::string what, bool quiet, std::FILE* out = stderr,
               Delay delay = DelayBeforeShowing);
  ~ProgressNote();
  ProgressNote(const ProgressNote&) = delete;
  ProgressNote& operator=(const ProgressNote&) = delete;

  // Ends the step: the line, if shown, is erased before this returns.
  void Finish();

 private:
  void Show();

  std::string what_;
  std::FILE* out_;
  Delay delay_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool finished_ = false;
  std::thread ticker_;  // only while the line may be shown
};
