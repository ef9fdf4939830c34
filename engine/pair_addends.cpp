#include "engine/pair_addends.h"

#include <immintrin.h>

#include <cmath>

#include "engine/power.h"
#include "engine/shared_terms.h"

namespace {

// Each law splits its addend into what depends on r only (Pair), what depends on r and the
// acting group (Acting), and the chain that starts from t = (s d) / r, written as in
// interaction_law.cpp.

struct ExponentialLaw {
  struct Pair {
    long double r, powerMinus2;  // r^-2
  };
  struct Acting {
    long double A, B, expB;  // exp((-B) / r)
  };
  static Pair ForPair(long double r, const PassConstants&) { return {r, Power(-2, r)}; }
  static Acting ForGroup(const Pair& p, const GroupConstants& g, const PassConstants&) {
    return {g.A, g.B, ::expl((-g.B) / p.r)};
  }
  static long double Addend(long double t, const Pair& p, const Acting& g) {
    const long double w = ((t * p.powerMinus2) * g.A) * g.B;
    return g.expB * w;
  }
  static long double Accumulate(long double sum, long double addend) { return addend + sum; }
};

struct PolyExponentialLaw {
  struct Pair {
    long double r, lnr, powerMinus2, oneMinusLn;  // ln r, r^-2, 1 - ln r
  };
  struct Acting {
    long double A, B, powerB;  // r^(B / r)
  };
  static Pair ForPair(long double r, const PassConstants&) {
    const long double lnr = ::logl(r);
    return {r, lnr, PowerOfLog(-2, lnr), 1 - lnr};
  }
  static Acting ForGroup(const Pair& p, const GroupConstants& g, const PassConstants&) {
    return {g.A, g.B, PowerOfLog(g.B / p.r, p.lnr)};
  }
  static long double Addend(long double t, const Pair& p, const Acting& g) {
    const long double w = ((t * p.powerMinus2) * g.A) * g.B;
    return p.oneMinusLn * (g.powerB * w);
  }
  static long double Accumulate(long double sum, long double addend) { return sum - addend; }
};

struct PolyExpSumLaw {
  struct Pair {
    long double r, T1, powerMinus2;  // T1 is 0 when switched off
  };
  struct Acting {
    long double A, termSum;  // (T1 + T2) + T3
  };
  static Pair ForPair(long double r, const PassConstants& c) {
    // Power(-2, r) is only used by the scale terms.
    return {r, c.T1On ? SharedPesTermT1(r, c) : 0, c.T2On || c.T3On ? Power(-2, r) : 0};
  }
  static Acting ForGroup(const Pair& p, const GroupConstants& g, const PassConstants& c) {
    return {g.A, SharedPesTermSum(p.T1, p.r, p.powerMinus2, g, c)};
  }
  static long double Addend(long double t, const Pair&, const Acting& g) {
    return (t * g.A) * g.termSum;
  }
  static long double Accumulate(long double sum, long double addend) { return addend + sum; }
};

const Coordinates Scene::*const Axes[3] = {&Scene::X, &Scene::Y, &Scene::Z};

// The pairs (a, b) of one row, a < b, b moving, in three sweeps: the distances, then the
// terms that call the mathematical library, then the products of the components. Keeping
// the calls apart lets the divisions and products of several pairs overlap.
template <typename Law>
class Row {
 public:
  Row(const Scene& s, const PassConstants& c, const PresentTaons& present, int i)
      : s_(s), c_(c), a_(present.taon[i]), aMoves_(c.Moves(a_)) {
    for (int m = i + 1; m < present.count; ++m)
      if (c.Moves(present.taon[m])) pair_[count_++].b = present.taon[m];
  }

  void Form(PairAddends& out) {
    for (int p = 0; p < count_; ++p) Measure(pair_[p]);
    for (int p = 0; p < count_; ++p) FormTerms(pair_[p]);
    for (int p = 0; p < count_; ++p) FormAddends(pair_[p], out);
  }

 private:
  // Filled sweep by sweep; onA is formed only when a moves.
  struct Pair {
    int b;
    bool oneGroup;
    long double d[3], r;
    typename Law::Pair terms;
    typename Law::Acting onA, onB;  // the terms of the group acting on a, on b
  };

  void Measure(Pair& p) const {
    for (int axis = 0; axis < 3; ++axis) p.d[axis] = (s_.*Axes[axis])[a_] - (s_.*Axes[axis])[p.b];
    p.r = ::sqrtl((p.d[0] * p.d[0] + p.d[1] * p.d[1]) + p.d[2] * p.d[2]);
  }

  void FormTerms(Pair& p) const {
    const int groupOfA = c_.GroupOf(p.b);  // the group acting on a is b's
    const int groupOfB = c_.GroupOf(a_);
    p.oneGroup = groupOfA == groupOfB || c_.groupsAlike;
    p.terms = Law::ForPair(p.r, c_);
    if (aMoves_) p.onA = Law::ForGroup(p.terms, c_.group[groupOfA], c_);
    p.onB = aMoves_ && p.oneGroup ? p.onA : Law::ForGroup(p.terms, c_.group[groupOfB], c_);
  }

  // a is acted on only when it moves.
  void FormAddends(const Pair& p, PairAddends& out) const {
    const long double sign = c_.Sign(a_, p.b);
    const bool mirrored = aMoves_ && p.oneGroup;
    out.mirrored[a_][p.b] = mirrored;
    for (int axis = 0; axis < 3; ++axis) {
      const long double t = (sign * p.d[axis]) / p.r;
      if (aMoves_) out.toFirst[a_][p.b][axis] = Law::Addend(t, p.terms, p.onA);
      if (!mirrored) out.toSecond[a_][p.b][axis] = Law::Addend(-t, p.terms, p.onB);
    }
  }

  const Scene& s_;
  const PassConstants& c_;
  const int a_;
  const bool aMoves_;
  int count_ = 0;
  Pair pair_[Scene::TaonCount];  // left unset beyond count_
};

template <typename Law>
void Sum(const PresentTaons& present, const PairAddends& addends, int k, PassAccelerations& accel) {
  long double x = 0, y = 0, z = 0;
  for (int m = 0; m < present.count; ++m) {
    const int j = present.taon[m];
    if (j == k) continue;
    if (k < j) {
      const long double* addend = addends.toFirst[k][j];
      x = Law::Accumulate(x, addend[0]);
      y = Law::Accumulate(y, addend[1]);
      z = Law::Accumulate(z, addend[2]);
    } else if (addends.mirrored[j][k]) {
      const long double* addend = addends.toFirst[j][k];
      x = Law::Accumulate(x, -addend[0]);
      y = Law::Accumulate(y, -addend[1]);
      z = Law::Accumulate(z, -addend[2]);
    } else {
      const long double* addend = addends.toSecond[j][k];
      x = Law::Accumulate(x, addend[0]);
      y = Law::Accumulate(y, addend[1]);
      z = Law::Accumulate(z, addend[2]);
    }
  }
  accel.value[0][k] = x;
  accel.value[1][k] = y;
  accel.value[2][k] = z;
}

// Takes rows, then sums, from work until none is left. A sum of the taon at index m needs
// rows 0..m (the rows before hold what earlier taons add for it, row m what later ones do).
template <typename Law>
void FormShare(const Scene& s, const PassConstants& c, const PresentTaons& present, PassWork& work,
               PairAddends& addends, PassAccelerations& accel) {
  const int rows = present.count - 1;
  for (int i = work.nextRow.fetch_add(1, std::memory_order_relaxed); i < rows;
       i = work.nextRow.fetch_add(1, std::memory_order_relaxed)) {
    Row<Law>(s, c, present, i).Form(addends);
    work.rowDone[i].store(true, std::memory_order_release);
  }
  int rowsReady = 0;
  for (int m = work.nextSum.fetch_add(1, std::memory_order_relaxed); m < present.count;
       m = work.nextSum.fetch_add(1, std::memory_order_relaxed)) {
    const int k = present.taon[m];
    if (!c.Moves(k)) continue;
    while (rowsReady <= m && rowsReady < rows) {
      if (work.rowDone[rowsReady].load(std::memory_order_acquire))
        ++rowsReady;
      else
        _mm_pause();  // another thread is still forming that row
    }
    Sum<Law>(present, addends, k, accel);
  }
}

}  // namespace

void PassWork::Reset() {
  nextRow.store(0, std::memory_order_relaxed);
  nextSum.store(0, std::memory_order_relaxed);
  for (std::atomic<bool>& done : rowDone) done.store(false, std::memory_order_relaxed);
}

void FormAccelerations(const Scene& scene, const PassConstants& constants,
                       const PresentTaons& present, PassWork& work, PairAddends& addends,
                       PassAccelerations& accel) {
  switch (constants.formula) {
    case Formula::E:
      FormShare<ExponentialLaw>(scene, constants, present, work, addends, accel);
      break;
    case Formula::PE:
      FormShare<PolyExponentialLaw>(scene, constants, present, work, addends, accel);
      break;
    case Formula::PES:
      FormShare<PolyExpSumLaw>(scene, constants, present, work, addends, accel);
      break;
  }
}
