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

#include "engine/pass_constants.h"
#include "model/taon_state.h"

// Both directions of a pair (a, b), a < b, are kept in row a, so that a thread forming a
// row writes only the memory of that row (threads writing next to each other would slow
// each other down). Where the second direction is the negated first, only the first is
// stored.
struct PairAddends {
  static constexpr int Slots = TaonState::TaonCount + 1;  // indexed by taon number 1..60
  long double toFirst[Slots][Slots][3];                   // [a][b][component]: what b adds for a
  long double toSecond[Slots][Slots][3];  // [a][b][component]: what a adds for b, unless
  bool mirrored[Slots][Slots];            // [a][b]: it is -toFirst (one acting group)
};

// The present taons of a pass in ascending order.
struct PresentTaons {
  int count = 0;
  int taon[TaonState::TaonCount] = {};
};

// The accelerations of one pass: [component][taon], for the moving present taons.
struct PassAccelerations {
  long double value[3][TaonState::TaonCount + 1];
};

// The positions the pairs are formed from: X, Y and Z of the taon state, or copies of them.
struct PairPositions {
  const Coordinates* axis[3];
};
inline PairPositions PositionsOf(const TaonState& taons) {
  return {{&taons.X, &taons.Y, &taons.Z}};
}

// Row i of a pass holds the pairs (present.taon[i], present.taon[m]), m > i, that involve a
// moving taon, and of those only the directions towards moving taons. The sum of moving
// taon k adds its addends in ascending j, as the literal loop does, into value[*][k].
// Going through the rows in ascending order and adding each row to the sums at once gives
// that order: the sum of a taon has then taken what the earlier taons add, and a row adds
// its pairs in ascending order.

// Every acceleration of a pass, formed on the calling thread alone.
void FormAccelerationsAlone(const PairPositions& positions, const PassConstants& constants,
                            const PresentTaons& present, PassAccelerations& accel);

// The parts of a pass for several threads (pair_workers.h).

// Starts the sums of the present taons at +0, as the literal sums start.
void ClearSums(const PresentTaons& present, PassAccelerations& sums);

// Forms row i and adds it to the sums at once; the rows before it must be in them.
void AddRow(const PairPositions& positions, const PassConstants& constants,
            const PresentTaons& present, int i, PassAccelerations& sums);

// Forms row i into addends, for the sums to add later.
void StoreRow(const PairPositions& positions, const PassConstants& constants,
              const PresentTaons& present, int i, PairAddends& addends);

// Where each stored row of a pass is, by row index: in a helper's memory, or in the
// caller's for a row it formed in place of a late helper.
struct StoredRows {
  const PairAddends* row[TaonState::TaonCount] = {};
};

// The sum of the moving taon at index m, with rows 0..front-1 in sums (value[*][taon]), and
// rows front..m stored: that sum continued with the stored rows, into out.
void FinishSum(const PassConstants& constants, const PresentTaons& present,
               const StoredRows& stored, int front, int m, const PassAccelerations& sums,
               long double out[3]);
