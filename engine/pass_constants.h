#pragma once
// The quantities of the law that depend on no taon, formed once per pass. The literal
// evaluation forms each of them again in every evaluation, with the same operations on
// the same operands, so forming them once gives the same values bit for bit.

#include "engine/engine_settings.h"
#include "model/taon_groups.h"
#include "model/taon_state.h"

// One reciprocal scale u = 1.029 / P and what the PES terms form from u alone.
struct ScaleConstants {
  long double u = 0;
  long double tenthU = 0;  // 0.1 u
  long double h1 = 0;      // (0.1 u)^-1
  long double u200 = 0;    // u 200
};

struct GroupConstants {
  long double A = 0, B = 0;
  ScaleConstants scaleB, scaleC, scaleD, scaleF;
};

struct PassConstants {
  Formula formula = Formula::E;
  bool t1Off = false, t2Off = false, t3Off = false;  // the PES terms switched off
  // The moving range is firstMoving..TaonCount: the moving taons are always a suffix of
  // the present ones, which the rows and sums of pair_addends.cpp rely on.
  int firstMoving = 1;
  int group2Size = 30;  // the last group2Size taons act with group 2
  long double sameParitySign = 0, otherParitySign = 0;  // s for even and for odd k - j
  long double t1Coefficient = 0;                        // (-ScopeSign) 4.725, the factor of b in T1
  long double t1Inner = 0;                              // m = ((10^-14 125) 0.09) 75
  GroupConstants group[2];                              // [0] group 1, [1] group 2
  // The two groups hold the same bits in every parameter the formula reads, so whatever a
  // pair forms from its acting group is the same for both.
  bool groupsAlike = false;

  int GroupOf(int j) const { return InGroup2(j, group2Size) ? 1 : 0; }  // 0 group 1, 1 group 2
  long double Sign(int k, int j) const {
    return (k - j) % 2 != 0 ? otherParitySign : sameParitySign;
  }
  bool Moves(int k) const { return k >= firstMoving; }
};

// The constants that follow from the settings alone (group left empty).
PassConstants SettingsOfPass(const EngineSettings& settings);

// Forms the constants of the two groups from the parameters. Call only when a present taon
// moves (the literal evaluation then forms the eight scales). groupActs[g] says whether a
// taon of group g acts on a moving taon: the PES terms of a group are formed only then, so
// that nothing runs here that the literal evaluation would not run.
void FormGroupConstants(const TaonState& taons, const bool groupActs[2], PassConstants& constants);
