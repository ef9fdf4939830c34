/*
 * Writes the trajectory rows into a string buffer, which is flushed to a CarefulOutput once it
 * holds a megabyte, and at Complete. Every write goes through Guarded. Guarded turns the first
 * OutputError into a stored message with its step, abandons the output and drops the buffer; after
 * that, nothing more is written.
 */
#include "cli/trajectory_file.h"

#include "cli/cli_errors.h"
#include "model/number_text.h"
#include "render/frame_schedule.h"

namespace {

constexpr std::size_t BufferBytes = 1 << 20;     // written out once this full
constexpr std::size_t StepRowsBytes = 64 << 10;  // 60 rows of at most about 200 characters
constexpr const char* HeaderRow = "step,taon,x,y,z,u(x),u(y),u(z)\n";

}  // namespace

TrajectoryFile::TrajectoryFile(const std::string& path, std::int64_t every)
    : file_(path), every_(every) {
  // The room reserved past the flush threshold lets one more step's rows fit into a nearly full
  // buffer.
  buffer_.reserve(BufferBytes + StepRowsBytes);
  buffer_ += HeaderRow;
}

void TrajectoryFile::Record(const TaonState& taons) {
  if (file_.ReaderGone()) return;  // nobody reads the rows any more
  if (IsFrameStep(taons.StepNumber, every_)) Guarded(taons, [&] { AppendRows(taons); });
}

void TrajectoryFile::Complete(const TaonState& taons) {
  Guarded(taons, [&] {
    // The final step is skipped when Record already wrote it, so its rows never appear twice.
    if (lastStepWritten_ != taons.StepNumber) AppendRows(taons);
    Flush();
  });
}

template <typename Action>
void TrajectoryFile::Guarded(const TaonState& taons, Action action) {
  // After the first failure, every call does nothing.
  if (failure_) return;
  try {
    action();
  } catch (const OutputError& e) {
    failure_ = std::string(e.what()) + " at step " + std::to_string(taons.StepNumber);
    file_.Abandon();
    // Assigning a new string also frees the reserved megabyte, which clear would keep.
    buffer_ = std::string();
  }
}

void TrajectoryFile::AppendRows(const TaonState& taons) {
  const std::string step = std::to_string(taons.StepNumber);
  // Slots run from 1 to TaonCount; absent slots give no row.
  for (int k = 1; k <= TaonState::TaonCount; ++k) {
    if (!taons.Present(k)) continue;
    buffer_ += step;
    buffer_ += ',';
    buffer_ += std::to_string(k);
    for (const Coordinates* values :
         {&taons.X, &taons.Y, &taons.Z, &taons.Ux, &taons.Uy, &taons.Uz}) {
      buffer_ += ',';
      buffer_ += FormatFloatExact((*values)[k]);
    }
    buffer_ += '\n';
  }
  lastStepWritten_ = taons.StepNumber;
  if (buffer_.size() >= BufferBytes) Flush();
}

void TrajectoryFile::Flush() {
  file_.Write(buffer_.data(), buffer_.size());
  buffer_.clear();
}
