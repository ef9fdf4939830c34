#include "engine/pair_workers.h"

#include <immintrin.h>

#include <algorithm>
#include <cassert>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <utility>

namespace {

constexpr int FaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

using Clock = std::chrono::steady_clock;

// Passes follow each other closely while kes2 runs a scene, and waking a sleeping thread
// takes longer than a small pass: a helper polls for the next pass, and for the caller's
// rows, this long before it sleeps. Short, since a window draws for far longer between
// two passes.
constexpr auto PollTime = std::chrono::microseconds(50);

// Besides the time the caller allows a helper for its work: some to see it arrive.
constexpr auto WaitSlack = std::chrono::microseconds(10);

// Polls value while it holds old, until the deadline. Returns the value last seen.
template <typename T>
T PollWhile(const std::atomic<T>& value, T old, Clock::time_point deadline) {
  for (;;) {
    for (int round = 0; round < 64; ++round) {
      const T now = value.load(std::memory_order_acquire);
      if (now != old) return now;
      _mm_pause();
    }
    if (Clock::now() >= deadline) return value.load(std::memory_order_acquire);
  }
}

// Polls value while it holds old for PollTime, then sleeps until it changes; the thread
// that changes it notifies. Returns the new value.
template <typename T>
T AwaitChange(const std::atomic<T>& value, T old) {
  T now = PollWhile(value, old, Clock::now() + PollTime);
  while (now == old) {
    value.wait(old, std::memory_order_acquire);
    now = value.load(std::memory_order_acquire);
  }
  return now;
}

// Items of a range taken one at a time from both ends: the caller takes from the front,
// helpers from the back, so that every item is taken once.
class EndClaims {
 public:
  void Reset(int count) { range_.store(Pack(0, count), std::memory_order_relaxed); }
  int TakeFront() { return Take(true); }  // the index taken, or -1 when none is left
  int TakeBack() { return Take(false); }
  int Front() const { return Unpack(range_.load(std::memory_order_relaxed)).first; }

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

// A helper hands over what it formed, with its fault flags, unless the caller took it over
// meanwhile.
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

// The moment by which a helper should deliver work the caller took `seconds` for itself.
// Infinite patience, or a time beyond an hour, waits for as long as it takes.
Clock::time_point DeadlineFor(double seconds, double patience) {
  const double allowed = patience * seconds;
  if (!(allowed < 3600)) return Clock::time_point::max();
  return Clock::now() + WaitSlack +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(allowed));
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::mutex sharedLock;
std::atomic<PairWorkers::Use> currentUse{PairWorkers::Use::WhenFaster};

}  // namespace

// Everything of a pass the helpers read or write: they touch nothing else, so that one
// still forming a row or sum the caller took over harms nothing. The steps of the caller
// are its member functions.
struct PairWorkers::Pass {
  Coordinates x, y, z;
  PassConstants constants;
  PresentTaons present;
  std::fenv_t environment{};
  int rows = 0;
  double patience = 2;

  alignas(64) EndClaims rowClaims;
  alignas(64) std::atomic<int> rowState[TaonState::TaonCount];
  // Set once rows 0..front-1 are in `sums` and every later row is in `stored`; all of
  // that then stays as it is for the pass.
  alignas(64) std::atomic<int> publishedFront{-1};
  alignas(64) EndClaims sumClaims;  // of the taons at index front..present.count-1
  alignas(64) std::atomic<int> sumState[TaonState::TaonCount];

  PassAccelerations sums;
  long double finished[TaonState::TaonCount][3];  // sums a helper finished, by index
  PairAddends helperRows;                         // rows the helpers store
  PairAddends callerRows;  // rows the caller formed in place of a late helper
  StoredRows stored;       // where each row from front on is

  PairPositions Positions() const { return {{&x, &y, &z}}; }
  int PairsOfRow(int i) const { return rows - i; }

  // The caller's steps, in order.
  double FormFrontRows();
  int AddLateRowsToSums(double secondsPerPair);
  int GatherStoredRows(int front, double secondsPerPair);
  void StartSums(int front, PassAccelerations& accel);
  double FinishFrontSums(int front, PassAccelerations& accel);
  int GatherHelperSums(int front, double secondsPerSum, PassAccelerations& accel);
  void FinishInto(int front, int m, PassAccelerations& accel) const;
};

// Takes rows from the front and adds them to the sums until none is left. Returns the
// time a pair took, to know how long a helper's rows should take.
double PairWorkers::Pass::FormFrontRows() {
  const auto start = Clock::now();
  int pairsFormed = 0;
  for (int i = rowClaims.TakeFront(); i >= 0; i = rowClaims.TakeFront()) {
    AddRow(Positions(), constants, present, i, sums);
    pairsFormed += PairsOfRow(i);
  }
  return pairsFormed > 0 ? SecondsSince(start) / pairsFormed : 0;
}

// The helpers' rows follow the caller's. Those not delivered in time the caller forms and
// adds to the sums itself, lowest first, up to the first one delivered. Returns that one:
// the front of the stored rows.
int PairWorkers::Pass::AddLateRowsToSums(double secondsPerPair) {
  int front = rowClaims.Front();
  for (; front < rows; ++front) {
    const auto deadline = DeadlineFor(PairsOfRow(front) * secondsPerPair, patience);
    if (PollWhile(rowState[front], InWork, deadline) != InWork) break;
    if (!TakeOver(rowState[front])) break;
    AddRow(Positions(), constants, present, front, sums);
  }
  return front;
}

// Every row from front on is stored: the helper's when it is delivered in time, otherwise
// formed by the caller into memory of its own. Returns the fault flags of the helpers' rows.
int PairWorkers::Pass::GatherStoredRows(int front, double secondsPerPair) {
  int flags = 0;
  for (int i = front; i < rows; ++i) {
    const auto deadline = DeadlineFor(PairsOfRow(i) * secondsPerPair, patience);
    if (PollWhile(rowState[i], InWork, deadline) == InWork && TakeOver(rowState[i])) {
      StoreRow(Positions(), constants, present, i, callerRows);
      stored.row[i] = &callerRows;
    } else {
      flags |= rowState[i].load(std::memory_order_acquire) & FaultFlags;
      stored.row[i] = &helperRows;
    }
  }
  return flags;
}

// The sums of the taons before front are complete; the others are finished from the stored
// rows, which the helpers may now read.
void PairWorkers::Pass::StartSums(int front, PassAccelerations& accel) {
  for (int m = 0; m < front; ++m) {
    const int k = present.taon[m];
    for (int axis = 0; axis < 3; ++axis) accel.value[axis][k] = sums.value[axis][k];
  }
  sumClaims.Reset(present.count - front);
  publishedFront.store(front, std::memory_order_release);
  publishedFront.notify_all();
}

void PairWorkers::Pass::FinishInto(int front, int m, PassAccelerations& accel) const {
  const int k = present.taon[m];
  if (!constants.Moves(k)) return;
  long double sum[3];
  FinishSum(constants, present, stored, front, m, sums, sum);
  for (int axis = 0; axis < 3; ++axis) accel.value[axis][k] = sum[axis];
}

// Takes sums from the front and finishes them. Returns the time a sum took.
double PairWorkers::Pass::FinishFrontSums(int front, PassAccelerations& accel) {
  const auto start = Clock::now();
  int sumsFinished = 0;
  for (int n = sumClaims.TakeFront(); n >= 0; n = sumClaims.TakeFront()) {
    FinishInto(front, front + n, accel);
    ++sumsFinished;
  }
  return sumsFinished > 0 ? SecondsSince(start) / sumsFinished : 0;
}

// The sums the helpers took: delivered in time, or finished by the caller itself. Returns
// the fault flags of those delivered.
int PairWorkers::Pass::GatherHelperSums(int front, double secondsPerSum, PassAccelerations& accel) {
  int flags = 0;
  for (int m = front + sumClaims.Front(); m < present.count; ++m) {
    const auto deadline = DeadlineFor(secondsPerSum, patience);
    if (PollWhile(sumState[m], InWork, deadline) == InWork && TakeOver(sumState[m])) {
      FinishInto(front, m, accel);
      continue;
    }
    flags |= sumState[m].load(std::memory_order_acquire) & FaultFlags;
    const int k = present.taon[m];
    if (!constants.Moves(k)) continue;
    for (int axis = 0; axis < 3; ++axis) accel.value[axis][k] = finished[m][axis];
  }
  return flags;
}

PairWorkers::PairWorkers(int helpers, HelperSeam seam)
    : pass_(std::make_unique<Pass>()), seam_(std::move(seam)) {
  pass_->patience = seam_.patience;
  for (int n = 0; n < helpers; ++n) threads_.emplace_back([this, n] { Serve(n); });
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

// Copies the inputs of the pass for the helpers and wakes them.
void PairWorkers::HandOut(const TaonState& taons, const PassConstants& constants,
                          const PresentTaons& present) {
  Pass& p = *pass_;
  p.x = taons.X;
  p.y = taons.Y;
  p.z = taons.Z;
  p.constants = constants;
  p.present = present;
  std::fegetenv(&p.environment);
  p.rows = std::max(present.count - 1, 0);
  p.rowClaims.Reset(p.rows);
  for (int i = 0; i < p.rows; ++i) p.rowState[i].store(InWork, std::memory_order_relaxed);
  for (int m = 0; m < present.count; ++m) p.sumState[m].store(InWork, std::memory_order_relaxed);
  p.publishedFront.store(-1, std::memory_order_relaxed);
  ClearSums(present, p.sums);
  pending_.store(static_cast<int>(threads_.size()), std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
}

int PairWorkers::FormAccelerations(const TaonState& taons, const PassConstants& constants,
                                   const PresentTaons& present, PassAccelerations& accel) {
  assert(Idle());
  HandOut(taons, constants, present);
  if (seam_.callerHoldUp) seam_.callerHoldUp();
  Pass& p = *pass_;
  const double secondsPerPair = p.FormFrontRows();
  const int front = p.AddLateRowsToSums(secondsPerPair);
  int flags = p.GatherStoredRows(front, secondsPerPair);
  p.StartSums(front, accel);
  const double secondsPerSum = p.FinishFrontSums(front, accel);
  flags |= p.GatherHelperSums(front, secondsPerSum, accel);
  return flags;
}

void PairWorkers::Serve(int helper) {
  unsigned seen = 0;  // the first pass may have been handed out before this thread ran
  for (;;) {
    seen = AwaitChange(generation_, seen);
    if (quit_.load(std::memory_order_acquire)) return;
    HelpWith(*pass_, helper);
    pending_.fetch_sub(1, std::memory_order_release);
  }
}

void PairWorkers::HoldUp(int helper, HelperTask task) const {
  if (seam_.holdUp) seam_.holdUp(helper, task);
}

void PairWorkers::HelpWith(Pass& p, int helper) {
  std::fesetenv(&p.environment);
  std::feclearexcept(FaultFlags);
  for (int i = p.rowClaims.TakeBack(); i >= 0; i = p.rowClaims.TakeBack()) {
    HoldUp(helper, HelperTask::Row);
    StoreRow(p.Positions(), p.constants, p.present, i, p.helperRows);
    Deliver(p.rowState[i]);
  }
  // The sums need every row; the caller publishes front once they are in place, which it
  // does in every pass, however late the helpers' rows are.
  const int front = AwaitChange(p.publishedFront, -1);
  for (int n = p.sumClaims.TakeBack(); n >= 0; n = p.sumClaims.TakeBack()) {
    const int m = front + n;
    HoldUp(helper, HelperTask::Sum);
    if (p.constants.Moves(p.present.taon[m]))
      FinishSum(p.constants, p.present, p.stored, front, m, p.sums, p.finished[m]);
    Deliver(p.sumState[m]);
  }
}
