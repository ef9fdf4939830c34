/*
 * Finds and removes the checkpoint whose loss costs least for its age. A caller gets a candidate
 * from CheckpointToThin and hands it to ThinCheckpoint, which folds that checkpoint's pass time
 * into the next one.
 */
#include "history/checkpoint_thinning.h"

#include <iterator>

std::optional<std::int64_t> CheckpointToThin(const Checkpoints& checkpoints, std::int64_t last) {
  std::optional<std::int64_t> best;
  double bestCost = 0;
  for (auto it = checkpoints.begin(); it != checkpoints.end(); ++it) {
    const auto next = std::next(it);
    if (next == checkpoints.end()) break;  // the newest stays
    if (it->second.kept) continue;
    const double span = it->second.seconds + next->second.seconds;
    // Adding one keeps the age above zero. For example, a checkpoint at 90 with spans 0.1 and 0.2,
    // and last 100, costs 0.3/11, about 0.027.
    const double cost = span / static_cast<double>(last - it->first + 1);
    // Ties go to the oldest.
    if (!best || cost < bestCost) {
      best = it->first;
      bestCost = cost;
    }
  }
  return best;
}

void ThinCheckpoint(Checkpoints& checkpoints, std::int64_t position) {
  const auto it = checkpoints.find(position);
  if (it == checkpoints.end()) return;
  const auto next = std::next(it);
  // The next checkpoint's seconds then cover the whole gap back to the surviving checkpoint before
  // it.
  if (next != checkpoints.end()) next->second.seconds += it->second.seconds;
  checkpoints.erase(it);
}
