#pragma once
// Every file the program writes goes through here: the bytes go to a temporary file in
// the target's folder, which replaces the target only after all of them were written and
// flushed. A failure leaves the previous file untouched, removes the temporary file and
// raises InOutError with the error number of the failed step. Through a symbolic link the
// file it points to is replaced and the link kept; a pipe or a device is written straight,
// since renaming over it would destroy it. A name of an open descriptor (/dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N) is written through that descriptor, never
// replaced: behind it may be a file the caller redirected and appends to (so are other
// spellings of and links to those names). A link that leads nowhere yet is written through:
// the file it names is made; a loop of links is refused (ELOOP).

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "model/path_resolution.h"

// Tests make a step fail without a full disk: the seam is asked before each step and a
// nonzero errno it returns makes that step fail (a failed Write writes part of the data).
enum class WriteStep { Create, Write, Flush, Close, Rename, InPlace };
using WriteFaults = std::function<int(WriteStep)>;

void WriteFileReplacing(const std::string& path, const void* data, std::size_t size,
                        const WriteFaults& faults = {});

// What happens to a result whose target cannot be replaced by a rename.
// Plain: the write fails and the result is removed (the window still holds the scene).
// KeepResult (a command's result that took long to make): a target that a rename would
// change or could not replace (a file with other hard links, of another owner, a mount
// point, another user's file in a sticky folder) is written over in place, so it keeps
// its links, owner, group and mode; when even that fails, the result is kept beside the
// target under a new name (KeptAs()) and the failure still raised.
enum class WhenUnreplaceable { Fail, KeepResult };

// The same guarantee for a file written piece by piece (a trajectory that grows with the
// run): the target is replaced only by Commit(). Any failure raises InOutError and
// abandons the file; so does destruction before Commit().
class ReplacingFile {
 public:
  // Creates the temporary file, so that a target that cannot be written is known at once.
  explicit ReplacingFile(std::string path, WriteFaults faults = {},
                         WhenUnreplaceable care = WhenUnreplaceable::Fail);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void Write(const void* data, std::size_t size);
  void Commit();  // flush, close and rename over the target
  // Removes the temporary file; the target stays as it was. Safe to call at any time.
  void Abandon() noexcept;
  // A pipe, a device or a descriptor, written in place: what was written stays written.
  bool WritesInPlace() const { return straight_; }
  // A pipe whose reader has gone away (a write would fail with EPIPE).
  bool PipeReaderGone() const;
  // Where a complete result was kept when the target could not take it, or "".
  const std::string& KeptAs() const { return kept_; }
  // Called before each write and when a write is interrupted: true stops a write that
  // waits (a full pipe) with EINTR.
  void StopWhen(std::function<bool()> stop) { stop_ = std::move(stop); }

 private:
  [[noreturn]] void Fail(int err);
  void OpenStraight();
  void OpenDescriptor(int fd);
  void OpenTemporary(const struct stat& target);
  int WriteOverTarget();
  void KeepBeside();
  int Fault(WriteStep step) const;
  std::string path_;
  WriteFaults faults_;
  WhenUnreplaceable care_;
  std::function<bool()> stop_;
  std::string file_;  // the file replaced: the target, or the file behind its links
  std::string temp_;
  int fd_ = -1;
  bool straight_ = false;    // a pipe or a device, written in place
  bool overTarget_ = false;  // a regular file that a rename must not replace
  std::string kept_;
};

inline void WriteFileReplacing(const std::string& path, const std::string& bytes,
                               const WriteFaults& faults = {}) {
  WriteFileReplacing(path, bytes.data(), bytes.size(), faults);
}
