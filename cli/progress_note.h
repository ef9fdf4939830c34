#pragma once
// A status line on stderr for a step of a command that cannot count its progress (drawing
// or encoding a very large picture): what is being done and the seconds it has taken so
// far. Like the progress bar it shows only on a terminal, only once the step has taken
// more than a second, and is erased when the step ends.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "cli/progress_choice.h"

class ProgressNote {
 public:
  using Delay = std::chrono::milliseconds;
  using Clock = std::chrono::steady_clock;
  // Tests give the seconds shown themselves.
  using ClockReading = std::function<Clock::time_point()>;
  static constexpr Delay DelayBeforeShowing{1000};

  ProgressNote(std::string what, ProgressShown shown, std::FILE* out = stderr,
               Delay delay = DelayBeforeShowing, ClockReading now = Clock::now);
  ~ProgressNote();
  ProgressNote(const ProgressNote&) = delete;
  ProgressNote& operator=(const ProgressNote&) = delete;

  // Ends the step: the line, if shown, is erased before this returns.
  void Finish();

  // Whether the line may be shown (on a terminal, or always) and the step has not ended.
  // Nothing is ever written when this is false.
  bool Ticking() const { return ticker_.joinable(); }

 private:
  void Show();

  std::string what_;
  std::FILE* out_;
  Delay delay_;
  ClockReading now_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool finished_ = false;
  std::thread ticker_;  // only while the line may be shown
};
