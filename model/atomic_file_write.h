#pragma once
// Every file the program writes goes through here: the bytes go to a temporary file in
// the target's folder, which replaces the target only after all of them were written and
// flushed. A failure leaves the previous file untouched, removes the temporary file and
// raises InOutError with the error number of the failed step. Through a symbolic link the
// file it points to is replaced and the link kept; a pipe or a device is written straight.

#include <cstddef>
#include <functional>
#include <string>

void WriteFileReplacing(const std::string& path, const void* data, std::size_t size);

inline void WriteFileReplacing(const std::string& path, const std::string& bytes) {
  WriteFileReplacing(path, bytes.data(), bytes.size());
}

// Tests make a step fail without a full disk: the hook is asked before each step and a
// nonzero errno it returns makes that step fail (a failed Write writes part of the data).
enum class WriteStep { Create, Write, Flush, Close, Rename };
using WriteFaultHook = std::function<int(WriteStep)>;
void SetWriteFaultHook(WriteFaultHook hook);
