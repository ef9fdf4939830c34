#include "cli/interrupt.h"

#include <csignal>

#include "cli/cli_errors.h"

namespace {

volatile std::sig_atomic_t arrived = 0;

extern "C" void NoteSignal(int signal) {
  if (arrived == 0) arrived = signal;
}

}  // namespace

void CatchSignals() {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read from a terminal or a pipe returns, so the command gets to its
  // next safe point instead of waiting for input that may never come.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

int InterruptSignal() {
  return arrived;
}

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGQUIT:
      return "SIGQUIT";
    default:
      return "signal " + std::to_string(signal);
  }
}

void StopIfInterrupted(const std::string& what) {
  if (const int signal = InterruptSignal())
    throw CommandInterrupted(signal, "interrupted by " + SignalName(signal) + what);
}
