#pragma once
// The console report of Google Benchmark, followed by a summary: passes per second of the
// literal and the fast evaluation side by side with their ratio, the fast pass on a busy
// machine, the cost floor, the same ratios and the busy row taken by turns, the time of
// kes2 run, the memory growth of the long runs, and the window's run loop against
// StepScene alone.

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

  std::map<std::string, Run> runs_;  // by benchmark name
};
