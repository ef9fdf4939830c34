#include "engine/pair_workers.h"

#include <immintrin.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>

namespace {

constexpr int FaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Passes follow each other closely while a scene runs, and waking a sleeping thread takes
// longer than a small pass: a helper polls for the next pass for a while before it sleeps,
// and the caller polls for the helpers before it sleeps.
constexpr auto PollTime = std::chrono::microseconds(300);

template <typename T>
void AwaitChange(const std::atomic<T>& value, T old) {
  const auto deadline = std::chrono::steady_clock::now() + PollTime;
  do {
    for (int round = 0; round < 64; ++round) {
      if (value.load(std::memory_order_acquire) != old) return;
      _mm_pause();
    }
  } while (std::chrono::steady_clock::now() < deadline);
  while (value.load(std::memory_order_acquire) == old) value.wait(old, std::memory_order_acquire);
}

std::mutex sharedLock;
std::atomic<PairWorkers::Use> currentUse{PairWorkers::Use::WhenFaster};

}  // namespace

PairWorkers::PairWorkers(int helpers) {
  for (int n = 0; n < helpers; ++n) threads_.emplace_back([this] { Serve(); });
}

PairWorkers::~PairWorkers() {
  quit_.store(true, std::memory_order_release);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

PairWorkers* PairWorkers::Acquire() {
  static const std::unique_ptr<PairWorkers> shared = [] {
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    const int helpers = std::clamp(hardware - 1, 0, 7);
    return helpers > 0 ? std::make_unique<PairWorkers>(helpers) : nullptr;
  }();
  if (!shared || !sharedLock.try_lock()) return nullptr;
  return shared.get();
}

void PairWorkers::Release() {
  sharedLock.unlock();
}

void PairWorkers::SetUse(Use use) {
  currentUse.store(use);
}

PairWorkers::Use PairWorkers::CurrentUse() {
  return currentUse.load();
}

int PairWorkers::FormAccelerations(const Scene& scene, const PassConstants& constants,
                                   const PresentTaons& present, PairAddends& addends,
                                   PassAccelerations& accel, bool callerWorks) {
  job_.scene = &scene;
  job_.constants = &constants;
  job_.present = &present;
  job_.addends = &addends;
  job_.accel = &accel;
  std::fegetenv(&job_.environment);
  StartPass(present, job_.work, accel);
  helperFlags_.store(0, std::memory_order_relaxed);
  const int helpers = static_cast<int>(threads_.size());
  pending_.store(helpers, std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();

  if (callerWorks)
    ::FormAccelerations(scene, constants, present, job_.work, addends, accel, RowEnd::Front);

  for (int left = pending_.load(std::memory_order_acquire); left != 0;
       left = pending_.load(std::memory_order_acquire)) {
    AwaitChange(pending_, left);
  }
  return helperFlags_.load(std::memory_order_relaxed);
}

void PairWorkers::Serve() {
  unsigned seen = 0;  // the first pass may have been handed out before this thread ran
  for (;;) {
    AwaitChange(generation_, seen);
    seen = generation_.load(std::memory_order_acquire);
    if (quit_.load(std::memory_order_acquire)) return;

    std::fesetenv(&job_.environment);
    std::feclearexcept(FaultFlags);
    ::FormAccelerations(*job_.scene, *job_.constants, *job_.present, job_.work, *job_.addends,
                        *job_.accel, RowEnd::Back);
    helperFlags_.fetch_or(std::fetestexcept(FaultFlags), std::memory_order_relaxed);

    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_all();
  }
}
