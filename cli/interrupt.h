#pragma once
// Signals that ask a command to stop (SIGINT from Ctrl-C, SIGTERM, SIGHUP when the
// terminal goes away, SIGQUIT) all end it the same way: the signal only notes itself, and
// the command stops at its next safe point, removes its temporary files, keeps every old
// output, finishes its progress line, says what happened and exits with 128 + the signal.
// SIGPIPE is ignored: a reader that goes away makes a write fail with EPIPE, an error like
// any other.

#include <string>

// From here on the four signals only set a flag, and SIGPIPE is ignored.
void CatchSignals();

// The signal that arrived, or 0.
int InterruptSignal();

// "SIGINT", "SIGTERM", ...
std::string SignalName(int signal);

// At a safe point: raises CommandInterrupted("interrupted by SIGNAL" + what) if a signal
// arrived.
void StopIfInterrupted(const std::string& what);
