/*
 * Takes, applies and compares the settings of a pass: the engine controls plus dt and the ten
 * parameters. The scalars are reached through the pointers that the taon state's StoredScalars
 * hands out.
 */
#include "history/run_settings.h"

#include "history/float80_bits.h"

RunSettings TakeRunSettings(const TaonState& taons, const EngineSettings& engine) {
  RunSettings settings;
  settings.engine = engine;
  const auto values = taons.StoredScalars();
  // Taking and putting both index the pointers by position, so scalars follows the order in which
  // StoredScalars lists them.
  for (std::size_t i = 0; i < values.size(); ++i) settings.scalars[i] = *values[i];
  return settings;
}

void PutScalars(const RunSettings& settings, TaonState& taons) {
  const auto values = taons.StoredScalars();
  for (std::size_t i = 0; i < values.size(); ++i) *values[i] = settings.scalars[i];
}

bool SameRunSettings(const RunSettings& a, const RunSettings& b) {
  const EngineSettings& x = a.engine;
  const EngineSettings& y = b.engine;
  if (x.Formula != y.Formula || x.Split != y.Split || x.Scope != y.Scope || x.T1Off != y.T1Off ||
      x.T2Off != y.T2Off || x.T3Off != y.T3Off || x.Blockade != y.Blockade)
    return false;
  // Comparing bits, not values, keeps a NaN parameter from looking like a change on every pass.
  for (std::size_t i = 0; i < a.scalars.size(); ++i)
    if (!SameFloat80Bits(a.scalars[i], b.scalars[i])) return false;
  return true;
}
