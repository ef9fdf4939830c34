#pragma once
// A progress bar on stderr for long commands: shown only on a terminal, only once the
// work has taken more than a second, redrawn at most four times a second (and at once when
// the window changes its size) with the passes per second and the time left, never wider
// than the terminal, and erased when it ends in any way (done, failed, interrupted: the
// destructor erases it too).

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "cli/progress_choice.h"

class ProgressBar {
 public:
  using Clock = std::chrono::steady_clock;
  // Tests drive the clock themselves.
  using ClockReading = std::function<Clock::time_point()>;

  ProgressBar(std::string what, std::int64_t total, ProgressShown shown, std::FILE* out = stderr,
              ClockReading now = Clock::now);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Update(std::int64_t done);
  // Erases the line; a later Update draws it again.
  void Finish();

 private:
  std::string what_;
  std::int64_t total_;
  std::FILE* out_;
  ClockReading now_;
  bool enabled_;
  bool shown_ = false;
  bool escapes_;                 // erase with an escape sequence (not TERM=dumb)
  std::size_t shownLength_ = 0;  // of the line on the terminal
  Clock::time_point start_;
  Clock::time_point lastDraw_;
};

// The bar's text: "kes2 run [####      ]  40% 4000/10000  2000 passes/s  0:03 left", in at
// most `columns` characters when that is not 0: the bar gets shorter first, then the rate
// and then the counts are left out, and at last the line is cut.
std::string ProgressLine(const std::string& what, std::int64_t done, std::int64_t total,
                         std::chrono::duration<double> elapsed, std::size_t columns = 0);
