#pragma once
// Helper threads that take part in the pair phase and the sums of a pass, so that they are
// formed on every core. The calling thread works too; a pass ends only when every helper has
// checked in, so nothing of one pass runs into the next.
//
// The results cannot depend on the threads: every pair and every sum is formed by one
// thread from the same inputs into its own cells, and each helper runs with the caller's
// floating-point environment (rounding, precision), copied at the start of every pass. Each
// thread's fault flags are its own; they are gathered for the caller.

#include <atomic>
#include <cfenv>
#include <thread>
#include <vector>

#include "engine/pair_addends.h"

class PairWorkers {
 public:
  explicit PairWorkers(int helpers);
  ~PairWorkers();
  PairWorkers(const PairWorkers&) = delete;
  PairWorkers& operator=(const PairWorkers&) = delete;

  // The helpers of the process: one fewer than the hardware threads. Null when there are
  // none, or when another thread holds them (the caller then works alone).
  static PairWorkers* Acquire();
  static void Release();

  // Whether passes use the helpers: when they measurably pay (the default), always, or
  // never. Always and Never are for tests and benchmarks.
  enum class Use { WhenFaster, Always, Never };
  static void SetUse(Use use);
  static Use CurrentUse();

  // Forms every pair addend and every acceleration of the pass with all helpers and,
  // unless callerWorks is false, the calling thread. Returns the fault flags (FE_INVALID,
  // FE_DIVBYZERO, FE_OVERFLOW) the helpers raised; the caller's own flags stay in its
  // status word.
  int FormAccelerations(const Scene& scene, const PassConstants& constants,
                        const PresentTaons& present, PairAddends& addends, PassAccelerations& accel,
                        bool callerWorks = true);

 private:
  struct Job {
    const Scene* scene = nullptr;
    const PassConstants* constants = nullptr;
    const PresentTaons* present = nullptr;
    PairAddends* addends = nullptr;
    PassAccelerations* accel = nullptr;
    std::fenv_t environment{};
    PassWork work;
  };

  void Serve();

  // Each on its own cache line: the threads write them at different times.
  alignas(64) Job job_;
  alignas(64) std::atomic<unsigned> generation_{0};  // one more for every pass handed out
  alignas(64) std::atomic<int> pending_{0};  // helpers that have not checked in for this pass
  alignas(64) std::atomic<int> helperFlags_{0};
  std::atomic<bool> quit_{false};
  std::vector<std::thread> threads_;
};
