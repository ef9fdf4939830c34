/*
 * Reads the resident set from /proc/self/statm (resident pages times the page size, in KB) and the
 * heap in use from glibc's mallinfo2, as arena bytes plus mapped-block bytes.
 */
#include "bench/memory_use.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

MemoryUse MeasureMemory() {
  MemoryUse use;
  std::ifstream statm("/proc/self/statm");
  long sizePages = 0, residentPages = 0;
  statm >> sizePages >> residentPages;
  use.residentKb =
      static_cast<double>(residentPages) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024;
  const struct mallinfo2 info = ::mallinfo2();
  use.heapBytes = static_cast<double>(info.uordblks + info.hblkhd);
  return use;
}
