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

#include "engine/pass_constants.h"
#include "model/scene.h"

struct PairAddends {
  static constexpr int Slots = Scene::TaonCount + 1;  // indexed by taon number 1..60
  long double value[Slots][Slots][3];                 // [k][j][component]
};

// The present taons of a pass in ascending order.
struct PresentTaons {
  int count = 0;
  int taon[Scene::TaonCount] = {};
};

// Forms the addends of every pair (present.taon[i], present.taon[m]), m > i, that involves a
// moving taon, for the rows i handed out by nextRow (shared by the threads of one pass, so
// every row is done exactly once). Only the directions towards moving taons are formed.
void FormPairAddends(const Scene& scene, const PassConstants& constants,
                     const PresentTaons& present, std::atomic<int>& nextRow, PairAddends& out);

// Accumulates the addends of moving taon k in ascending j, as the literal loop does, into
// its three acceleration components.
void SumAddends(const PassConstants& constants, const PresentTaons& present,
                const PairAddends& addends, int k, long double accel[3]);
