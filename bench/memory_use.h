#pragma once
// The memory the process holds, for the steady-memory benchmarks.

struct MemoryUse {
  double residentKb = 0;
  double heapBytes = 0;  // in use from malloc, mapped blocks included
};

MemoryUse MeasureMemory();
