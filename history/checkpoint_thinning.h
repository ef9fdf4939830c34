#pragma once
// Which checkpoint to give up when the history has reached its memory budget: recent
// history stays dense, older history gets sparser, so that the time to reach a pass grows
// with its age rather than everywhere at once.

#include <cstdint>
#include <map>
#include <optional>

#include "history/pass_state.h"

struct Checkpoint {
  PassState state;
  double seconds = 0;  // time of the passes from the previous checkpoint up to this one
  bool kept = false;   // the start, or a state that no pass made: never given up
};

using Checkpoints = std::map<std::int64_t, Checkpoint>;

// The checkpoint whose removal costs least: the replay span it would leave, divided by its
// age (its distance from the last position). Never a kept one, nor the newest. Empty when
// none can go.
std::optional<std::int64_t> CheckpointToThin(const Checkpoints& checkpoints, std::int64_t last);

// Removes the checkpoint at position: its passes count towards the next checkpoint.
void ThinCheckpoint(Checkpoints& checkpoints, std::int64_t position);
