#pragma once
// Floating-point faults: invalid operation, division by zero and overflow end a pass.
// They are read from the status flags (underflow, denormal and inexact stay silent).

#include "model/user_error.h"

enum class FaultKind { InvalidOperation, DivisionByZero, Overflow };

const char* FaultMessage(FaultKind kind);

class FloatingPointFault : public UserError {
 public:
  FloatingPointFault(FaultKind kind, int taon)
      : UserError(FaultMessage(kind)), kind_(kind), taon_(taon) {}
  FaultKind Kind() const { return kind_; }
  int Taon() const { return taon_; }  // the taon whose update faulted

 private:
  FaultKind kind_;
  int taon_;
};

void ClearFaultFlags();

// True when a fault flag is raised; kind is the one to report (division by zero before
// overflow before invalid operation).
bool FaultFlagRaised(FaultKind& kind);

// Throws FloatingPointFault for taon when a fault flag is raised.
void RaiseOnFaultFlag(int taon);

// Makes sure value has been computed before the flags are looked at.
inline void Materialize(long double& value) {
  asm volatile("" : "+m"(value) : : "memory");
}
