#pragma once
// The console report of Google Benchmark, followed by a summary: passes per second of the
// literal and the fast evaluation side by side with their ratio, the fast pass on a busy
// machine, the cost floor, the same ratios and the busy row taken by turns, the time of
// kes2 run, the memory growth of the long runs, the window's run loop against StepScene
// alone, and our exp and ln against the C library's.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void PrintSummary() const;

 private:
  void PrintBusyAndFloor() const;
  void PrintTurns() const;
  void PrintExactMath() const;

  std::map<std::string, Run> runs_;  // by benchmark name
};
