#pragma once
// Scenes for tests and benchmarks, built the same way everywhere.

#include <cstdint>
#include <string>

#include "model/scene.h"

// Puts a present taon at slot k, at rest unless velocities are given, with its next-step
// and drawing copies in line.
void PlaceTaon(Scene& scene, int k, long double x, long double y, long double z, long double ux = 0,
               long double uy = 0, long double uz = 0);

// A1..F2 all set to value.
void SetAllParameters(Scene& scene, long double value);

// Two taons at rest at (0,0,0) (slot a) and (1,0,0) (slot b), all parameters 1, dt 0.001.
Scene TwoTaonScene(int a = 1, int b = 2);

// Taon 1 flying at taon 2 at rest, dt 0.25, every parameter 1: under PES with every term
// off nothing accelerates, taon 1 reaches taon 2 after three exact passes, and the fourth
// pass divides 0 by 0.
Scene CollidingPairScene();

// A deterministic scene of `taons` present taons in the first slots (or spread over all
// 60 when spread is true), positions in a ball of radius 3 at least 0.3 apart, small
// velocities, parameters between 0.5 and 3, dt 0.001.
Scene RandomScene(std::uint64_t seed, int taons, bool spread = false);

// Writes scene to fileName as a scene file, through a copy's record buffer: scene stays
// as it is, and a temporary scene can be written.
void WriteSceneCopy(const Scene& scene, const std::string& fileName);

// A small deterministic pseudo-random generator (the same sequence on every build).
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // Uniform in [low, high).
  long double Uniform(long double low, long double high);
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_;
};
