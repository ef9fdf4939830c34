/*
 * Prints the console table as usual and then summary tables that combine the counters and times of
 * several benchmarks, looked up by name. ReportRuns keeps one run per benchmark name as the runs
 * arrive. PrintSummary reads only those kept runs, so it must come after the runs have been
 * reported. It prints its pass table and then the busy and floor, turns and exact-math tables
 * before its own remaining sections. A missing counter reads as zero, and each ratio computed here
 * gives 0 when its denominator is zero or missing; some tables instead skip a benchmark that is
 * absent.
 */
#include "bench/ratio_reporter.h"

#include <cstdio>

namespace {

// Absent counters give 0, which the ratio guards in the callers then print as 0 rather than
// dividing by zero.
double Counter(const benchmark::BenchmarkReporter::Run& run, const char* name) {
  const auto found = run.counters.find(name);
  return found == run.counters.end() ? 0 : found->second.value;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  // The console table comes first and unchanged; the loop below only keeps runs for the summary.
  ConsoleReporter::ReportRuns(runs);
  // Of repeated benchmarks only the median counts.
  for (const Run& run : runs) {
    // Runs stopped with SkipWithError are left out, so their rows in the summary read as zero or
    // are skipped.
    if (run.error_occurred) continue;
    // The key below leaves out the aggregate name, so without this test the mean, standard
    // deviation and other aggregates would overwrite the median.
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
    // Keyed by the function name, such as Pass60/E/fast, and a later run of the same name replaces
    // an earlier one; the Print methods look rows up by these names.
    runs_[run.run_name.function_name] = run;
  }
}

// The busy machine's row and the cost floor, per formula.
void RatioReporter::PrintBusyAndFloor() const {
  // The pass benchmarks set items to passes through SetItemsProcessed, so this is passes per
  // second.
  auto passesPerSecond = [this](const std::string& name) {
    const auto found = runs_.find(name);
    return found == runs_.end() ? 0.0 : Counter(found->second, "items_per_second");
  };
  auto microsecondsPerPass = [&](const std::string& name) {
    const double perSecond = passesPerSecond(name);
    // Turns a rate into a time: 2500 passes per second gives 1e6 / 2500 = 400 us per pass, and a
    // missing or zero rate gives 0 instead of infinity.
    return perSecond > 0 ? 1e6 / perSecond : 0.0;
  };
  // A threaded run's time is per iteration of all its threads together; each thread's
  // iteration is its share of one pass.
  auto floorMicroseconds = [this](const std::string& name) {
    const auto found = runs_.find(name);
    if (found == runs_.end()) return 0.0;
    // For example, a floor run on two threads that reports 150 us per iteration counts as 300 us
    // for the calls of one whole pass.
    return found->second.GetAdjustedRealTime() * found->second.threads;  // in us
  };
  // With a zero or missing denominator the ratio prints as 0.00x.
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  auto cpuMicroseconds = [this](const std::string& name) {
    const auto found = runs_.find(name);
    // CPU time per iteration, not multiplied by the thread count as the floor's real time is.
    return found == runs_.end() ? 0.0 : found->second.GetAdjustedCPUTime();  // in us
  };
  std::printf(
      "\nWhile another process keeps one core busy: microseconds per pass of the fast pass as\n"
      "the program runs it and with the helpers off, and their ratio (at most 1 wanted):\n");
  std::printf("  %-7s %12s %12s %8s\n", "formula", "fast", "helpers off", "ratio");
  for (const char* formula : {"E", "PE", "PES"}) {
    const std::string base = std::string("Pass60/") + formula + "/";
    // With 450 us for the fast pass and 500 us with the helpers off, the row prints 0.90x.
    const double fast = microsecondsPerPass(base + "fast_busy");
    const double alone = microsecondsPerPass(base + "fast_one_thread_busy");
    std::printf("  %-7s %12.1f %12.1f %7.2fx\n", formula, fast, alone, ratio(fast, alone));
  }
  std::printf(
      "\nThe cost floor: the calls of Exp, Ln and Sqrt of one fast pass and the fewest\n"
      "the law allows; the time those calls take alone on one core and on two (us); and the\n"
      "time of a pass over its floor: the fast pass as the program runs it over the two-core\n"
      "floor, the fast pass on one thread over the one-core floor (wall clock, and CPU\n"
      "time, which the other work of a shared machine disturbs less):\n");
  std::printf("  %-7s %8s %8s %10s %10s %10s %10s %10s\n", "formula", "calls", "fewest", "floor 1",
              "floor 2", "fast/fl2", "one/fl1", "cpu 1/1");
  for (const char* formula : {"E", "PE", "PES"}) {
    // The call counts come from a separate LibraryCalls60 benchmark per formula and are counts,
    // not times.
    const auto calls = runs_.find(std::string("LibraryCalls60/") + formula);
    const double fastCalls = calls == runs_.end() ? 0 : Counter(calls->second, "fast_calls");
    const double fewest = calls == runs_.end() ? 0 : Counter(calls->second, "floor_calls");
    const std::string floor = std::string("LibraryFloor60/") + formula + "/";
    const double oneCore = floorMicroseconds(floor + "one_core");
    const double twoCores = floorMicroseconds(floor + "two_cores");
    const std::string pass = std::string("Pass60/") + formula + "/";
    // fast/fl2 puts the usual pass over the two-core floor, one/fl1 the single-thread pass over
    // the one-core floor, and cpu 1/1 uses CPU time on both sides of the second.
    std::printf(
        "  %-7s %8.0f %8.0f %10.1f %10.1f %9.2fx %9.2fx %9.2fx\n", formula, fastCalls, fewest,
        oneCore, twoCores, ratio(microsecondsPerPass(pass + "fast"), twoCores),
        ratio(microsecondsPerPass(pass + "fast_one_thread"), oneCore),
        ratio(cpuMicroseconds(pass + "fast_one_thread"), cpuMicroseconds(floor + "one_core")));
  }
}

// The ratios taken by turns, which a machine whose speed drifts disturbs least.
void RatioReporter::PrintTurns() const {
  std::printf(
      "\nThe same ratios taken by turns (short turns of each side in alternating order; the\n"
      "median of the turns' ratios): the literal pass over the fast pass as the program\n"
      "runs it; the fast pass on one thread over the one-core floor; the fast pass as the\n"
      "program runs it over the two-core floor; and the times (us) they come from:\n");
  std::printf("  %-7s %9s %9s %9s %10s %10s %10s %10s %10s\n", "formula", "speed-up", "one/fl1",
              "fast/fl2", "literal", "fast", "one thread", "floor 1", "floor 2");
  for (const char* formula : {"E", "PE", "PES"}) {
    const auto found = runs_.find(std::string("Turns60/") + formula);
    // A formula without its Turns60 run prints no row here, whereas the table above prints zeros.
    if (found == runs_.end()) continue;
    const Run& run = found->second;
    // The ratios are counters the turns benchmark already formed as medians of each turn's ratio,
    // so they need not equal the ratio of the medians printed beside them.
    std::printf("  %-7s %8.2fx %8.2fx %8.2fx %10.1f %10.1f %10.1f %10.1f %10.1f\n", formula,
                Counter(run, "speedup"), Counter(run, "one_over_floor1"),
                Counter(run, "fast_over_floor2"), Counter(run, "literal_us"),
                Counter(run, "fast_us"), Counter(run, "one_thread_us"), Counter(run, "floor1_us"),
                Counter(run, "floor2_us"));
  }
  std::printf(
      "  While another process keeps one core busy (turns of 2 s), microseconds per pass\n"
      "  of the fast pass as the program runs it and with the helpers off (at most 1 wanted):\n");
  std::printf("  %-7s %12s %12s %8s\n", "formula", "fast", "helpers off", "ratio");
  for (const char* formula : {"E", "PE", "PES"}) {
    const auto found = runs_.find(std::string("Turns60/") + formula);
    if (found == runs_.end()) continue;
    const Run& run = found->second;
    // This busy pair comes from the Turns60 counters, apart from the Pass60 busy rows that
    // PrintBusyAndFloor prints.
    std::printf("  %-7s %12.1f %12.1f %7.2fx\n", formula, Counter(run, "busy_fast_us"),
                Counter(run, "busy_alone_us"), Counter(run, "busy_ratio"));
  }
}

// Our exp and ln against the C library's, by turns.
void RatioReporter::PrintExactMath() const {
  bool header = false;
  for (const char* name : {"ExactMath/Exp/law_range", "ExactMath/Exp/whole_range",
                           "ExactMath/Ln/law_range", "ExactMath/Ln/whole_range"}) {
    const auto found = runs_.find(name);
    if (found == runs_.end()) continue;
    // The header is printed once, before the first row found, so the whole table is left out when
    // none of these benchmarks ran.
    if (!header)
      std::printf(
          "\nExp and Ln (correctly rounded, our own) against the C library's expl and logl,\n"
          "by turns: nanoseconds per call and the library's time over ours:\n"
          "  %-26s %10s %10s %8s\n",
          "function/arguments", "library", "ours", "ratio");
    header = true;
    const Run& run = found->second;
    // name + 10 skips the 10 characters of "ExactMath/", so "ExactMath/Exp/law_range" prints as
    // "Exp/law_range"; each name in the list carries that prefix.
    std::printf("  %-26s %10.1f %10.1f %7.2fx\n", name + 10, Counter(run, "library_ns"),
                Counter(run, "ours_ns"), Counter(run, "library_over_ours"));
  }
}

void RatioReporter::PrintSummary() const {
  auto cpuRatio = [this](const std::string& slow, const std::string& fast) {
    const auto a = runs_.find(slow), b = runs_.find(fast);
    // CPU time of the slow run over the fast one; if either run is missing, or the fast run has no
    // CPU time, the result is 0.
    if (a == runs_.end() || b == runs_.end() || b->second.GetAdjustedCPUTime() <= 0) return 0.0;
    return a->second.GetAdjustedCPUTime() / b->second.GetAdjustedCPUTime();
  };
  auto passesPerSecond = [this](const std::string& name) {
    const auto found = runs_.find(name);
    return found == runs_.end() ? 0.0 : Counter(found->second, "items_per_second");
  };
  std::printf(
      "\nPasses per second (median of three runs, wall clock), 60 present taons,\n"
      "default split, and the ratio to the literal evaluation:\n");
  std::printf("  %-7s %10s %10s %8s %12s %8s %12s %8s %10s\n", "formula", "literal", "fast",
              "ratio", "one thread", "ratio", "all cores", "ratio", "cpu ratio");
  for (const char* formula : {"E", "PE", "PES"}) {
    const std::string base = std::string("Pass60/") + formula + "/";
    const double literal = passesPerSecond(base + "literal");
    // Each ratio is over the literal pass's rate, so higher is faster: 50 literal and 400 fast
    // passes per second print 8.00x.
    auto ratio = [literal](double fast) { return literal > 0 ? fast / literal : 0; };
    const double fast = passesPerSecond(base + "fast");
    const double oneThread = passesPerSecond(base + "fast_one_thread");
    const double allCores = passesPerSecond(base + "fast_all_cores");
    std::printf("  %-7s %10.1f %10.1f %7.2fx %12.1f %7.2fx %12.1f %7.2fx %9.2fx\n", formula,
                literal, fast, ratio(fast), oneThread, ratio(oneThread), allCores, ratio(allCores),
                cpuRatio(base + "literal", base + "fast_one_thread"));
  }
  std::printf(
      "  (cpu ratio: the CPU time of a literal pass over that of a fast pass on one thread,\n"
      "  which the other work of a shared machine disturbs less than the wall clock)\n");
  // The other tables follow the pass table in this order, each reading the same kept runs.
  PrintBusyAndFloor();
  PrintTurns();
  PrintExactMath();

  const auto stopped = runs_.find("WindowStoppedCpu");
  if (stopped != runs_.end())
    std::printf("\nProcessor time of the window stopped after a run, over 10 s: %.1f ms\n",
                Counter(stopped->second, "cpu_ms_in_10_s"));

  bool gapHeader = false;
  // These gap sizes must match the names HelpersBetweenPasses registers, or their rows are not
  // found and are skipped.
  for (const char* gapMicroseconds : {"100", "1000", "10000"}) {
    const std::string name = std::string("HelpersBetweenPasses60/E/gap_") + gapMicroseconds + "_us";
    const auto found = runs_.find(name);
    if (found == runs_.end()) continue;
    const Run& gap = found->second;
    if (!gapHeader)
      std::printf(
          "\nThe pass helpers while the caller is busy between passes (60 taons, E, helpers\n"
          "always on, by turns with and without the gaps): their processor time per pass\n"
          "without gaps, what a gap adds to it, and that as a share of the gap:\n");
    gapHeader = true;
    // The share counter is a fraction of the gap, printed as a percentage: 0.05 prints 5.0%.
    std::printf("  %-38s %8.1f us %8.1f us %7.1f%%\n", name.c_str(),
                Counter(gap, "helpers_us_per_pass"), Counter(gap, "helpers_us_per_gap"),
                100 * Counter(gap, "helpers_share_of_gap"));
  }

  const auto run = runs_.find("Kes2Run10000");
  if (run != runs_.end())
    std::printf("\nkes2 run, 10,000 passes, 60 taons, E: %.2f s\n",
                run->second.real_accumulated_time / static_cast<double>(run->second.iterations));

  std::printf(
      "\nMemory after the first pass, and its growth from there (and from pass 1000)\n"
      "to the end of the run:\n");
  for (const auto& [name, memory] : runs_) {
    // rfind from position 0 only matches at the front, so both tests are prefix checks; names
    // starting WindowSteadyMemory/ do not start with SteadyMemory/, hence the two tests.
    const bool window = name.rfind("WindowSteadyMemory/", 0) == 0;
    if (!window && name.rfind("SteadyMemory/", 0) != 0) continue;
    std::printf(
        "  %-31s resident %6.0f KB, growth %+4.0f KB (%+4.0f KB); heap %7.0f B, "
        "growth %+5.0f B (%+4.0f B)\n",
        ((window ? "window, " : "") + name.substr(name.find('/') + 1)).c_str(),
        Counter(memory, "rss_kb_first"), Counter(memory, "rss_kb_growth"),
        Counter(memory, "rss_kb_growth_warm"), Counter(memory, "heap_bytes_first"),
        Counter(memory, "heap_bytes_growth"), Counter(memory, "heap_bytes_growth_warm"));
  }
  std::printf(
      "\nThe window's run loop with \"Show Listing\" (offscreen, 60 taons) against StepScene\n"
      "alone, in alternating turns from the same start (medians), and the window's memory\n"
      "growth from its first turn to its last:\n");
  std::printf("  %-7s %12s %12s %8s %8s %12s %12s\n", "formula", "window", "alone", "ratio",
              "target", "rss growth", "heap growth");
  for (const char* formula : {"E", "PE", "PES"}) {
    const auto found = runs_.find(std::string("WindowRunLoop60/") + formula);
    if (found == runs_.end()) continue;
    const Run& window = found->second;
    // The target column is a fixed figure, 50% for E and 80% for PE and PES, printed beside the
    // measured ratio; nothing here checks the ratio against it.
    std::printf("  %-7s %12.1f %12.1f %7.0f%% %7.0f%% %+9.0f KB %+10.0f B\n", formula,
                Counter(window, "window_passes_per_s"), Counter(window, "alone_passes_per_s"),
                100 * Counter(window, "ratio"), std::string(formula) == "E" ? 50.0 : 80.0,
                Counter(window, "rss_kb_growth"), Counter(window, "heap_bytes_growth"));
  }
}
