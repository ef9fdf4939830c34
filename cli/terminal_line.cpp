/*
 * Reads the terminal's width, whether it takes escape sequences and whether its window was
 * resized, and builds the text that erases the progress line. A SIGWINCH handler sets a flag,
 * which TerminalResized reads and clears. DataGoesToTerminal compares character device numbers to
 * tell whether an output lands on the terminal that shows the progress.
 */
#include "cli/terminal_line.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// Set by the signal handler and cleared by TerminalResized; sig_atomic_t makes the handler's write
// well defined.
volatile std::sig_atomic_t resized = 0;

extern "C" void NoteResize(int) {
  resized = 1;
}

// The device of a terminal, or 0 for anything else.
dev_t TerminalDevice(int descriptor) {
  struct stat st {};
  if (!::isatty(descriptor) || ::fstat(descriptor, &st) != 0) return 0;
  return st.st_rdev;
}

}  // namespace

int TerminalColumns(std::FILE* out) {
  winsize size{};
  // The stream's own window size wins; a column count of zero falls through to COLUMNS.
  if (::ioctl(::fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  if (const char* columns = std::getenv("COLUMNS")) {
    // atoi gives 0 for text that is not a number, and the check below rejects it.
    const int value = std::atoi(columns);
    if (value > 0) return value;
  }
  return 80;
}

bool TerminalTakesEscapes() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

std::string EraseLine(std::size_t shownLength, bool escapes) {
  if (escapes) return "\r\033[K";
  // Spaces overwrite what was shown, and the second carriage return puts the cursor back at the
  // start: 5 shown characters give "\r", five spaces, "\r".
  return "\r" + std::string(shownLength, ' ') + "\r";
}

void WatchTerminalSize() {
  static std::atomic<bool> watching{false};
  // exchange lets only the first call install the handler.
  if (watching.exchange(true)) return;
  struct sigaction action {};
  action.sa_handler = NoteResize;
  sigemptyset(&action.sa_mask);
  // A new size must not make a read or write of the command fail.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &action, nullptr);
}

bool TerminalResized() {
  if (!resized) return false;
  resized = 0;
  return true;
}

bool DataGoesToTerminal(const std::vector<std::string>& outputs, std::FILE* out) {
  const dev_t terminal = TerminalDevice(::fileno(out));
  if (terminal == 0) return false;
  for (const auto& path : outputs) {
    if (path == "-") {
      if (TerminalDevice(STDOUT_FILENO) == terminal) return true;
      continue;
    }
    struct stat st {};
    // A path goes to the terminal when it is a character device with the same device number.
    if (::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == terminal)
      return true;
  }
  return false;
}
