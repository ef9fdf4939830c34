#pragma once
// Helper threads that take part in the pairs and sums of a pass, so that they are formed on
// every core. The calling thread takes rows of pairs from the front and adds them to the
// sums at once; helpers take rows from the back and store them. Then the sums those rows
// reach are finished, the caller taking them from the front and helpers from the back.
//
// The caller never waits long for a helper, which other work of the machine can hold up
// for milliseconds: a row or sum a helper has not delivered in about the time it should
// take, the caller forms itself, and the helper's result is dropped. So a helper keeps to
// memory of its own (the inputs are copied for each pass), and no pass is handed to the
// helpers before all of them have checked in from the last one.
//
// The results cannot depend on the threads: every row and sum is formed from the same
// inputs with the same operations, and each helper runs with the caller's floating-point
// environment (rounding, precision), copied at the start of every pass. Each thread's fault
// flags are its own; a helper hands its flags over with every row and sum it delivers.

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/pair_addends.h"

// How long a helper idles before each row and each sum it takes, to stand for other work of
// the machine holding it up (tests); none otherwise.
struct HelperHoldUps {
  std::chrono::microseconds row{0};
  std::chrono::microseconds sum{0};
};

class PairWorkers {
 public:
  explicit PairWorkers(int helpers, HelperHoldUps holdUps = {});
  ~PairWorkers();
  PairWorkers(const PairWorkers&) = delete;
  PairWorkers& operator=(const PairWorkers&) = delete;

  // The helpers of the process: one fewer than the hardware threads. Null when there are
  // none, when another thread holds them, or when they have not all checked in from the
  // last pass (the caller then works alone).
  static PairWorkers* Acquire();
  static void Release();

  // Whether passes use the helpers: when they measurably pay (the default), always, or
  // never. Always and Never are for tests and benchmarks.
  enum class Use { WhenFaster, Always, Never };
  static void SetUse(Use use);
  static Use CurrentUse();

  // Whether every helper has checked in from the last pass handed out.
  bool Idle() const;

  // Forms every acceleration of the pass into accel, with the helpers and the calling
  // thread. Returns the fault flags (FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW) of what the
  // helpers delivered; the caller's own flags stay in its status word. With callerWorks
  // false the caller forms nothing itself and waits for the helpers to deliver all (for
  // tests). Waits for helpers still checking in from the last pass, which a caller that
  // acquired them need not.
  int FormAccelerations(const Scene& scene, const PassConstants& constants,
                        const PresentTaons& present, PassAccelerations& accel,
                        bool callerWorks = true);

 private:
  struct Pass;

  void AwaitIdle() const;
  void Serve();
  void HelpWith(Pass& pass);

  std::unique_ptr<Pass> pass_;                       // about 370 KB, allocated once
  alignas(64) std::atomic<unsigned> generation_{0};  // one more for every pass handed out
  alignas(64) std::atomic<int> pending_{0};          // helpers that have not checked in from it
  const HelperHoldUps holdUps_;
  std::atomic<bool> quit_{false};
  std::vector<std::thread> threads_;
};
