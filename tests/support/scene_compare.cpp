/*
 * Compares two scenes in a fixed order: the stored scalars, then fifteen coordinate arrays slot by
 * slot, then Exists. It returns the name of the first value that differs, such as "Uxn[17]", or an
 * empty string. Floats match only when their first Float80Bytes bytes are identical, so 0 and -0
 * differ.
 */
#include "tests/support/scene_compare.h"

#include <cstring>

#include "model/float80.h"

namespace {

bool SameFloat(const long double& a, const long double& b) {
  // Comparing bytes instead of using == makes 0 and -0 differ, and makes a NaN equal a NaN with
  // the same bytes.
  return std::memcmp(&a, &b, Float80Bytes) == 0;
}

}  // namespace

std::string FirstDifference(const Scene& a, const Scene& b) {
  static const char* const scalarNames[] = {"dt", "A1", "B1", "C1", "D1", "F1",
                                            "A2", "B2", "C2", "D2", "F2"};
  const auto scalarsA = a.StoredScalars(), scalarsB = b.StoredScalars();
  // scalarNames must list the scalars in StoredScalars' order; the count comes from scalarsA.
  for (std::size_t n = 0; n < scalarsA.size(); ++n)
    if (!SameFloat(*scalarsA[n], *scalarsB[n])) return scalarNames[n];

  struct Named {
    const char* name;
    // A pointer to member lets one loop walk all fifteen arrays of both scenes.
    Coordinates Scene::*array;
  };
  static const Named arrays[] = {
      {"X", &Scene::X},         {"Y", &Scene::Y},         {"Z", &Scene::Z},
      {"Ux", &Scene::Ux},       {"Uy", &Scene::Uy},       {"Uz", &Scene::Uz},
      {"Xn", &Scene::Xn},       {"Yn", &Scene::Yn},       {"Zn", &Scene::Zn},
      {"Uxn", &Scene::Uxn},     {"Uyn", &Scene::Uyn},     {"Uzn", &Scene::Uzn},
      {"DrawX", &Scene::DrawX}, {"DrawY", &Scene::DrawY}, {"DrawZ", &Scene::DrawZ}};
  for (const Named& named : arrays)
    for (int k = 1; k <= Scene::TaonCount; ++k)
      if (!SameFloat((a.*named.array)[k], (b.*named.array)[k]))
        return std::string(named.name) + "[" + std::to_string(k) + "]";
  for (int k = 1; k <= Scene::TaonCount; ++k)
    if (a.Exists[k] != b.Exists[k]) return "Exists[" + std::to_string(k) + "]";
  return "";
}
