/*
 * Draws one progress line. ProgressLine builds its text to fit a width, and ProgressBar decides
 * when to draw it. The bar is enabled only with a positive total and either Always, or Auto with
 * out on a terminal. Update waits a second, then throttles by the injected clock, erasing the
 * previous line before writing. Finish erases the line and clears shown_, so a later Update
 * redraws it, and the destructor calls Finish.
 */
#include "cli/progress_bar.h"

#include <unistd.h>

#include <algorithm>

#include "cli/terminal_line.h"

namespace {
constexpr auto DelayBeforeShowing = std::chrono::seconds(1);
constexpr auto RedrawInterval = std::chrono::milliseconds(250);
constexpr int BarWidth = 30;
constexpr int ShortestBar = 10;

std::string Duration(double seconds) {
  // Rounds to whole seconds, half up: 59.6 s gives 60 and "1:00", and 3725 s gives "1:02:05".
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
                         std::chrono::duration<double> elapsed, std::size_t columns) {
  char percent[16], counts[48];
  // This divides by total, which must be positive; ProgressBar is only enabled for a positive
  // total.
  std::snprintf(percent, sizeof percent, " %3d%%", static_cast<int>(100 * done / total));
  std::snprintf(counts, sizeof counts, " %lld/%lld", static_cast<long long>(done),
                static_cast<long long>(total));
  std::string rate, left;
  const double seconds = elapsed.count();
  // The rate and the time left are computed only once some work is done and time has passed, which
  // keeps both divisions away from zero.
  if (done > 0 && seconds > 0) {
    const double perSecond = static_cast<double>(done) / seconds;
    rate = "  " + std::to_string(static_cast<long long>(perSecond + 0.5)) + " passes/s";
    left = "  " + Duration(static_cast<double>(total - done) / perSecond) + " left";
  }
  const auto line = [&](int barWidth, const std::string& tail) {
    const int filled = static_cast<int>(barWidth * done / total);
    return what + " [" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(barWidth - filled), ' ') + "]" + tail;
  };
  // What matters most stays longest: the percentage and the time left.
  const std::string tails[] = {percent + std::string(counts) + rate + left,
                               percent + std::string(counts) + left, percent + left, percent};
  // Tails are tried from the fullest down. A tail that fits is taken whole; otherwise the bar
  // shrinks by the overflow if it stays at least ShortestBar wide. For example, a 68-character
  // line in 60 columns becomes a bar of 22.
  for (const std::string& tail : tails) {
    const std::string full = line(BarWidth, tail);
    if (columns == 0 || full.size() <= columns) return full;
    const std::size_t over = full.size() - columns;
    if (BarWidth - static_cast<int>(over) >= ShortestBar)
      return line(BarWidth - static_cast<int>(over), tail);
  }
  // When even the percentage with the shortest bar does not fit, that line is cut to the width.
  return line(ShortestBar, percent).substr(0, columns);
}

ProgressBar::ProgressBar(std::string what, std::int64_t total, ProgressShown shown, std::FILE* out,
                         ClockReading now)
    : what_(std::move(what)),
      total_(total),
      out_(out),
      now_(std::move(now)),
      enabled_(total > 0 && (shown == ProgressShown::Always ||
                             (shown == ProgressShown::Auto && ::isatty(::fileno(out))))),
      escapes_(::isatty(::fileno(out)) && TerminalTakesEscapes()),
      start_(now_()),
      lastDraw_(start_) {
  if (enabled_) WatchTerminalSize();
}

ProgressBar::~ProgressBar() {
  Finish();
}

void ProgressBar::Update(std::int64_t done) {
  if (!enabled_) return;
  const auto now = now_();
  if (now - start_ < DelayBeforeShowing) return;
  // A terminal resize skips the 250 ms wait, but only once a line is on screen.
  if (now - lastDraw_ < RedrawInterval && !(shown_ && TerminalResized())) return;
  lastDraw_ = now;
  // The last column is left free: a line that fills it wraps on some terminals.
  const auto columns = static_cast<std::size_t>(std::max(TerminalColumns(out_) - 1, 1));
  const std::string line = ProgressLine(what_, done, total_, now - start_, columns);
  // The erase covers the length of the line already shown, or nothing before the first draw.
  std::fprintf(out_, "%s%s", EraseLine(shown_ ? shownLength_ : 0, escapes_).c_str(), line.c_str());
  std::fflush(out_);
  shown_ = true;
  shownLength_ = line.size();
}

void ProgressBar::Finish() {
  if (!shown_) return;
  shown_ = false;
  std::fputs(EraseLine(shownLength_, escapes_).c_str(), out_);
  std::fflush(out_);
}
