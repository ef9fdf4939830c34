// kes_bench: every benchmark of KesTower2, then a summary with the ratios.

#include <benchmark/benchmark.h>

#ifdef KES_BENCH_WINDOW
#include <QApplication>
#endif
#include <cstdio>

#include "bench/ratio_reporter.h"

#ifdef KES_BENCH_WINDOW
namespace {

// The off-screen platform says at every window it shows that it cannot pass on size hints;
// nothing else of the platform's talk is left out of the report.
void QuietOffscreenNotes(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (message == QLatin1String("This plugin does not support propagateSizeHints()")) return;
  std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef KES_BENCH_WINDOW
  // The window benchmark runs a real main window, without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietOffscreenNotes);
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
