/*
 * Turns a failed write into a short reason. It looks at the error's system number first, then
 * checks the folder and the file to tell similar causes apart. It falls back to the system's text
 * or the error's own message.
 */
#include "model/write_failure_text.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "model/io_error.h"
#include "model/path_facts.h"
#include "model/quoted_name.h"

std::string WriteFailureText(const std::string& path, const InOutError& error) {
  const std::string folder = FolderOf(path);
  switch (error.SystemError()) {
    case ENOENT:
    case ENOTDIR:
      // ENOENT and ENOTDIR can each mean a missing folder or a path part that is not a folder; the
      // folder is checked to tell which.
      if (!PathExists(folder)) return "the folder " + QuotedName(folder) + " does not exist";
      if (!IsFolder(folder)) return QuotedName(folder) + " is not a folder";
      // The folder is there, but takes no new files (/proc).
      if (error.SystemError() == ENOENT) return "cannot create files in " + QuotedName(folder);
      break;
    case EACCES:
    case EPERM:
      // An existing file the process cannot write to is reported as read-only; otherwise the
      // folder refused the new file.
      if (PathExists(path) && ::access(path.c_str(), W_OK) != 0)
        return QuotedName(path) + " is read-only";
      return "cannot create files in " + QuotedName(folder);
    case EROFS:
      return "the file system of " + QuotedName(folder) + " is read-only";
    case EISDIR:
      return QuotedName(path) + " is a folder";
    case ENXIO:
      return "no reader on the named pipe";
    case ENAMETOOLONG:
      return "the name is too long";
    case ELOOP:
      return QuotedName(path) + " is a loop of symbolic links";
    case ENOSPC:
    case EDQUOT:
      return IoErrorMessage(IoDiskFull);
    case EBADF:
      return "the descriptor is not open for writing";
    case 0:
      break;
    default:
      // The system's own words, not the number behind them.
      if (error.Number() == error.SystemError()) return std::strerror(error.SystemError());
  }
  // With no system error, a path naming a folder still gets the clearer message.
  if (error.SystemError() == 0 && IsFolder(path)) return QuotedName(path) + " is a folder";
  return error.what();
}
