#include "bench/busy_core.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

BusyCore::BusyCore() {
  child_ = ::fork();
  if (child_ != 0) return;  // the benchmark, or no child when fork failed
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  for (;;) asm volatile("");  // only system calls and a spin: the child of a threaded process
}

BusyCore::~BusyCore() {
  if (child_ <= 0) return;
  ::kill(child_, SIGKILL);
  ::waitpid(child_, nullptr, 0);
}
