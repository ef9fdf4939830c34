/*
 * Turns system errno values into the program's error numbers and texts. IoErrorNumber folds groups
 * of errno values into a few numbers, IoErrorMessage gives those numbers their text, and
 * InOutErrorFromErrno builds the raised error with the errno and the path attached. An errno
 * outside the groups passes through as its own value.
 */
#include "model/io_error.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

std::string IoErrorText(int number) {
  std::string text = "I/O error ";
  text += std::to_string(number);
  return text;
}

}  // namespace

std::string IoErrorMessage(int number) {
  switch (number) {
    case IoFileNotFound:
      return "File not found";
    case IoInvalidFilename:
      return "Invalid filename";
    case IoTooManyOpenFiles:
      return "Too many open files";
    case IoAccessDenied:
      return "File access denied";
    case IoReadBeyondEnd:
      return "Read beyond end of file";
    case IoDiskFull:
      return "Disk full";
    case IoInvalidNumericInput:
      return "Invalid numeric input";
    default:
      return IoErrorText(number);
  }
}

namespace {

// Splits the path as FolderOf does: a bare name lives in the current folder, and "/x" lives in
// "/".
bool ParentFolderExists(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return true;  // the current folder
  const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  struct stat st {};
  return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

namespace {

// Lists exactly the errno values that IoErrorNumber maps, and the two must stay in step. A value
// not listed, such as EIO (5 on Linux), keeps the text "I/O error 5" rather than taking the text
// of IoAccessDenied.
bool HasOwnNumber(int err) {
  switch (err) {
    case ENOENT:
    case ENAMETOOLONG:
    case ENOTDIR:
    case ELOOP:
    case EINVAL:
    case EMFILE:
    case ENFILE:
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case ENOSPC:
    case EDQUOT:
      return true;
    default:
      return false;
  }
}

}  // namespace

InOutError InOutErrorFromErrno(int err, const std::string& path) {
  const int number = IoErrorNumber(err, path);
  if (HasOwnNumber(err)) return InOutError(number).WithSystemError(err).WithPath(path);
  return InOutError(number, IoErrorText(err)).WithSystemError(err).WithPath(path);
}

int IoErrorNumber(int err, const std::string& path) {
  switch (err) {
    case ENOENT:
      // A missing name whose parent folder exists gives IoFileNotFound; a missing parent, as in
      // "/no/such/x", gives IoInvalidFilename.
      return path.empty() || !ParentFolderExists(path) ? IoInvalidFilename : IoFileNotFound;
    case ENAMETOOLONG:
    case ENOTDIR:
    case ELOOP:
    case EINVAL:
      return IoInvalidFilename;
    case EMFILE:
    case ENFILE:
      return IoTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return IoAccessDenied;
    case ENOSPC:
    case EDQUOT:
      return IoDiskFull;
    default:
      return err;
  }
}
