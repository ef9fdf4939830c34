#include "engine/pair_addends.h"

#include <cassert>

#include "engine/power.h"
#include "engine/shared_terms.h"
#include "exactmath/exact_math.h"

namespace {

constexpr int MaxPairs = TaonState::TaonCount;  // pairs in one row

// The pairs (a, b) of one row, a < b, b moving, in ascending b, with their distances. Each
// law forms its terms from these in sweeps of one kind of library call each: an argument
// formed just before the call that takes it holds the call up until it is ready, while a
// sweep of calls on arguments formed earlier runs at the pace of the library alone.
struct RowPairs {
  int a = 0;
  bool aMoves = false;
  int count = 0;
  int b[MaxPairs];
  int groupOnA[MaxPairs];   // the group acting on a: b's
  int groupOnB = 0;         // the group acting on every b: a's
  bool mirrored[MaxPairs];  // one acting group and a moves: b's addends are -a's
  // s of the pair, +1 or -1 exactly: s d is then d or -d exactly, and (s d) / r is the
  // literal quotient. A double, since a product with a double operand loads it cheaply.
  double sign[MaxPairs];
  long double rSquared[MaxPairs];  // (dx dx + dy dy) + dz dz
  long double r[MaxPairs];         // its square root
  // The pairs in runs with one group acting on a (b ascends, and the groups divide the
  // taon numbers at one place, so there are one or two): within a run the constants of
  // both acting groups, and whether the pairs are mirrored, stay the same.
  struct Run {
    int begin, end;
    int groupOnA;
    bool mirrored;
  };
  int runs = 0;
  Run run[MaxPairs];

  // Whether the terms of the group acting on b are needed apart from those acting on a.
  bool NeedsOnB(int p) const { return !mirrored[p]; }
};

// The constants of the group acting on one side, held as values: the loops that use them
// store into sums and addends, which could be where a reference points for all the
// compiler knows, so through a reference they would be loaded again for every pair.
struct Acting {
  long double A, B;
};
inline Acting ActingOf(const GroupConstants& g) {
  return {g.A, g.B};
}

// The quotient (s d) / r of pair p for one component, d = at[a] - at[b].
inline long double Quotient(const RowPairs& row, const Coordinates& at, long double atA, int p) {
  return ((atA - at[row.b[p]]) * row.sign[p]) / row.r[p];
}

// Each law forms the terms of a row (Terms::Form) and gives the addend of a pair for one
// direction and component from t = (s d) / r, written as in interaction_law.cpp: Shared
// is the part of the chain both directions have in common (the other direction starts
// from -t, and a negated operand negates every later product exactly), Addend the rest.
// Side 0 is the direction towards a, side 1 towards b.

struct ExponentialLaw {
  struct Terms {
    long double powerMinus2[MaxPairs];  // r^-2
    long double expB[2][MaxPairs];      // exp((-B) / r), with B of the group acting on each side
    long double argument[3][MaxPairs];  // of the exponential functions
  };
  // Right after r is formed: the arguments (-B) / r.
  static void FromRoot(const RowPairs& row, int p, long double r, const PassConstants& c,
                       Terms& t) {
    if (row.aMoves) t.argument[1][p] = (-c.group[row.groupOnA[p]].B) / r;
    if (row.NeedsOnB(p)) t.argument[2][p] = (-c.group[row.groupOnB].B) / r;
  }
  static void Form(const RowPairs& row, const PassConstants&, Terms& t) {
    // Power(-2, r) = exp(-2 ln r)
    for (int p = 0; p < row.count; ++p) t.argument[0][p] = -2 * Ln(row.r[p]);
    for (int p = 0; p < row.count; ++p) t.powerMinus2[p] = Exp(t.argument[0][p]);
    if (row.aMoves)
      for (int p = 0; p < row.count; ++p) t.expB[0][p] = Exp(t.argument[1][p]);
    for (int p = 0; p < row.count; ++p)
      if (row.NeedsOnB(p)) t.expB[1][p] = Exp(t.argument[2][p]);
  }
  static long double Shared(long double t, const Terms& terms, int p) {
    return t * terms.powerMinus2[p];
  }
  static long double Addend(long double shared, const Terms& terms, int p, int side, Acting g) {
    const long double w = (shared * g.A) * g.B;
    return terms.expB[side][p] * w;
  }
  static long double Accumulate(long double sum, long double addend) { return addend + sum; }
};

struct PolyExponentialLaw {
  struct Terms {
    long double powerMinus2[MaxPairs], oneMinusLn[MaxPairs];  // r^-2, 1 - ln r
    long double powerB[2][MaxPairs];  // r^(B / r), with B of the group acting on each side
    long double quotient[2][MaxPairs], argument[3][MaxPairs];  // B / r; of exp
  };
  // Right after r is formed: the exponents B / r.
  static void FromRoot(const RowPairs& row, int p, long double r, const PassConstants& c,
                       Terms& t) {
    if (row.aMoves) t.quotient[0][p] = c.group[row.groupOnA[p]].B / r;
    if (row.NeedsOnB(p)) t.quotient[1][p] = c.group[row.groupOnB].B / r;
  }
  static void Form(const RowPairs& row, const PassConstants&, Terms& t) {
    for (int p = 0; p < row.count; ++p) {
      // Power(x, r) = exp(x ln r)
      const long double lnr = Ln(row.r[p]);
      t.argument[0][p] = -2 * lnr;
      if (row.aMoves) t.argument[1][p] = t.quotient[0][p] * lnr;
      if (row.NeedsOnB(p)) t.argument[2][p] = t.quotient[1][p] * lnr;
      t.oneMinusLn[p] = 1 - lnr;
    }
    for (int p = 0; p < row.count; ++p) t.powerMinus2[p] = Exp(t.argument[0][p]);
    if (row.aMoves)
      for (int p = 0; p < row.count; ++p) t.powerB[0][p] = Exp(t.argument[1][p]);
    for (int p = 0; p < row.count; ++p)
      if (row.NeedsOnB(p)) t.powerB[1][p] = Exp(t.argument[2][p]);
  }
  static long double Shared(long double t, const Terms& terms, int p) {
    return t * terms.powerMinus2[p];
  }
  static long double Addend(long double shared, const Terms& terms, int p, int side, Acting g) {
    const long double w = (shared * g.A) * g.B;
    return terms.oneMinusLn[p] * (terms.powerB[side][p] * w);
  }
  static long double Accumulate(long double sum, long double addend) { return sum - addend; }
};

struct PolyExpSumLaw {
  struct Terms {
    long double termSum[2][MaxPairs];  // (T1 + T2) + T3, with the group acting on each side
  };
  static void FromRoot(const RowPairs&, int, long double, const PassConstants&, Terms&) {}
  static void Form(const RowPairs& row, const PassConstants& c, Terms& t) {
    for (int p = 0; p < row.count; ++p) {
      const long double r = row.r[p];
      const long double T1 = c.t1Off ? 0 : SharedPesTermT1(r, c);  // 0 when switched off
      // Power(-2, r) is only used by the scale terms.
      const long double powerMinus2 = c.t2Off && c.t3Off ? 0 : Power(-2, r);
      if (row.aMoves)
        t.termSum[0][p] = SharedPesTermSum(T1, r, powerMinus2, c.group[row.groupOnA[p]], c);
      if (row.NeedsOnB(p))
        t.termSum[1][p] = SharedPesTermSum(T1, r, powerMinus2, c.group[row.groupOnB], c);
    }
  }
  static long double Shared(long double t, const Terms&, int) { return t; }
  static long double Addend(long double shared, const Terms& terms, int p, int side, Acting g) {
    return (shared * g.A) * terms.termSum[side][p];
  }
  static long double Accumulate(long double sum, long double addend) { return addend + sum; }
};

// Where a row's addends go. The calling thread forms the first rows, in ascending order,
// so the sums of the literal order can take its addends at once: the sum of a taon has by
// then added those of the earlier rows, and a row adds its pairs in ascending b. A helper
// forms rows from the back, whose addends are stored until the sums reach them.
struct AddToSums {
  PassAccelerations& sums;
};
struct StoreAddends {
  PairAddends& addends;
};

// A helper's row: each pair's addends are stored for the sums to add later, a component
// at a time like the caller's rows below.
template <typename Law>
void PlaceAddends(const RowPairs& row, const PairPositions& positions, const PassConstants& c,
                  const typename Law::Terms& terms, const StoreAddends& into) {
  // a is acted on only when it moves.
  const int a = row.a;
  const Acting onB = ActingOf(c.group[row.groupOnB]);
  for (int p = 0; p < row.count; ++p) into.addends.mirrored[a][row.b[p]] = row.mirrored[p];
  for (int axis = 0; axis < 3; ++axis) {
    const Coordinates& at = *positions.axis[axis];
    const long double atA = at[a];
    for (int n = 0; n < row.runs; ++n) {
      const RowPairs::Run& run = row.run[n];
      const Acting onA = ActingOf(c.group[run.groupOnA]);
      if (run.mirrored) {
        for (int p = run.begin; p < run.end; ++p) {
          const long double shared = Law::Shared(Quotient(row, at, atA, p), terms, p);
          into.addends.toFirst[a][row.b[p]][axis] = Law::Addend(shared, terms, p, 0, onA);
        }
      } else {
        for (int p = run.begin; p < run.end; ++p) {
          const long double shared = Law::Shared(Quotient(row, at, atA, p), terms, p);
          if (row.aMoves)
            into.addends.toFirst[a][row.b[p]][axis] = Law::Addend(shared, terms, p, 0, onA);
          into.addends.toSecond[a][row.b[p]][axis] = -Law::Addend(shared, terms, p, 1, onB);
        }
      }
    }
  }
}

// The caller's row, added to the sums at once: a component at a time, so that the sum of
// a stays in a register through the row while each b's sum takes its one addend of the row.
template <typename Law>
void PlaceAddends(const RowPairs& row, const PairPositions& positions, const PassConstants& c,
                  const typename Law::Terms& terms, const AddToSums& into) {
  const int a = row.a;
  const Acting onB = ActingOf(c.group[row.groupOnB]);
  for (int axis = 0; axis < 3; ++axis) {
    const Coordinates& at = *positions.axis[axis];
    const long double atA = at[a];
    long double* sum = into.sums.value[axis];
    long double sumOfA = sum[a];  // unused unless a moves
    for (int n = 0; n < row.runs; ++n) {
      const RowPairs::Run& run = row.run[n];
      const Acting onA = ActingOf(c.group[run.groupOnA]);
      if (run.mirrored) {
        for (int p = run.begin; p < run.end; ++p) {
          const long double shared = Law::Shared(Quotient(row, at, atA, p), terms, p);
          const long double toA = Law::Addend(shared, terms, p, 0, onA);
          sumOfA = Law::Accumulate(sumOfA, toA);
          sum[row.b[p]] = Law::Accumulate(sum[row.b[p]], -toA);
        }
      } else {
        for (int p = run.begin; p < run.end; ++p) {
          const long double shared = Law::Shared(Quotient(row, at, atA, p), terms, p);
          if (row.aMoves) sumOfA = Law::Accumulate(sumOfA, Law::Addend(shared, terms, p, 0, onA));
          sum[row.b[p]] = Law::Accumulate(sum[row.b[p]], -Law::Addend(shared, terms, p, 1, onB));
        }
      }
    }
    if (row.aMoves) sum[a] = sumOfA;
  }
}

// Row i of the present taons: the pairs (a, b), b later and moving; their distances, then
// the law's terms, then the addends of both directions of each pair.
template <typename Law, typename Into>
void FormRow(const PairPositions& positions, const PassConstants& c, const PresentTaons& present,
             int i, const Into& into) {
  RowPairs row;
  row.a = present.taon[i];
  row.aMoves = c.Moves(row.a);
  row.groupOnB = c.GroupOf(row.a);
  for (int m = i + 1; m < present.count; ++m) {
    const int b = present.taon[m];
    // The moving taons are a suffix of the present ones, so a row of a moving taon pairs
    // it with every later taon: its sum gets all it adds in ascending order, here and in
    // FinishSumOf. Only rows of taons that stay skip the pairs that are no one's sum.
    if (!c.Moves(b)) {
      assert(!row.aMoves);
      continue;
    }
    const int p = row.count++;
    row.b[p] = b;
    row.groupOnA[p] = c.GroupOf(b);
    row.mirrored[p] = row.aMoves && (row.groupOnA[p] == row.groupOnB || c.groupsAlike);
  }

  for (int p = 0; p < row.count; ++p) {
    if (p == 0 || row.groupOnA[p] != row.groupOnA[p - 1])
      row.run[row.runs++] = {p, p, row.groupOnA[p], row.mirrored[p]};
    row.run[row.runs - 1].end = p + 1;
  }

  const int a = row.a;
  const long double atA[3] = {(*positions.axis[0])[a], (*positions.axis[1])[a],
                              (*positions.axis[2])[a]};
  for (int p = 0; p < row.count; ++p) {
    const int b = row.b[p];
    row.sign[p] = static_cast<double>(c.Sign(a, b));
    long double d[3];
    for (int axis = 0; axis < 3; ++axis) d[axis] = atA[axis] - (*positions.axis[axis])[b];
    row.rSquared[p] = (d[0] * d[0] + d[1] * d[1]) + d[2] * d[2];
  }
  typename Law::Terms terms;
  for (int p = 0; p < row.count; ++p) {
    const long double r = Sqrt(row.rSquared[p]);
    row.r[p] = r;
    Law::FromRoot(row, p, r, c, terms);
  }
  Law::Form(row, c, terms);
  PlaceAddends<Law>(row, positions, c, terms, into);
}

// The sum of k continues with what the earlier taons j add, from their rows, then with
// what the later ones add, from k's own row. Every present taon after a moving k moves,
// so k's row holds a pair for each of them (the moving taons are a suffix).
template <typename Law>
void FinishSumOf([[maybe_unused]] const PassConstants& c, const PresentTaons& present,
                 const StoredRows& stored, int front, int m, const PassAccelerations& sums,
                 long double out[3]) {
  const int k = present.taon[m];
  assert(c.Moves(k));
  long double x = sums.value[0][k], y = sums.value[1][k], z = sums.value[2][k];
  for (int n = front; n < m; ++n) {
    const int j = present.taon[n];
    const PairAddends& addends = *stored.row[n];
    if (addends.mirrored[j][k]) {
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
  const PairAddends* ownRow = stored.row[m];  // none for the last taon, which has no row
  for (int n = m + 1; n < present.count; ++n) {
    assert(c.Moves(present.taon[n]));
    const long double* addend = ownRow->toFirst[k][present.taon[n]];
    x = Law::Accumulate(x, addend[0]);
    y = Law::Accumulate(y, addend[1]);
    z = Law::Accumulate(z, addend[2]);
  }
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

// Calls f with the law of the pass's formula (a value of its type).
template <typename F>
void WithLaw(const PassConstants& c, F f) {
  switch (c.formula) {
    case Formula::E:
      f(ExponentialLaw{});
      break;
    case Formula::PE:
      f(PolyExponentialLaw{});
      break;
    case Formula::PES:
      f(PolyExpSumLaw{});
      break;
  }
}

}  // namespace

void FormAccelerationsAlone(const PairPositions& positions, const PassConstants& constants,
                            const PresentTaons& present, PassAccelerations& accel) {
  ClearSums(present, accel);
  WithLaw(constants, [&](auto law) {
    using Law = decltype(law);
    for (int i = 0; i + 1 < present.count; ++i)
      FormRow<Law>(positions, constants, present, i, AddToSums{accel});
  });
}

void ClearSums(const PresentTaons& present, PassAccelerations& sums) {
  for (int m = 0; m < present.count; ++m)
    for (auto& component : sums.value) component[present.taon[m]] = 0;
}

void AddRow(const PairPositions& positions, const PassConstants& constants,
            const PresentTaons& present, int i, PassAccelerations& sums) {
  WithLaw(constants, [&](auto law) {
    FormRow<decltype(law)>(positions, constants, present, i, AddToSums{sums});
  });
}

void StoreRow(const PairPositions& positions, const PassConstants& constants,
              const PresentTaons& present, int i, PairAddends& addends) {
  WithLaw(constants, [&](auto law) {
    FormRow<decltype(law)>(positions, constants, present, i, StoreAddends{addends});
  });
}

void FinishSum(const PassConstants& constants, const PresentTaons& present,
               const StoredRows& stored, int front, int m, const PassAccelerations& sums,
               long double out[3]) {
  WithLaw(constants, [&](auto law) {
    FinishSumOf<decltype(law)>(constants, present, stored, front, m, sums, out);
  });
}
