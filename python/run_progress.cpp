/*
 * Throttles progress reports from work done without the lock: Passed records every count but calls
 * the reporter at most once per ReportInterval, taking the lock only then, and Finish gives the
 * last count and closes the reporter.
 */
#include "run_progress.h"

namespace {

constexpr std::chrono::milliseconds ReportInterval{100};

}  // namespace

RunProgress::RunProgress(py::object progress, std::int64_t total, const char* unit)
    : report_(py::module_::import("kestower2._progress")
                  .attr("progress_reporter")(progress, total, unit)),
      total_(total),
      lastReport_(std::chrono::steady_clock::now()) {}

void RunProgress::Passed(std::int64_t done) {
  done_ = done;
  if (report_.is_none()) return;
  const auto now = std::chrono::steady_clock::now();
  // At 100 ms, a run of thousands of passes per second reports about ten times a second.
  if (now - lastReport_ < ReportInterval) return;
  lastReport_ = now;
  py::gil_scoped_acquire locked;
  Report(done);
}

void RunProgress::Finish() {
  if (report_.is_none()) return;
  Report(done_);
  if (py::hasattr(report_, "close")) report_.attr("close")();
  report_ = py::none();
}

void RunProgress::Report(std::int64_t done) {
  report_(done, total_);
}
