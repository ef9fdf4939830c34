// exactmath_check [COUNT [SEED]]: COUNT random arguments (default 10^9) for each of Exp
// and Ln compared with MPFR, split over the processor's threads. Prints the first
// disagreements and their number; exits 1 if there is any.

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "exactmath/exact_math.h"
#include "tests/exactmath/random_arguments.h"

namespace {

// One function to check, its reference, and the draw that makes its random arguments from a
// generator.
struct Task {
  const char* name;
  ExactFunction function;
  ReferenceFunction reference;
  long double (*draw)(std::mt19937_64&);
};

std::uint64_t Check(const Task& task, std::uint64_t count, std::uint64_t seed) {
  // hardware_concurrency may report 0, so at least one thread always runs.
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::mutex lock;
  std::uint64_t mismatches = 0;
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      // The remainder goes one each to the first threads: a count of 10 over 4 threads gives
      // shares of 3, 3, 2 and 2.
      const std::uint64_t share = count / threads + (t < count % threads ? 1 : 0);
      // With fewer than 1000 threads, the seeds seed*1000 + t differ between the threads of a run.
      const Comparison c =
          CompareRandom(task.function, task.reference, task.draw, seed * 1000 + t, share);
      // The lock guards the shared total and keeps each thread's printed lines together.
      const std::lock_guard<std::mutex> hold(lock);
      mismatches += c.mismatches;
      for (const std::string& line : c.first) std::printf("%s: %s\n", task.name, line.c_str());
    });
  for (std::thread& worker : workers) worker.join();
  std::printf("%s: %llu arguments, %llu disagreements with MPFR\n", task.name,
              static_cast<unsigned long long>(count), static_cast<unsigned long long>(mismatches));
  std::fflush(stdout);
  return mismatches;
}

}  // namespace

int main(int argc, char** argv) {
  // strtoull reads an argument without digits as 0, which gives every thread a share of 0.
  const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000000ull;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const Task tasks[] = {{"Exp", Exp, ReferenceExp, RandomExpArgument},
                        {"Ln", Ln, ReferenceLn, RandomLnArgument}};
  std::uint64_t mismatches = 0;
  for (const Task& task : tasks) mismatches += Check(task, count, seed);
  return mismatches == 0 ? 0 : 1;
}
