#pragma once
// The outputs of a command, handled the same way by every command:
// - checked before any work: each is opened at the start (its temporary file is made in
//   the target's folder), so a name that cannot be written costs no run time;
// - never the same file as an input (compared by device and inode, so links and other
//   spellings are caught), unless the command allows it;
// - written whole or not at all: a target is replaced only when complete, and a signal,
//   an error or an exception before that leaves it as it was and removes the temporary file;
// - "-" is standard output; /dev/stdout, /dev/fd/N and the like are written through the
//   descriptor, never replaced; so are other names of them (links, /dev//stdout);
// - one file or stream takes one output: two outputs into it are refused, whatever names;
// - a finished result is never thrown away: a target that cannot be replaced is written
//   over in place, or the result is kept beside it under a name the message gives;
// - a reader that closes its pipe early (`| head`) ends that output quietly: not an error;
// - a signal stops even a write that waits on a full pipe.

#include <memory>
#include <string>
#include <vector>

#include "model/atomic_file_write.h"

// What the help of every command that writes says of its outputs.
inline constexpr const char* OutputsHelp =
    "Each output is written to a hidden temporary file beside it (.kes2-PID-N-HOST.tmp) that\n"
    "replaces it only when complete; such files left by a kes2 that was killed are removed by\n"
    "the next kes2 that writes into the same folder.";

// "standard output" for "-", the name itself otherwise.
std::string OutputName(const std::string& path);
// The path the file layer writes: "-" becomes /dev/stdout.
std::string OutputPath(const std::string& path);

// An input or output that was named and where it lives, to refuse replacing one by another.
class SameFileCheck {
 public:
  // An input: "-" is standard input. Inputs that do not exist are left to their reader.
  void AddInput(const std::string& path);
  // Raises UsageError when the output is the same file as an input (unless mayBeInput)
  // or the same file, pipe, terminal or device as an earlier output (/dev/null aside).
  void AddOutput(const std::string& option, const std::string& path, bool mayBeInput = false);

 private:
  struct Named {
    std::string what;
    std::string spelled;  // the input's name, or the output's path without links
    unsigned long long device, inode;
  };
  std::vector<Named> inputs_, outputs_;
};

// One output, opened at once. Raises OutputError "cannot write NAME: why" when it cannot
// be made; the messages say why in words.
class CarefulOutput {
 public:
  explicit CarefulOutput(const std::string& path, WriteFaults faults = {});
  const std::string& Name() const { return name_; }
  ReplacingFile& File() { return *file_; }
  // Removes the temporary file; the target stays as it was.
  void Abandon() { file_->Abandon(); }

  // Raise OutputError on failure; the target then stays as it was.
  void Write(const void* data, std::size_t size);
  void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }
  void Commit();
  bool Committed() const { return committed_; }
  // The reader of this pipe went away (a write found it gone): what is still written to
  // it is dropped, quietly.
  bool ReaderGone() const { return readerGone_; }
  // The same, asking the pipe itself, before anything was written to it.
  bool ReaderGoneNow() const;

 private:
  std::string path_, name_;
  std::unique_ptr<ReplacingFile> file_;
  bool committed_ = false;
  bool readerGone_ = false;
};

// Completes the outputs in order; one that fails is reported ("kes2: cannot write ...")
// and the others are still completed. Returns whether all were written. A signal noted
// before one of them is completed abandons it and those after it; a signal noted at any
// time raises CommandInterrupted saying which were written, so that one arriving while
// the last is renamed into place is not reported as "nothing was written".
bool CommitOutputs(const std::vector<CarefulOutput*>& outputs);
