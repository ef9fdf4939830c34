#pragma once
// The progress= argument of run(), record() and movie(): False or None for none, True for
// a text bar (kestower2._progress), or a callable progress(done, total). Reported from
// work done without the interpreter lock, a few times a second at most, and once at the
// end.

#include <chrono>
#include <cstdint>

#include "bindings.h"

class RunProgress {
 public:
  // With the interpreter lock held; TypeError for an argument of another kind.
  RunProgress(py::object progress, std::int64_t total, const char* unit);
  // Without the lock: done of total are done. May raise what the callable raises.
  void Passed(std::int64_t done);
  // With the lock: the last report, and the bar closed.
  void Finish();

 private:
  void Report(std::int64_t done);

  py::object report_;  // None when there is no progress to show
  std::int64_t total_;
  std::int64_t done_ = 0;
  std::chrono::steady_clock::time_point lastReport_;
};
