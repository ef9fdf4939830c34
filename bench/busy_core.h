#pragma once
// Another process keeping one core busy while a benchmark runs: a child that spins until
// it is killed (and dies with the benchmark, should that end first).

#include <sys/types.h>

class BusyCore {
 public:
  BusyCore();
  ~BusyCore();
  BusyCore(const BusyCore&) = delete;
  BusyCore& operator=(const BusyCore&) = delete;

 private:
  pid_t child_ = -1;
};
