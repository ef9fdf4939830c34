#pragma once
// The pair-interaction law: the acceleration of a present taon k as the sum of the
// contributions of every other present taon j, under formula E, PE or PES. Each
// contribution uses the parameters of j's group. Reads the current positions only.
//
// This is the literal evaluation, in the written operation order and grouping; it is the
// reference every faster evaluation must match bit for bit.

#include "engine/engine_settings.h"
#include "model/taon_groups.h"
#include "model/taon_state.h"

// +1 under Taoscope, -1 under Gravoscope.
int ScopeSign(const EngineSettings& settings);

// -ScopeSign() when k - j is odd, +1 when it is even.
int ParitySign(int k, int j, const EngineSettings& settings);

// The sign s of the contribution of j to the acceleration of k: ParitySign(k, j) times
// ScopeSign(), so -1 for every pair under Gravoscope; under Taoscope +1 when k - j is even
// and -1 when it is odd.
int PairSign(int k, int j, const EngineSettings& settings);

long double AccelX(const TaonState& taons, const EngineSettings& settings, int k);
long double AccelY(const TaonState& taons, const EngineSettings& settings, int k);
long double AccelZ(const TaonState& taons, const EngineSettings& settings, int k);
