#pragma once
// Every file the program writes goes through here: the bytes go to a temporary file in
// the target's folder, which replaces the target only after all of them were written and
// flushed. A failure leaves the previous file untouched, removes the temporary file and
// raises InOutError with the error number of the failed step. Through a symbolic link the
// file it points to is replaced and the link kept; a pipe or a device is written straight,
// since renaming over it would destroy it. A name of an open descriptor (/dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N) is written through that descriptor, never
// replaced: behind it may be a file the caller redirected and appends to.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Tests make a step fail without a full disk: the seam is asked before each step and a
// nonzero errno it returns makes that step fail (a failed Write writes part of the data).
enum class WriteStep { Create, Write, Flush, Close, Rename };
using WriteFaults = std::function<int(WriteStep)>;

void WriteFileReplacing(const std::string& path, const void* data, std::size_t size,
                        const WriteFaults& faults = {});

// The descriptor a path names (/dev/stdout, /dev/fd/3, /proc/self/fd/3), if it names one.
std::optional<int> DescriptorNamedBy(const std::string& path);

// The same guarantee for a file written piece by piece (a trajectory that grows with the
// run): the target is replaced only by Commit(). Any failure raises InOutError and
// abandons the file; so does destruction before Commit().
class ReplacingFile {
 public:
  // Creates the temporary file, so that a target that cannot be written is known at once.
  explicit ReplacingFile(std::string path, WriteFaults faults = {});
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void Write(const void* data, std::size_t size);
  void Commit();  // flush, close and rename over the target
  // Removes the temporary file; the target stays as it was. Safe to call at any time.
  void Abandon() noexcept;
  // A pipe, a device or a descriptor, written in place: what was written stays written.
  bool WritesInPlace() const { return straight_; }

 private:
  [[noreturn]] void Fail(int err);
  void OpenStraight();
  void OpenDescriptor(int fd);
  int Fault(WriteStep step) const;
  std::string path_;
  WriteFaults faults_;
  std::string file_;  // the file replaced: the target, or the file behind its links
  std::string temp_;
  int fd_ = -1;
  bool straight_ = false;  // a pipe or a device, written in place
};

inline void WriteFileReplacing(const std::string& path, const std::string& bytes,
                               const WriteFaults& faults = {}) {
  WriteFileReplacing(path, bytes.data(), bytes.size(), faults);
}
