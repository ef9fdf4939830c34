#include "engine/pair_workers.h"

#include <immintrin.h>

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <utility>

namespace {

constexpr int FaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

using Clock = std::chrono::steady_clock;

// Passes follow each other closely while a scene runs, and waking a sleeping thread takes
// longer than a small pass: a helper polls for the next pass for a while before it sleeps.
constexpr auto PollTime = std::chrono::microseconds(300);

// How long the caller waits for a row or sum a helper is forming, before it forms it
// itself: twice what the caller took for as much work, and some time to see it arrive.
constexpr double WaitFactor = 2;
constexpr auto WaitSlack = std::chrono::microseconds(10);

template <typename T>
void AwaitChange(const std::atomic<T>& value, T old) {
  const auto deadline = Clock::now() + PollTime;
  do {
    for (int round = 0; round < 64; ++round) {
      if (value.load(std::memory_order_acquire) != old) return;
      _mm_pause();
    }
  } while (Clock::now() < deadline);
  while (value.load(std::memory_order_acquire) == old) value.wait(old, std::memory_order_acquire);
}

// Waits while value holds old, until the deadline. Returns the value last seen.
int AwaitChangeUntil(const std::atomic<int>& value, int old, Clock::time_point deadline) {
  for (;;) {
    for (int round = 0; round < 64; ++round) {
      const int now = value.load(std::memory_order_acquire);
      if (now != old) return now;
      _mm_pause();
    }
    if (Clock::now() >= deadline) return value.load(std::memory_order_acquire);
  }
}

// Items of a range taken one at a time from both ends: the caller takes from the front,
// helpers from the back, so that every item is taken once.
class EndClaims {
 public:
  void Reset(int count) { range_.store(Pack(0, count), std::memory_order_relaxed); }
  int TakeFront() { return Take(true); }  // the index taken, or -1 when none is left
  int TakeBack() { return Take(false); }
  int Front() const { return Unpack(range_.load(std::memory_order_relaxed)).first; }
  bool AllTaken() const {
    const auto [front, back] = Unpack(range_.load(std::memory_order_relaxed));
    return front >= back;
  }

 private:
  static std::uint32_t Pack(int front, int back) {
    return static_cast<std::uint32_t>(front) | static_cast<std::uint32_t>(back) << 16;
  }
  static std::pair<int, int> Unpack(std::uint32_t range) {
    return {static_cast<int>(range & 0xffff), static_cast<int>(range >> 16)};
  }
  int Take(bool front) {
    std::uint32_t now = range_.load(std::memory_order_relaxed);
    for (;;) {
      const auto [first, end] = Unpack(now);
      if (first >= end) return -1;
      const std::uint32_t next = front ? Pack(first + 1, end) : Pack(first, end - 1);
      if (range_.compare_exchange_weak(now, next, std::memory_order_relaxed))
        return front ? first : end - 1;
    }
  }

  std::atomic<std::uint32_t> range_{0};
};

// How far a row or sum a helper took has come: in work, delivered (with the helper's fault
// flags in the low bits), or taken over by the caller.
constexpr int InWork = 0;
constexpr int Delivered = 0x100;
constexpr int TakenOver = 0x200;

// A helper delivers what it formed unless the caller took it over meanwhile.
void Deliver(std::atomic<int>& state) {
  int expected = InWork;
  state.compare_exchange_strong(expected, Delivered | std::fetestexcept(FaultFlags),
                                std::memory_order_release, std::memory_order_relaxed);
}

// Whether the caller may form it itself: true unless it was delivered meanwhile.
bool TakeOver(std::atomic<int>& state) {
  int expected = InWork;
  return state.compare_exchange_strong(expected, TakenOver, std::memory_order_acquire);
}

int AwaitDelivery(const std::atomic<int>& state) {
  return AwaitChangeUntil(state, InWork, Clock::time_point::max());
}

// The time the caller allows a helper for work it took `seconds` for itself.
Clock::time_point DeadlineFor(double seconds) {
  return Clock::now() + WaitSlack +
         std::chrono::duration_cast<Clock::duration>(
             std::chrono::duration<double>(WaitFactor * seconds));
}

void HoldUp(std::chrono::microseconds time) {
  if (time > std::chrono::microseconds::zero()) std::this_thread::sleep_for(time);
}

std::mutex sharedLock;
std::atomic<PairWorkers::Use> currentUse{PairWorkers::Use::WhenFaster};

}  // namespace

// Everything of a pass the helpers read or write: they touch nothing else, so that one
// still forming a row the caller took over harms nothing.
struct PairWorkers::Pass {
  Coordinates x, y, z;
  PassConstants constants;
  PresentTaons present;
  std::fenv_t environment{};
  int rows = 0;
  bool callerWorks = true;  // false: the helpers must form everything

  alignas(64) EndClaims rowClaims;
  alignas(64) std::atomic<int> rowState[Scene::TaonCount];
  // Set once rows 0..front-1 are in `sums`, which then stays as it is for the pass.
  alignas(64) std::atomic<int> front{-1};
  alignas(64) EndClaims sumClaims;  // of the taons at index front..present.count-1
  alignas(64) std::atomic<int> sumState[Scene::TaonCount];

  PassAccelerations sums;
  long double finished[Scene::TaonCount][3];  // sums a helper finished, by index
  PairAddends addends;

  PairPositions Positions() const { return {{&x, &y, &z}}; }
};

PairWorkers::PairWorkers(int helpers, HelperHoldUps holdUps)
    : pass_(std::make_unique<Pass>()), holdUps_(holdUps) {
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
  if (!shared->Idle()) {
    sharedLock.unlock();
    return nullptr;
  }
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

bool PairWorkers::Idle() const {
  return pending_.load(std::memory_order_acquire) == 0;
}

void PairWorkers::AwaitIdle() const {
  while (!Idle()) std::this_thread::yield();
}

int PairWorkers::FormAccelerations(const Scene& scene, const PassConstants& constants,
                                   const PresentTaons& present, PassAccelerations& accel,
                                   bool callerWorks) {
  AwaitIdle();
  Pass& p = *pass_;
  p.x = scene.X;
  p.y = scene.Y;
  p.z = scene.Z;
  p.constants = constants;
  p.present = present;
  std::fegetenv(&p.environment);
  p.rows = std::max(present.count - 1, 0);
  p.callerWorks = callerWorks;
  p.rowClaims.Reset(p.rows);
  for (int i = 0; i < p.rows; ++i) p.rowState[i].store(InWork, std::memory_order_relaxed);
  for (int m = 0; m < present.count; ++m) p.sumState[m].store(InWork, std::memory_order_relaxed);
  p.front.store(-1, std::memory_order_relaxed);
  ClearSums(present, p.sums);
  pending_.store(static_cast<int>(threads_.size()), std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();

  const PairPositions positions = p.Positions();
  const auto pairsOfRow = [&](int i) { return p.rows - i; };
  int flags = 0;

  // The caller's rows, from the front; timed, to know how long a helper's should take.
  const auto start = Clock::now();
  int pairsFormed = 0;
  if (callerWorks) {
    for (int i = p.rowClaims.TakeFront(); i >= 0; i = p.rowClaims.TakeFront()) {
      AddRow(positions, constants, present, i, p.sums);
      pairsFormed += pairsOfRow(i);
    }
  } else {
    while (!p.rowClaims.AllTaken()) _mm_pause();
  }
  const double secondsPerPair =
      pairsFormed > 0 ? std::chrono::duration<double>(Clock::now() - start).count() / pairsFormed
                      : 0;

  // The helpers' rows follow. Those not delivered in time the caller forms itself, lowest
  // first, since they go into the sums at once. With one helper only its last row can be
  // in work; with several, the caller waits for any in work beyond a delivered one.
  int front = p.rowClaims.Front();
  for (; front < p.rows && callerWorks; ++front) {
    const auto deadline = DeadlineFor(pairsOfRow(front) * secondsPerPair);
    if (AwaitChangeUntil(p.rowState[front], InWork, deadline) != InWork) break;
    if (!TakeOver(p.rowState[front])) break;
    AddRow(positions, constants, present, front, p.sums);
  }
  for (int i = front; i < p.rows; ++i) flags |= AwaitDelivery(p.rowState[i]) & FaultFlags;

  // The sums of the taons before front are complete; the others go on with the rows the
  // helpers stored.
  for (int m = 0; m < front; ++m) {
    const int k = present.taon[m];
    for (int axis = 0; axis < 3; ++axis) accel.value[axis][k] = p.sums.value[axis][k];
  }
  p.sumClaims.Reset(present.count - front);
  p.front.store(front, std::memory_order_release);
  const auto finish = [&](int m) {
    long double sum[3];
    FinishSum(constants, present, p.addends, front, m, p.sums, sum);
    const int k = present.taon[m];
    for (int axis = 0; axis < 3; ++axis) accel.value[axis][k] = sum[axis];
  };
  const auto sumsStart = Clock::now();
  int sumsFinished = 0;
  if (callerWorks) {
    for (int n = p.sumClaims.TakeFront(); n >= 0; n = p.sumClaims.TakeFront()) {
      if (constants.Moves(present.taon[front + n])) finish(front + n);
      ++sumsFinished;
    }
  } else {
    while (!p.sumClaims.AllTaken()) _mm_pause();
  }
  const double secondsPerSum =
      sumsFinished > 0
          ? std::chrono::duration<double>(Clock::now() - sumsStart).count() / sumsFinished
          : 0;
  for (int m = front + p.sumClaims.Front(); m < present.count; ++m) {
    int state = callerWorks ? AwaitChangeUntil(p.sumState[m], InWork, DeadlineFor(secondsPerSum))
                            : AwaitDelivery(p.sumState[m]);
    if (state == InWork && TakeOver(p.sumState[m])) {
      if (constants.Moves(present.taon[m])) finish(m);
      continue;
    }
    state = p.sumState[m].load(std::memory_order_acquire);
    flags |= state & FaultFlags;
    const int k = present.taon[m];
    if (!constants.Moves(k)) continue;
    for (int axis = 0; axis < 3; ++axis) accel.value[axis][k] = p.finished[m][axis];
  }
  return flags;
}

void PairWorkers::Serve() {
  unsigned seen = 0;  // the first pass may have been handed out before this thread ran
  for (;;) {
    AwaitChange(generation_, seen);
    seen = generation_.load(std::memory_order_acquire);
    if (quit_.load(std::memory_order_acquire)) return;
    HelpWith(*pass_);
    pending_.fetch_sub(1, std::memory_order_release);
  }
}

void PairWorkers::HelpWith(Pass& p) {
  std::fesetenv(&p.environment);
  std::feclearexcept(FaultFlags);
  const PairPositions positions = p.Positions();
  for (int i = p.rowClaims.TakeBack(); i >= 0; i = p.rowClaims.TakeBack()) {
    HoldUp(holdUps_.row);
    StoreRow(positions, p.constants, p.present, i, p.addends);
    Deliver(p.rowState[i]);
  }
  // The sums need the caller's rows. A working caller held up that long finishes them all;
  // one that forms nothing itself is waited for.
  const int front = AwaitChangeUntil(
      p.front, -1, p.callerWorks ? Clock::now() + PollTime : Clock::time_point::max());
  if (front < 0) return;
  for (int n = p.sumClaims.TakeBack(); n >= 0; n = p.sumClaims.TakeBack()) {
    const int m = front + n;
    HoldUp(holdUps_.sum);
    if (p.constants.Moves(p.present.taon[m]))
      FinishSum(p.constants, p.present, p.addends, front, m, p.sums, p.finished[m]);
    Deliver(p.sumState[m]);
  }
}
