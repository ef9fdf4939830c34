#include "signal_check.h"

namespace {

// How often the main thread takes the interpreter lock back to look for Ctrl-C. Taking it
// after every pass would cost little alone, but another Python thread holding the lock
// can keep it for its whole switch interval (5 ms).
constexpr std::chrono::milliseconds SignalCheckInterval{20};

bool InMainThread() {
  static const unsigned long mainThread =
      py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
  return PyThread_get_thread_ident() == mainThread;
}

}  // namespace

SignalCheck::SignalCheck()
    : active_(InMainThread()), lastCheck_(std::chrono::steady_clock::now()) {}

void SignalCheck::Poll() {
  if (!active_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastCheck_ < SignalCheckInterval) return;
  lastCheck_ = now;
  py::gil_scoped_acquire locked;
  if (PyErr_CheckSignals() != 0) throw Interrupted{};
}
