#pragma once
// Bit-for-bit comparison of the values the engine reads and writes.

#include <string>

#include "model/scene.h"

// The first value in which a and b differ in any of their 10 bytes, named like "Uxn[17]",
// or "" when the current, next-step and drawing arrays, dt, the ten parameters and Exists
// are all the same.
std::string FirstDifference(const Scene& a, const Scene& b);

inline bool SameEngineState(const Scene& a, const Scene& b) {
  return FirstDifference(a, b).empty();
}
