#include "bench/library_calls.h"

#include <atomic>
#include <cmath>

#include "exactmath/exact_math.h"

// The functions as the library defines them, reached past the wrapping (their mangled
// names: Exp(long double) is _Z3Expe).
extern "C" {
long double __real__Z3Expe(long double x);
long double __real__Z2Lne(long double x);
long double __real__Z4Sqrte(long double x);
}

// Read by the wrappers below, which stay out of the way unless a recording or the C
// library's functions are asked for: they leave the argument where the caller put it and
// jump on to the function, since moving an 80-bit argument once more (a store and a reload
// the function waits for) costs a good part of a call.
extern "C" {
std::atomic<bool> kes_math_diverted{false};
}

namespace {

std::vector<LibraryCall> recorded;
bool recording = false;
bool cLibrary = false;

void Divert() {
  kes_math_diverted.store(recording || cLibrary);
}

}  // namespace

// The diverted side of each wrapper: same signature, so the wrapper jumps to it with the
// caller's stack as it is.
extern "C" {
long double kes_divert__Z3Expe(long double x) {
  if (recording) recorded.push_back({LibraryFunction::Exp, x});
  return cLibrary ? ::expl(x) : __real__Z3Expe(x);
}
long double kes_divert__Z2Lne(long double x) {
  if (recording) recorded.push_back({LibraryFunction::Log, x});
  return cLibrary ? ::logl(x) : __real__Z2Lne(x);
}
long double kes_divert__Z4Sqrte(long double x) {
  if (recording) recorded.push_back({LibraryFunction::Sqrt, x});
  return __real__Z4Sqrte(x);
}
}

#define KES_WRAP(name)                       \
  asm(".text\n"                              \
      ".p2align 4\n"                         \
      ".globl __wrap_" #name                 \
      "\n"                                   \
      ".type __wrap_" #name                  \
      ", @function\n"                        \
      "__wrap_" #name                        \
      ":\n"                                  \
      "  cmpb $0, kes_math_diverted(%rip)\n" \
      "  jne kes_divert_" #name              \
      "\n"                                   \
      "  jmp __real_" #name                  \
      "\n"                                   \
      ".size __wrap_" #name ", .-__wrap_" #name "\n");
KES_WRAP(_Z3Expe)
KES_WRAP(_Z2Lne)
KES_WRAP(_Z4Sqrte)

LibraryCallRecording::LibraryCallRecording() {
  recorded.clear();
  recorded.reserve(1 << 17);
  recording = true;
  Divert();
}

LibraryCallRecording::~LibraryCallRecording() {
  recording = false;
  Divert();
}

std::vector<LibraryCall> LibraryCallRecording::Take() {
  recording = false;
  Divert();
  return std::move(recorded);
}

CLibraryMath::CLibraryMath() {
  cLibrary = true;
  Divert();
}

CLibraryMath::~CLibraryMath() {
  cLibrary = false;
  Divert();
}

CallArguments ArgumentsByFunction(const LibraryCall* calls, std::size_t count) {
  CallArguments arguments;
  for (std::size_t n = 0; n < count; ++n) {
    switch (calls[n].function) {
      case LibraryFunction::Exp:
        arguments.exp.push_back(calls[n].argument);
        break;
      case LibraryFunction::Log:
        arguments.log.push_back(calls[n].argument);
        break;
      case LibraryFunction::Sqrt:
        arguments.sqrt.push_back(calls[n].argument);
        break;
    }
  }
  return arguments;
}

// Through the wrapped functions, as the pass calls them: the floor then carries the same
// small cost of the wrapping as the passes it is compared with.
long double ReplayLibraryCalls(const CallArguments& arguments) {
  long double kept = 0;
  for (const long double x : arguments.exp) kept += Exp(x);
  for (const long double x : arguments.log) kept += Ln(x);
  for (const long double x : arguments.sqrt) kept += Sqrt(x);
  return kept;
}
