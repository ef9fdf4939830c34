#include "cli/progress_bar.h"

#include <unistd.h>

namespace {
constexpr auto DelayBeforeShowing = std::chrono::seconds(1);
constexpr auto RedrawInterval = std::chrono::milliseconds(250);
constexpr int BarWidth = 30;

std::string Duration(double seconds) {
  const long long whole = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

}  // namespace

std::string ProgressLine(const std::string& what, std::int64_t done, std::int64_t total,
                         std::chrono::duration<double> elapsed) {
  const int filled = static_cast<int>(BarWidth * done / total);
  char head[64];
  std::snprintf(head, sizeof head, "] %3d%% %lld/%lld", static_cast<int>(100 * done / total),
                static_cast<long long>(done), static_cast<long long>(total));
  std::string line = what + " [" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(BarWidth - filled), ' ') + head;
  const double seconds = elapsed.count();
  if (done > 0 && seconds > 0) {
    const double rate = static_cast<double>(done) / seconds;
    line += "  " + std::to_string(static_cast<long long>(rate + 0.5)) + " passes/s  " +
            Duration(static_cast<double>(total - done) / rate) + " left";
  }
  return line;
}

ProgressBar::ProgressBar(std::string what, std::int64_t total, bool quiet, std::FILE* out,
                         ClockReading now)
    : what_(std::move(what)),
      total_(total),
      out_(out),
      now_(std::move(now)),
      enabled_(!quiet && total > 0 && ::isatty(::fileno(out))),
      start_(now_()),
      lastDraw_(start_) {}

ProgressBar::~ProgressBar() {
  Finish();
}

void ProgressBar::Update(std::int64_t done) {
  if (!enabled_) return;
  const auto now = now_();
  if (now - start_ < DelayBeforeShowing || now - lastDraw_ < RedrawInterval) return;
  lastDraw_ = now;
  shown_ = true;
  std::fprintf(out_, "\r\033[K%s", ProgressLine(what_, done, total_, now - start_).c_str());
  std::fflush(out_);
}

void ProgressBar::Finish() {
  if (!shown_) return;
  shown_ = false;
  std::fprintf(out_, "\r\033[K");
  std::fflush(out_);
}
