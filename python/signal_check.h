#pragma once
// Ctrl-C during long work done without the interpreter lock (passes, drawing, encoding):
// in the main thread, Poll() takes the lock back now and then to run Python's signal
// handlers, and throws Interrupted when one raised (KeyboardInterrupt, ...). Other
// threads never receive signals, so there it does nothing.

#include <chrono>

#include "bindings.h"

struct Interrupted {};  // the Python error is set; raise it once the lock is held again

class SignalCheck {
 public:
  SignalCheck();  // with the interpreter lock held
  // Without the lock; throws Interrupted.
  void Poll();

 private:
  bool active_;
  std::chrono::steady_clock::time_point lastCheck_;
};
