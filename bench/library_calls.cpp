#include "bench/library_calls.h"

#include <atomic>
#include <cmath>

extern "C" {
long double __real_expl(long double x);
long double __real_logl(long double x);
long double __real_sqrtl(long double x);
}

namespace {

std::atomic<bool> recording{false};
std::vector<LibraryCall> recorded;

void Record(LibraryFunction function, long double argument) {
  if (recording.load(std::memory_order_relaxed)) recorded.push_back({function, argument});
}

}  // namespace

extern "C" {
long double __wrap_expl(long double x) {
  Record(LibraryFunction::Exp, x);
  return __real_expl(x);
}
long double __wrap_logl(long double x) {
  Record(LibraryFunction::Log, x);
  return __real_logl(x);
}
long double __wrap_sqrtl(long double x) {
  Record(LibraryFunction::Sqrt, x);
  return __real_sqrtl(x);
}
}

LibraryCallRecording::LibraryCallRecording() {
  recorded.clear();
  recorded.reserve(1 << 16);
  recording.store(true);
}

LibraryCallRecording::~LibraryCallRecording() {
  recording.store(false);
}

std::vector<LibraryCall> LibraryCallRecording::Take() {
  recording.store(false);
  return std::move(recorded);
}

// Through the wrapped functions, as the pass calls them: the floor then carries the same
// small cost of the wrapping as the passes it is compared with.
long double ReplayLibraryCalls(const LibraryCall* calls, std::size_t count) {
  long double kept = 0;
  for (std::size_t n = 0; n < count; ++n) {
    const long double x = calls[n].argument;
    switch (calls[n].function) {
      case LibraryFunction::Exp:
        kept += ::expl(x);
        break;
      case LibraryFunction::Log:
        kept += ::logl(x);
        break;
      case LibraryFunction::Sqrt:
        kept += ::sqrtl(x);
        break;
    }
  }
  return kept;
}
