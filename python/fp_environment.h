#pragma once
// The floating-point environment kes2 works in (round to nearest, 64-bit precision, no
// traps, no flags raised) for the life of a guard, whatever the interpreter or another
// library (through ctypes, say) left in this thread's; the caller's comes back
// afterwards, its flags too. Runs hold one, and so does every reading of decimal text, so
// that "0.1" is always the 80-bit value nearest 0.1.

#include <cfenv>

class EngineFpEnvironment {
 public:
  EngineFpEnvironment() {
    std::fegetenv(&saved_);
    std::fesetenv(FE_DFL_ENV);
  }
  ~EngineFpEnvironment() { std::fesetenv(&saved_); }
  EngineFpEnvironment(const EngineFpEnvironment&) = delete;
  EngineFpEnvironment& operator=(const EngineFpEnvironment&) = delete;

 private:
  std::fenv_t saved_;
};
