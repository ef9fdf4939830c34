/*
 * Maps fault kinds to messages, and clears or tests the invalid, division-by-zero and overflow
 * flags of the floating-point environment.
 */
#include "engine/fp_fault.h"

#include <cfenv>

const char* FaultMessage(FaultKind kind) {
  switch (kind) {
    case FaultKind::InvalidOperation:
      return "Invalid floating point operation";
    case FaultKind::DivisionByZero:
      return "Floating point division by zero";
    case FaultKind::Overflow:
      return "Floating point overflow";
  }
  // Reached only for a value outside the enumeration.
  return "Floating point fault";
}

void ClearFaultFlags() {
  std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

bool FaultFlagRaised(FaultKind& kind) {
  const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised == 0) return false;
  if (raised & FE_DIVBYZERO)
    kind = FaultKind::DivisionByZero;
  else if (raised & FE_OVERFLOW)
    kind = FaultKind::Overflow;
  else
    kind = FaultKind::InvalidOperation;
  return true;
}

void RaiseOnFaultFlag(int taon) {
  FaultKind kind;
  // The flags stay raised after the throw; only ClearFaultFlags resets them.
  if (FaultFlagRaised(kind)) throw FloatingPointFault(kind, taon);
}
