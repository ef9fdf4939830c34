/*
 * Builds a fault's message from the exception text, the failing step and the taon; a non-empty
 * upToStep adds the last complete step, which is the fault step minus one.
 */
#include "cli/fault_report.h"

#include "cli/commands.h"

void PrintRunFault(const RunOutcome& outcome, const std::string& upToStep) {
  std::string message = std::string(outcome.fault->what()) + " at step " +
                        std::to_string(outcome.faultStep) + ", taon " +
                        std::to_string(outcome.fault->Taon());
  if (!upToStep.empty()) message += "; " + upToStep + " " + std::to_string(outcome.faultStep - 1);
  PrintError(message);
}
