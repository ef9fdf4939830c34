/*
 * Reads the POSIX process and thread CPU clocks, turning each timespec into seconds as a double.
 */
#include "bench/cpu_time.h"

#include <ctime>

namespace {

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

double ProcessCpuSeconds() {
  return Seconds(CLOCK_PROCESS_CPUTIME_ID);
}

double ThisThreadCpuSeconds() {
  return Seconds(CLOCK_THREAD_CPUTIME_ID);
}
