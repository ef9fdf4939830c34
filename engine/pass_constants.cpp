#include "engine/pass_constants.h"

#include <cstring>

#include "engine/interaction_law.h"
#include "engine/law_constants.h"
#include "engine/power.h"
#include "model/float80.h"

namespace {

bool SameBits(const long double& a, const long double& b) {
  return std::memcmp(&a, &b, Float80Bytes) == 0;
}

// The scale u = 1.029 / parameter; the PES parts only when a scale term will be evaluated.
ScaleConstants FormScale(long double parameter, bool pesTerm) {
  ScaleConstants scale;
  scale.u = ScaleNumerator / parameter;
  if (pesTerm) {
    scale.tenthU = ScaleTenth * scale.u;
    scale.h1 = Power(-1, scale.tenthU);
    scale.u200 = scale.u * 200;
  }
  return scale;
}

GroupConstants FormGroup(long double A, long double B, long double C, long double D, long double F,
                         bool acts, const PassConstants& c) {
  // The literal evaluation forms all eight scales in every evaluation, whatever the
  // formula; the PES scale terms only for pairs whose acting taon is of this group.
  const bool scaleTerms = c.formula == Formula::PES && acts;
  GroupConstants group;
  group.A = A;
  group.B = B;
  group.scaleB = FormScale(B, scaleTerms && !c.t2Off);
  group.scaleC = FormScale(C, scaleTerms && !c.t3Off);
  group.scaleD = FormScale(D, scaleTerms && !c.t3Off);
  group.scaleF = FormScale(F, scaleTerms && !c.t3Off);
  return group;
}

}  // namespace

PassConstants SettingsOfPass(const EngineSettings& settings) {
  PassConstants c;
  c.formula = settings.Formula;
  c.t1Off = settings.T1Off;
  c.t2Off = settings.T2Off;
  c.t3Off = settings.T3Off;
  c.firstMoving = FirstMovingTaon(settings);
  c.group2Size = Group2Size(settings.Split);
  c.sameParitySign = PairSign(2, 2, settings);
  c.otherParitySign = PairSign(2, 1, settings);
  if (c.formula == Formula::PES && !c.t1Off) {
    c.t1Coefficient = static_cast<long double>(-ScopeSign(settings)) * T1Base;
    c.t1Inner = ((Power(-14, 10) * 125) * T1InnerBase) * 75;
  }
  return c;
}

void FormGroupConstants(const TaonState& s, const bool groupActs[2], PassConstants& c) {
  c.group[0] = FormGroup(s.A1, s.B1, s.C1, s.D1, s.F1, groupActs[0], c);
  c.group[1] = FormGroup(s.A2, s.B2, s.C2, s.D2, s.F2, groupActs[1], c);
  const bool pes = c.formula == Formula::PES;
  c.groupsAlike = SameBits(s.A1, s.A2) && SameBits(s.B1, s.B2) &&
                  (!pes || (SameBits(s.C1, s.C2) && SameBits(s.D1, s.D2) && SameBits(s.F1, s.F2)));
}
