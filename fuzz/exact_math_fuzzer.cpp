// Exp and Ln on any 80-bit pattern (the first 10 bytes), in the rounding mode chosen by the
// 11th byte: value and fault flags as MPFR's exactly rounded result says, whatever the
// caller's mode, and the x87 left as found (control word, empty register stack).

#include <cfenv>
#include <cstring>

#include "exactmath/exact_math.h"
#include "exactmath/float80_bits.h"
#include "fuzz/fuzz_support.h"
#include "model/float80.h"
#include "tests/exactmath/mpfr_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < Float80Bytes) return 0;
  long double x;
  LoadFloat80(data, x);
  const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  const int mode = size > Float80Bytes ? modes[data[Float80Bytes] % 4] : FE_TONEAREST;

  // What a basic operation reads from x: odd encodings and signalling NaNs raise invalid
  // there and give a quiet NaN; a pseudo-denormal is read as its value.
  std::feclearexcept(FE_ALL_EXCEPT);
  long double read = AsOperand(x);
  asm volatile("" : "+m"(read) : : "memory");
  const int readFlags = std::fetestexcept(FE_INVALID);

  const ReferenceFunction references[] = {ReferenceExp, ReferenceLn};
  const ExactFunction functions[] = {Exp, Ln};
  for (int n = 0; n < 2; ++n) {
    Expected expected = references[n](read);
    expected.flags |= readFlags;
    std::fesetround(mode);
    const X87State before = ReadX87State();
    std::feclearexcept(FE_ALL_EXCEPT);
    long double got = functions[n](x);
    asm volatile("" : "+m"(got) : : "memory");
    const int flags = std::fetestexcept(FaultFlags);
    const X87State after = ReadX87State();
    std::fesetround(FE_TONEAREST);
    FUZZ_CHECK(after.control == before.control && after.tags == 0xFFFF,
               "the x87 was not left as found");
    const bool bothNaN = got != got && expected.value != expected.value;
    FUZZ_CHECK(bothNaN || std::memcmp(&got, &expected.value, Float80Bytes) == 0,
               "value: " + Disagreement(functions[n], references[n], read));
    FUZZ_CHECK(flags == expected.flags,
               "flags: " + Disagreement(functions[n], references[n], read));
  }
  return 0;
}
