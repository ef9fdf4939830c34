/*
 * Checks and completes a command's outputs. SameFileCheck records inputs and outputs by device and
 * inode, and outputs that do not exist yet by their link-free path, so that a clash is refused
 * before any work. CarefulOutput wraps a ReplacingFile that stops on an interrupt signal, turns
 * its InOutErrors into OutputErrors, and treats a broken pipe on an in-place write as a reader
 * that left. CommitOutputs completes a list in order, checking for a signal before each and after
 * all.
 */
#include "cli/careful_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/cli_errors.h"
#include "cli/interrupt.h"
#include "cli/standard_streams.h"
#include "model/io_error.h"
#include "model/path_facts.h"
#include "model/quoted_name.h"
#include "model/write_failure_text.h"

namespace {

// The file behind a name: the file behind "-" (as input or output), a descriptor's name
// or the path's links. Whether something is there.
bool Identify(const std::string& path, bool input, struct stat& st) {
  // "-" maps to standard input or output; a name DescriptorNamedBy resolves overrides that. A
  // descriptor is fstat'ed, any other path stat'ed with links followed; the result says whether
  // that succeeded.
  int fd = -1;
  if (path == "-") fd = input ? STDIN_FILENO : STDOUT_FILENO;
  if (const auto named = DescriptorNamedBy(path)) fd = *named;
  return (fd >= 0 ? ::fstat(fd, &st) : ::stat(path.c_str(), &st)) == 0;
}

// Any number of outputs may go to nothing.
bool NullDevice(const struct stat& st) {
  struct stat null {};
  // Comparing the device number of a character device with /dev/null's makes every name of
  // /dev/null match.
  return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev;
}

}  // namespace

std::string OutputName(const std::string& path) {
  return path == "-" ? "standard output" : QuotedName(path);
}

std::string OutputPath(const std::string& path) {
  return path == "-" ? "/dev/stdout" : path;
}

void SameFileCheck::AddInput(const std::string& path) {
  struct stat st {};
  // Pipes and terminals are never the same file as an input of another name.
  if (Identify(path, true, st) && S_ISREG(st.st_mode))
    inputs_.push_back(
        {"the input", path == "-" ? "standard input" : QuotedName(path), st.st_dev, st.st_ino});
}

void SameFileCheck::AddOutput(const std::string& option, const std::string& path, bool mayBeInput) {
  // Outputs that do not exist yet are compared by their names, links followed.
  std::error_code error;
  // When weakly_canonical fails, error is set and this output's name is not compared with earlier
  // ones.
  const std::string spelled =
      path == "-" ? path
                  : std::filesystem::weakly_canonical(ResolvePath(path).path, error).string();
  struct stat st {};
  const bool exists = Identify(path, false, st);
  // /dev/null outputs are neither checked nor recorded, so any number may go there.
  if (exists && NullDevice(st)) return;
  for (const auto& output : outputs_) {
    if (!error && output.spelled == spelled)
      throw UsageError(option + " and " + output.what + " name the same file");
  }
  if (!exists) {
    // Device and inode 0 mark an output with no file yet, which the inode comparison below skips.
    outputs_.push_back({option, spelled, 0, 0});
    return;
  }
  // mayBeInput lets a command write over its own input; only regular files are compared against
  // inputs.
  if (!mayBeInput && S_ISREG(st.st_mode)) {
    for (const auto& input : inputs_) {
      if (input.device == st.st_dev && input.inode == st.st_ino) {
        throw UsageError(option + " " + OutputName(path) + " is " + input.what + " " +
                         input.spelled + ": it would be replaced; name another file");
      }
    }
  }
  for (const auto& output : outputs_) {
    if (output.inode != 0 && output.device == st.st_dev && output.inode == st.st_ino)
      throw UsageError(option + " and " + output.what + " name the same " +
                       (S_ISREG(st.st_mode) ? "file" : "stream"));
  }
  outputs_.push_back({option, spelled, st.st_dev, st.st_ino});
}

CarefulOutput::CarefulOutput(const std::string& path, WriteFaults faults)
    : path_(path), name_(OutputName(path)) {
  // A standard stream closed at startup is refused before any temporary file is made; value_or(-1)
  // covers names that are not descriptors.
  if (StandardStreamWasClosed(DescriptorNamedBy(OutputPath(path)).value_or(-1)))
    throw OutputError("cannot write " + name_ + ": it was closed when kes2 started");
  try {
    file_ = std::make_unique<ReplacingFile>(OutputPath(path), std::move(faults),
                                            WhenUnreplaceable::KeepResult);
  } catch (const InOutError& e) {
    throw OutputError("cannot write " + name_ + ": " + WriteFailureText(path_, e));
  }
  // A write blocked on a full pipe can end once a signal is noted.
  file_->StopWhen([] { return InterruptSignal() != 0; });
}

void CarefulOutput::Write(const void* data, std::size_t size) {
  if (readerGone_) return;
  try {
    file_->Write(data, size);
  } catch (const InOutError& e) {
    // On EINTR, StopIfInterrupted is called first; if it returns, the EPIPE check and the
    // OutputError below still apply.
    if (e.SystemError() == EINTR) StopIfInterrupted("; nothing was written");
    // A reader that has read enough (`| head`) is not a failure of this output.
    if (e.SystemError() == EPIPE && file_->WritesInPlace()) {
      // From here on every Write returns at once, dropping its bytes.
      readerGone_ = true;
      return;
    }
    throw OutputError("cannot write " + name_ + ": " + WriteFailureText(path_, e));
  }
}

bool CarefulOutput::ReaderGoneNow() const {
  return readerGone_ || file_->PipeReaderGone();
}

void CarefulOutput::Commit() {
  if (readerGone_) {
    // An output whose reader left counts as committed, so CommitOutputs lists it as written.
    committed_ = true;
    return;
  }
  try {
    file_->Commit();
    committed_ = true;
  } catch (const InOutError& e) {
    if (e.SystemError() == EPIPE && file_->WritesInPlace()) {
      readerGone_ = committed_ = true;
      return;
    }
    std::string why = WriteFailureText(path_, e);
    // When the result was kept beside the target, the message names that file instead of the usual
    // failure text.
    if (!file_->KeptAs().empty()) {
      why = "it could not be replaced (" + std::string(std::strerror(e.SystemError())) +
            "); the result is kept in " + QuotedName(file_->KeptAs());
    }
    throw OutputError("cannot write " + name_ + ": " + why);
  }
}

namespace {

[[noreturn]] void Interrupted(int signal, const std::vector<std::string>& written, bool all) {
  std::string names;
  // Names are joined with " and ": two give "a and b were written", one gives "a was written".
  for (const auto& name : written) names += (names.empty() ? "" : " and ") + name;
  const std::string verb = written.size() > 1 ? " were written" : " was written";
  throw CommandInterrupted(signal, "interrupted by " + SignalName(signal) + "; " +
                                       (written.empty() ? "nothing was written"
                                        : all           ? names + verb
                                                        : "only " + names + verb));
}

}  // namespace

bool CommitOutputs(const std::vector<CarefulOutput*>& outputs) {
  std::vector<std::string> written;
  bool all = true;
  for (CarefulOutput* output : outputs) {
    // A signal before a commit abandons every uncommitted output, this one included, and raises
    // with all false, giving "only ..." or "nothing was written".
    if (const int signal = InterruptSignal()) {
      for (CarefulOutput* rest : outputs)
        if (!rest->Committed()) rest->Abandon();
      Interrupted(signal, written, false);
    }
    try {
      output->Commit();
      written.push_back(output->Name());
    } catch (const OutputError& e) {
      // The failure is reported and the remaining outputs are still completed.
      std::fprintf(stderr, "kes2: %s\n", e.what());
      all = false;
    }
  }
  // A signal noted after the last commit still raises, naming what was written.
  if (const int signal = InterruptSignal()) Interrupted(signal, written, all);
  return all;
}
