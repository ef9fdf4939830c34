#pragma once
// The library calls of the first fast pass over the benchmark scene, made on the calling
// thread alone (helpers would form some rows twice when they are late); recorded once per
// formula.

#include <vector>

#include "bench/library_calls.h"
#include "engine/engine_settings.h"

const std::vector<LibraryCall>& CallsOfAPass(Formula formula);
