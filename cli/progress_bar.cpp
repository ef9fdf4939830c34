#include "cli/progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace {
constexpr auto DelayBeforeShowing = std::chrono::seconds(1);
constexpr auto RedrawInterval = std::chrono::milliseconds(100);
constexpr int BarWidth = 30;
}  // namespace

ProgressBar::ProgressBar(std::string what, std::int64_t total, bool quiet)
    : what_(std::move(what)),
      total_(total),
      enabled_(!quiet && total > 0 && ::isatty(STDERR_FILENO)),
      start_(Clock::now()),
      lastDraw_(start_) {}

ProgressBar::~ProgressBar() {
  Finish();
}

void ProgressBar::Update(std::int64_t done) {
  if (!enabled_) return;
  const auto now = Clock::now();
  if (now - start_ < DelayBeforeShowing || now - lastDraw_ < RedrawInterval) return;
  lastDraw_ = now;
  shown_ = true;
  const int filled = static_cast<int>(BarWidth * done / total_);
  // The rate so far, and the time left at that rate.
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double rate = static_cast<double>(done) / seconds;
  const long long left =
      rate > 0 ? static_cast<long long>(static_cast<double>(total_ - done) / rate) : 0;
  std::fprintf(stderr, "\r%s [%-*s] %3d%% %lld/%lld  %.0f/s  %lld:%02lld left\033[K", what_.c_str(),
               BarWidth, std::string(static_cast<std::size_t>(filled), '#').c_str(),
               static_cast<int>(100 * done / total_), static_cast<long long>(done),
               static_cast<long long>(total_), rate, left / 60, left % 60);
  std::fflush(stderr);
}

void ProgressBar::Finish() {
  if (!shown_) return;
  shown_ = false;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
}
