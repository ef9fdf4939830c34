#pragma once
// Helper threads that take part in the pairs and sums of a pass, so that they are formed on
// every core. The calling thread takes rows of pairs from the front and adds them to the
// sums at once; helpers take rows from the back and store them. Then the sums those rows
// reach are finished, the caller taking them from the front and helpers from the back.
//
// The caller never waits long for a helper, which other work of the machine can hold up
// for milliseconds: a row or sum a helper has not delivered in about the time it should
// take, the caller forms itself from the copied inputs, and the helper's result is
// dropped. So a helper keeps to memory of its own (the inputs are copied for each pass,
// and rows the caller forms in a late helper's place go elsewhere), and no pass is handed
// to the helpers before all of them have checked in from the last one.
//
// No thread burns a core waiting: a helper polls briefly for the next pass, or for the
// caller's rows, and then sleeps until woken; the caller polls only within the time it
// allows a helper.
//
// The results cannot depend on the threads: every row and sum is formed from the same
// inputs with the same operations, and each helper runs with the caller's floating-point
// environment (rounding, precision), copied at the start of every pass. Each thread's fault
// flags are its own; a helper hands its flags over with every row and sum it delivers.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/pair_addends.h"

// What a helper is about to form.
enum class HelperTask { Row, Sum };

// How a busy machine is stood for in tests; the program uses the defaults.
struct HelperSeam {
  // Called on helper number `helper` (0..) before each row and each sum it took: a test
  // holds the helper up there, as other work of the machine would.
  std::function<void(int helper, HelperTask task)> holdUp;
  // Called on the calling thread right after it handed a pass out, before it takes a row:
  // a test holds the caller up there, as if it were preempted.
  std::function<void()> callerHoldUp;
  // The caller allows a helper this many times the time it took itself for as much work
  // (and a little more) before it forms the row or sum itself. Infinity: it waits for
  // whatever a helper took, to see what the helpers deliver.
  double patience = 2;
};

class PairWorkers {
 public:
  explicit PairWorkers(int helpers, HelperSeam seam = {});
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
  // helpers delivered; the caller's own flags stay in its status word. Call only when
  // Idle() (Acquire makes sure of it).
  int FormAccelerations(const TaonState& taons, const PassConstants& constants,
                        const PresentTaons& present, PassAccelerations& accel);

 private:
  struct Pass;

  void HandOut(const TaonState& taons, const PassConstants& constants, const PresentTaons& present);
  void Serve(int helper);
  void HelpWith(Pass& pass, int helper);
  void HoldUp(int helper, HelperTask task) const;

  std::unique_ptr<Pass> pass_;                       // about 740 KB, allocated once
  alignas(64) std::atomic<unsigned> generation_{0};  // one more for every pass handed out
  alignas(64) std::atomic<int> pending_{0};          // helpers that have not checked in from it
  const HelperSeam seam_;
  std::atomic<bool> quit_{false};
  std::vector<std::thread> threads_;
};
