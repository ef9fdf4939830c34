/*
 * Builds Scene values for tests. PlaceTaon writes one slot's position, velocity and presence byte,
 * then calls AlignCopies with the scene in both places. The other builders choose slots, values
 * and dt around it. RandomScene takes every number from one SplitMix64 seeded by the caller, so
 * the same seed and count give the same scene.
 */
#include "tests/support/scene_builders.h"

#include <cmath>
#include <memory>
#include <vector>

#include "model/scene_file.h"

void PlaceTaon(Scene& scene, int k, long double x, long double y, long double z, long double ux,
               long double uy, long double uz) {
  scene.X[k] = x;
  scene.Y[k] = y;
  scene.Z[k] = z;
  scene.Ux[k] = ux;
  scene.Uy[k] = uy;
  scene.Uz[k] = uz;
  scene.Exists[k] = 1;
  AlignCopies(scene, scene, k);
}

void SetAllParameters(Scene& scene, long double value) {
  for (long double* p : scene.StoredScalars()) *p = value;
  // StoredScalars includes dt, which FirstDifference names first, so the loop also sets dt and it
  // is put back here.
  scene.dt = 0.001L;
}

Scene TwoTaonScene(int a, int b) {
  Scene scene;
  SetAllParameters(scene, 1);
  scene.dt = 0.001L;
  PlaceTaon(scene, a, 0, 0, 0);
  PlaceTaon(scene, b, 1, 0, 0);
  return scene;
}

void WriteSceneCopy(const Scene& scene, const std::string& fileName) {
  const auto copy = std::make_unique<Scene>(scene);
  // WriteSceneFile gets the copy in both of its places, so the caller's scene is never handed to
  // it.
  WriteSceneFile(*copy, *copy, fileName);
}

std::uint64_t SplitMix64::Next() {
  // The state moves on by a fixed step at each call; the result depends only on the seed and the
  // number of calls.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

long double SplitMix64::Uniform(long double low, long double high) {
  // The top 53 bits divided by 2^53 give a unit in [0, 1). For example, 2^52 gives 0.5, so
  // Uniform(-3, 3) returns 0.
  const long double unit = static_cast<long double>(Next() >> 11) / 9007199254740992.0L;
  return low + (high - low) * unit;
}

Scene RandomScene(std::uint64_t seed, int taons, bool spread) {
  SplitMix64 random(seed);
  Scene scene;
  for (long double* p : scene.StoredScalars()) *p = random.Uniform(0.5L, 3);
  scene.dt = 0.001L;

  std::vector<int> slots;
  for (int k = 1; k <= Scene::TaonCount; ++k) slots.push_back(k);
  if (spread) {
    // This is a Fisher–Yates shuffle of slots 1..TaonCount; Below(n + 1) picks in [0, n]. Without
    // spread, taon n goes to slot n + 1.
    for (int n = Scene::TaonCount - 1; n > 0; --n) std::swap(slots[n], slots[random.Below(n + 1)]);
  }
  struct Point {
    long double x, y, z;
  };
  std::vector<Point> placed;
  for (int n = 0; n < taons && n < Scene::TaonCount; ++n) {
    Point p{};
    bool clear = false;
    // A point is drawn in the cube [-3, 3)^3 and kept only if it lies inside radius 3 (squared 9)
    // and at least 0.3 (squared 0.09) from every point placed so far.
    while (!clear) {
      p = {random.Uniform(-3, 3), random.Uniform(-3, 3), random.Uniform(-3, 3)};
      clear = p.x * p.x + p.y * p.y + p.z * p.z <= 9;
      for (const Point& q : placed) {
        const long double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
        if (dx * dx + dy * dy + dz * dz < 0.09L) clear = false;
      }
    }
    placed.push_back(p);
    PlaceTaon(scene, slots[n], p.x, p.y, p.z, random.Uniform(-0.1L, 0.1L),
              random.Uniform(-0.1L, 0.1L), random.Uniform(-0.1L, 0.1L));
  }
  return scene;
}

Scene CollidingPairScene() {
  Scene scene;
  SetAllParameters(scene, 1);
  // Speed 1 with dt 0.25 covers 0.25 per pass, so the 0.75 gap to taon 2 closes after three passes
  // if nothing accelerates.
  scene.dt = 0.25L;
  PlaceTaon(scene, 1, 0, 0, 0, 1, 0, 0);
  PlaceTaon(scene, 2, 0.75L, 0, 0);
  return scene;
}
