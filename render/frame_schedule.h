#pragma once
// Which steps of a run become frames (of a trajectory, a recording or a movie): the start
// and each pass whose step number is a multiple of every, and the step the run ends at,
// whatever it is, so that the last state is always there.

#include <cstdint>

inline bool IsFrameStep(std::int64_t step, std::int64_t every) {
  return step % every == 0;
}

// The step of the next frame after step in a run that ends at step last (0 <= step < last):
// the next multiple of every, or last when that comes first. A run can go from frame to
// frame in pieces of this length.
inline std::int64_t NextFrameStep(std::int64_t step, std::int64_t every, std::int64_t last) {
  const std::int64_t next = (step / every + 1) * every;
  return next < last ? next : last;
}

// The frames of a run of passes from step first (first and passes not negative, every
// at least 1).
inline std::int64_t FrameCount(std::int64_t first, std::int64_t passes, std::int64_t every) {
  const std::int64_t last = first + passes;
  const std::int64_t multiples = last / every - (first + every - 1) / every + 1;
  return multiples + (IsFrameStep(last, every) ? 0 : 1);
}
