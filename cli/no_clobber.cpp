/*
 * Only when --no-clobber is given, each output path is checked with stat, which follows links.
 * Empty, "-" and missing paths pass, as does anything neither a regular file nor a folder; the
 * first existing one throws.
 */
#include "cli/no_clobber.h"

#include <sys/stat.h>

#include "cli/careful_output.h"
#include "cli/cli_errors.h"

void RefuseExistingOutputs(CliArgs& args, const std::vector<std::string>& outputs) {
  if (!args.TakeFlag(NoClobberOption.name)) return;
  for (const auto& path : outputs) {
    struct stat st {};
    if (path.empty() || path == "-" || ::stat(path.c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
      throw OutputError("cannot write " + OutputName(path) +
                        ": it exists, and --no-clobber keeps it; nothing was done");
  }
}
