#pragma once
// The two taon groups: the last Group2Size slots form group 2, the others group 1. A
// taon acts on the others with the parameters of its group, and the window colours the
// groups apart under Gravoscope.

#include "model/taon_array.h"

// The first taon of group 2.
constexpr int FirstOfGroup2(int group2Size) {
  return TaonSlots - group2Size + 1;
}

constexpr bool InGroup2(int j, int group2Size) {
  return j >= FirstOfGroup2(group2Size);
}
