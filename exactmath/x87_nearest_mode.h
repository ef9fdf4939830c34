#pragma once
// The x87 control word set to round to nearest with 64-bit precision while an exact
// function runs, and given back after. The error bounds of the exact functions hold only
// in that mode; a caller may have set another rounding direction (fesetround) or a
// shorter precision. Reading the control word is cheap; it is written only when it differs.

#include <cstdint>

class X87NearestMode {
 public:
  X87NearestMode() {
    asm volatile("fnstcw %0" : "=m"(saved_));
    changed_ = (saved_ & ModeBits) != Nearest64;
    if (changed_) {
      const std::uint16_t wanted = static_cast<std::uint16_t>((saved_ & ~ModeBits) | Nearest64);
      asm volatile("fldcw %0" : : "m"(wanted));
    }
  }
  ~X87NearestMode() {
    if (changed_) asm volatile("fldcw %0" : : "m"(saved_));
  }
  // Passes a value through unchanged, in order with the control word writes: what is
  // computed from the result of Fence after the constructor runs in the nearest mode, and a
  // result passed through Fence before the destructor is computed before it.
  long double Fence(long double x) const {
    asm volatile("" : "+t"(x));
    return x;
  }
  // The same for an argument, left in memory: its fields are then read where it lies,
  // not from a store of the register the reading would wait for.
  void FenceInMemory(long double& x) const { asm volatile("" : "+m"(x)); }

  X87NearestMode(const X87NearestMode&) = delete;
  X87NearestMode& operator=(const X87NearestMode&) = delete;

 private:
  static constexpr std::uint16_t ModeBits = 0x0f00;   // rounding control and precision control
  static constexpr std::uint16_t Nearest64 = 0x0300;  // to nearest, 64-bit significand
  std::uint16_t saved_;
  bool changed_;
};
