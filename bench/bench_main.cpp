// kes_bench: every benchmark of KesTower2, then a summary with the ratios.

#include <benchmark/benchmark.h>

#ifdef KES_BENCH_WINDOW
#include <QApplication>
#endif

#include "bench/ratio_reporter.h"

int main(int argc, char** argv) {
#ifdef KES_BENCH_WINDOW
  // The window benchmark runs a real main window, without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
