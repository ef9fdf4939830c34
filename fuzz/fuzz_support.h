#pragma once
// Shared pieces of the fuzz targets: a scratch folder for files and the x87 state.

#include <cstdint>
#include <cstdlib>
#include <string>

// A file name in a folder private to this fuzzing process, in memory (/dev/shm) where
// possible so that the many small writes cost little. The folder is removed at exit.
std::string ScratchFile(const std::string& name);

// Writes bytes as the whole content of path (a plain write, not the program's own).
void PutFile(const std::string& path, const std::uint8_t* data, std::size_t size);
std::string GetFile(const std::string& path);

// The x87 control word (exception masks, precision, rounding), status word and tag word.
// A pass must leave the control word as it found it and the register stack empty.
struct X87State {
  std::uint16_t control;
  std::uint16_t status;
  std::uint16_t tags;  // 0xFFFF: all eight registers empty
};
X87State ReadX87State();
std::uint32_t ReadMxcsr();

// Stops the fuzzer with a message: libFuzzer reports the input that led here.
[[noreturn]] void FuzzFailure(const std::string& what);

#define FUZZ_CHECK(condition, what)      \
  do {                                   \
    if (!(condition)) FuzzFailure(what); \
  } while (0)
