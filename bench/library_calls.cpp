#include "bench/library_calls.h"

#include <atomic>
#include <cmath>

extern "C" {
long double __real_expl(long double x);
long double __real_logl(long double x);
long double __real_sqrtl(long double x);
}

// Read by the wrappers below, which stay out of the way unless a recording is alive: they
// leave the argument where the caller put it and jump on to the library, since moving an
// 80-bit argument once more (a store and a reload the library waits for) costs a good
// part of a call.
extern "C" {
std::atomic<bool> kes_library_recording{false};
}

namespace {

std::vector<LibraryCall> recorded;

}  // namespace

// The recording side of each wrapper: same signature, so the wrapper jumps to it with the
// caller's stack as it is.
extern "C" {
long double kes_record_expl(long double x) {
  recorded.push_back({LibraryFunction::Exp, x});
  return __real_expl(x);
}
long double kes_record_logl(long double x) {
  recorded.push_back({LibraryFunction::Log, x});
  return __real_logl(x);
}
long double kes_record_sqrtl(long double x) {
  recorded.push_back({LibraryFunction::Sqrt, x});
  return __real_sqrtl(x);
}
}

#define KES_WRAP(name)                           \
  asm(".text\n"                                  \
      ".p2align 4\n"                             \
      ".globl __wrap_" #name                     \
      "\n"                                       \
      ".type __wrap_" #name                      \
      ", @function\n"                            \
      "__wrap_" #name                            \
      ":\n"                                      \
      "  cmpb $0, kes_library_recording(%rip)\n" \
      "  jne kes_record_" #name                  \
      "\n"                                       \
      "  jmp __real_" #name                      \
      "@PLT\n"                                   \
      ".size __wrap_" #name ", .-__wrap_" #name "\n");
KES_WRAP(expl)
KES_WRAP(logl)
KES_WRAP(sqrtl)

LibraryCallRecording::LibraryCallRecording() {
  recorded.clear();
  recorded.reserve(1 << 17);
  kes_library_recording.store(true);
}

LibraryCallRecording::~LibraryCallRecording() {
  kes_library_recording.store(false);
}

std::vector<LibraryCall> LibraryCallRecording::Take() {
  kes_library_recording.store(false);
  return std::move(recorded);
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
  for (const long double x : arguments.exp) kept += ::expl(x);
  for (const long double x : arguments.log) kept += ::logl(x);
  for (const long double x : arguments.sqrt) kept += ::sqrtl(x);
  return kept;
}
