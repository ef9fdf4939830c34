/*
 * Evaluates the literal acceleration of taon k along one axis. It sums, over every other present
 * taon j, an addend chosen by the formula: E, PE or PES. Each addend takes the pair's sign, the
 * axis difference over the distance, and the parameters of j's group. Terms and sums are combined
 * in a fixed order.
 */
#include "engine/interaction_law.h"

#include "engine/law_constants.h"
#include "engine/pes_terms.h"
#include "engine/power.h"
#include "exactmath/exact_math.h"

int ScopeSign(const EngineSettings& settings) {
  return settings.Scope == Scope::Taoscope ? +1 : -1;
}

int ParitySign(int k, int j, const EngineSettings& settings) {
  return (k - j) % 2 != 0 ? -ScopeSign(settings) : +1;
}

// The product is -1 for any odd index difference and the scope sign for an even one. Under
// Gravoscope every pair gives -1; under Taoscope, k=3 with j=1 gives +1, and k=2 with j=1 gives
// -1.
int PairSign(int k, int j, const EngineSettings& settings) {
  return ParitySign(k, j, settings) * ScopeSign(settings);
}

namespace {

enum class Axis { X, Y, Z };

// The parameters A, B of one group with the reciprocal scales of B, C, D, F.
struct GroupTerms {
  long double A, B;
  long double uB, uC, uD, uF;
};

// The contribution of the selected PES terms, (T1 + T2) + T3.
long double PesTermSum(long double r, const GroupTerms& g, const EngineSettings& settings) {
  // T1 depends only on r and the scope sign, not on the group.
  const long double T1 = settings.T1Off ? 0 : PesTermT1(r, ScopeSign(settings));
  long double T2 = 0;
  if (!settings.T2Off) {
    const PesScaleTerm b = PesScaleTermFor(g.uB, r);
    T2 = b.H * (-b.K);
  }
  long double T3 = 0;
  if (!settings.T3Off) {
    const PesScaleTerm c = PesScaleTermFor(g.uC, r);
    const PesScaleTerm d = PesScaleTermFor(g.uD, r);
    const PesScaleTerm f = PesScaleTermFor(g.uF, r);
    // Only C's term enters with its K negated; D's and F's products are subtracted as they are.
    T3 = ((c.H * (-c.K)) - (d.H * d.K)) - (f.H * f.K);
  }
  return (T1 + T2) + T3;
}

template <Axis axis>
long double Accel(const TaonState& s, const EngineSettings& settings, int k) {
  // The eight reciprocal scales, formed on every evaluation whatever the formula.
  const GroupTerms group1{s.A1,
                          s.B1,
                          ScaleNumerator / s.B1,
                          ScaleNumerator / s.C1,
                          ScaleNumerator / s.D1,
                          ScaleNumerator / s.F1};
  // As for group 1, a zero scale divides here on every call, whatever the formula and even with
  // the PES terms left out.
  const GroupTerms group2{s.A2,
                          s.B2,
                          ScaleNumerator / s.B2,
                          ScaleNumerator / s.C2,
                          ScaleNumerator / s.D2,
                          ScaleNumerator / s.F2};

  long double sum = 0;
  for (int j = 1; j <= TaonState::TaonCount; ++j) {
    // k's own slot and absent slots add nothing.
    if (j == k || !s.Present(j)) continue;
    const long double dx = s.X[k] - s.X[j];
    const long double dy = s.Y[k] - s.Y[j];
    const long double dz = s.Z[k] - s.Z[j];
    // The squares are summed as (dx² + dy²) + dz², always in this order.
    const long double r = Sqrt((dx * dx + dy * dy) + dz * dz);
    const long double d = axis == Axis::X ? dx : axis == Axis::Y ? dy : dz;
    const long double sign = PairSign(k, j, settings);
    // The acting taon j picks the parameters: its group's A, B and scales, with the group-2 size
    // taken from Split.
    const GroupTerms& g = InGroup2(j, Group2Size(settings.Split)) ? group2 : group1;

    switch (settings.Formula) {
      case Formula::E: {
        const long double w = ((((sign * d) / r) * Power(-2, r)) * g.A) * g.B;
        // The new addend goes in front of the running sum, an order kept on every pass.
        sum = Exp((-g.B) / r) * w + sum;
        break;
      }
      case Formula::PE: {
        const long double w = ((((sign * d) / r) * Power(-2, r)) * g.A) * g.B;
        // Where Ln(r) equals 1, the factor 1 - Ln(r) is zero and that pair adds nothing.
        sum = sum - (1 - Ln(r)) * (Power(g.B / r, r) * w);
        break;
      }
      case Formula::PES:
        // PES scales the signed direction d/r by A and the selected terms; B enters only through
        // its reciprocal scale in T2.
        sum = (((sign * d) / r) * g.A) * PesTermSum(r, g, settings) + sum;
        break;
    }
  }
  return sum;
}

}  // namespace

// There is one entry point per axis, each an instantiation of the template above.
long double AccelX(const TaonState& taons, const EngineSettings& settings, int k) {
  return Accel<Axis::X>(taons, settings, k);
}
long double AccelY(const TaonState& taons, const EngineSettings& settings, int k) {
  return Accel<Axis::Y>(taons, settings, k);
}
long double AccelZ(const TaonState& taons, const EngineSettings& settings, int k) {
  return Accel<Axis::Z>(taons, settings, k);
}
