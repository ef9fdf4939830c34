// kes2: runs, inspects, converts and renders KesTower2 scene files without a window.

#include <csignal>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/standard_streams.h"

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  // A write beyond a file size limit must fail with an error, not end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  return RunKes2(std::vector<std::string>(argv + 1, argv + argc));
}
