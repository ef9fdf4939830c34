#pragma once
// The calls of Exp, Ln and Sqrt the law makes, seen by the benchmark build: kes_bench links
// with those functions wrapped (--wrap), so every call the engine makes passes through
// here. While a recording is alive, the calls of every thread are recorded (record one
// thread only); while a CLibraryMath is alive, Exp and Ln are the C library's expl and
// logl instead of ours, the engine as it was before it had its own (the comparison the
// literal pass is timed with). Otherwise a call costs one load and a branch more.

#include <cstddef>
#include <vector>

enum class LibraryFunction { Exp, Log, Sqrt };

struct LibraryCall {
  LibraryFunction function;
  long double argument;
};

class LibraryCallRecording {
 public:
  LibraryCallRecording();
  ~LibraryCallRecording();
  LibraryCallRecording(const LibraryCallRecording&) = delete;
  LibraryCallRecording& operator=(const LibraryCallRecording&) = delete;

  std::vector<LibraryCall> Take();
};

class CLibraryMath {
 public:
  CLibraryMath();
  ~CLibraryMath();
  CLibraryMath(const CLibraryMath&) = delete;
  CLibraryMath& operator=(const CLibraryMath&) = delete;
};

// The arguments of recorded calls, one list per function.
struct CallArguments {
  std::vector<long double> exp, log, sqrt;
};
CallArguments ArgumentsByFunction(const LibraryCall* calls, std::size_t count);

// Makes the calls again with the same arguments and nothing else between them, a
// function at a time, so that no choice between functions stands in their way: the least
// time those calls can take. Returns a value formed from the results, to keep alive.
long double ReplayLibraryCalls(const CallArguments& arguments);
