#pragma once
// A run's trajectory as CSV: a header row, then one row per present taon at step 0, after
// every K-th pass and at the last step: step,taon,x,y,z,u(x),u(y),u(z), the numbers with
// 21 significant digits so that every 80-bit value reads back exactly. Rows go to disk
// through a buffer of fixed size as the run goes: memory does not grow with the run.
// The file replaces its target only when it is complete; a failed write abandons it and
// leaves the target as it was. A reader that closes its pipe early (`| head`) ends the
// rows quietly.

#include <cstdint>
#include <optional>
#include <string>

#include "cli/careful_output.h"
#include "model/taon_state.h"

class TrajectoryFile {
 public:
  // Opens the output ("-" for standard output); raises OutputError when that is impossible.
  TrajectoryFile(const std::string& path, std::int64_t every);

  // Writes the rows of taons.StepNumber when it is a multiple of every. After a failed
  // write, does nothing: Failure() says what happened.
  void Record(const TaonState& taons);
  // Writes the rows of the final state unless already written; the file is then ready
  // for CommitOutputs, unless Failure() says otherwise.
  void Complete(const TaonState& taons);

  // The error message of the first failed write, with the step it happened at.
  const std::optional<std::string>& Failure() const { return failure_; }
  CarefulOutput& Output() { return file_; }

 private:
  void AppendRows(const TaonState& taons);
  void Flush();
  template <typename Action>
  void Guarded(const TaonState& taons, Action action);

  CarefulOutput file_;
  std::int64_t every_;
  std::int64_t lastStepWritten_ = -1;
  std::string buffer_;
  std::optional<std::string> failure_;
};
