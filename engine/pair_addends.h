#pragma once
// The pair phase of the fast evaluation: for every pair of present taons it forms, once,
// what the pair shares (the distance, the logarithm and powers of r, the terms of each
// acting group) and from that the addend of each direction and component: the value the
// literal evaluation adds to (or, for PE, subtracts from) the sum of AccelX/Y/Z(k) for j.
//
// Why the sums are the literal ones bit for bit: the sign s is exactly +1 or -1 and the
// same for (k, j) and (j, k); r is the same for both directions since the squares of
// opposite differences are equal; X[j] - X[k] is exactly -(X[k] - X[j]) (rounding to
// nearest is symmetric); and negating an operand of a product or quotient negates the
// rounded result exactly. So the written chain of (j, k) is that of (k, j) with its first
// factor negated, and with one acting group (or two with the same parameters) the whole
// addend is negated. The one
// exception, equal coordinates, where both differences are +0, only flips the sign of a
// zero addend, which never shows: a sum that starts at +0 never becomes -0, and adding or
// subtracting a zero leaves any other sum as it is. (NaNs, whose sign could show, send the
// pass to the literal evaluation.)

#include <atomic>
#include <cstdint>

#include "engine/pass_constants.h"
#include "model/scene.h"

// Both directions of a pair (a, b), a < b, are kept in row a, so that a thread forming a
// row writes only the memory of that row (threads writing next to each other would slow
// each other down). Where the second direction is the negated first, only the first is
// stored.
struct PairAddends {
  static constexpr int Slots = Scene::TaonCount + 1;  // indexed by taon number 1..60
  long double toFirst[Slots][Slots][3];               // [a][b][component]: what b adds for a
  long double toSecond[Slots][Slots][3];  // [a][b][component]: what a adds for b, unless
  bool mirrored[Slots][Slots];            // [a][b]: it is -toFirst (one acting group)
};

// The present taons of a pass in ascending order.
struct PresentTaons {
  int count = 0;
  int taon[Scene::TaonCount] = {};
};

// The accelerations of one pass: [component][taon], for the moving present taons.
struct PassAccelerations {
  long double value[3][Scene::TaonCount + 1];
};

// Which end of the rows of pairs a thread takes them from.
enum class RowEnd { Front, Back };

// What the threads of one pass share. The calling thread takes rows from the front and adds
// their addends to the sums at once; helpers take rows from the back and store them. Once
// every row is formed, the sums of the taons the back rows reach are finished from the
// stored addends, taon by taon, each by one thread.
struct PassWork {
  int rows = 0;
  alignas(64) std::atomic<std::uint32_t> unclaimed{0};  // rows front..back-1: front | back << 16
  alignas(64) std::atomic<int> rowsFormed{0};
  alignas(64) std::atomic<int> nextSum{0};  // of the sums to finish

  void Reset(int rowCount);
  int Claim(RowEnd end);  // the row index taken, or -1 when none is left
  int Front() const;      // once all are claimed: the number of rows taken from the front
};

// Readies work and the sums (all +0, as the literal sums start) for a pass. Call before any
// thread takes its share.
void StartPass(const PresentTaons& present, PassWork& work, PassAccelerations& accel);

// One thread's share of a pass (all of it when it works alone): it forms the rows of pairs
// it takes from its end, then the sums it takes, until none is left. Row i holds the pairs
// (present.taon[i], present.taon[m]), m > i, that involve a moving taon, and of those only
// the directions towards moving taons. The sum of moving taon k adds its addends in
// ascending j, as the literal loop does, into accel.value[*][k]. Only one thread may take
// the front.
void FormAccelerations(const Scene& scene, const PassConstants& constants,
                       const PresentTaons& present, PassWork& work, PairAddends& addends,
                       PassAccelerations& accel, RowEnd end);
