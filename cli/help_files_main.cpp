// kes2_help_files man|bash|zsh FILE: writes the manual page or a shell's completion, made
// from the command table at build time.

#include <cstdio>
#include <fstream>
#include <string>

#include "cli/manual_page.h"
#include "cli/shell_completion.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kes2_help_files man|bash|zsh FILE\n");
    return 2;
  }
  const std::string what = argv[1];
  const std::string text = what == "man"    ? ManualPage()
                           : what == "bash" ? BashCompletion()
                           : what == "zsh"  ? ZshCompletion()
                                            : std::string();
  if (text.empty()) {
    std::fprintf(stderr, "kes2_help_files: no file kind '%s'\n", argv[1]);
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "kes2_help_files: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
