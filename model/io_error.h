#pragma once
// I/O errors carry the program's error number: the system's code, or 100 for a read
// beyond the end of a file. One place maps the system's errno to those numbers.

#include <string>
#include <utility>

#include "model/user_error.h"

inline constexpr int IoFileNotFound = 2;
inline constexpr int IoInvalidFilename = 3;
inline constexpr int IoTooManyOpenFiles = 4;
inline constexpr int IoAccessDenied = 5;
inline constexpr int IoReadBeyondEnd = 100;
inline constexpr int IoDiskFull = 101;
inline constexpr int IoInvalidNumericInput = 106;

// "File not found", "Read beyond end of file", ..., or "I/O error N".
std::string IoErrorMessage(int number);

// The error number for a failed operation on path with the given errno. A missing folder
// on the way to path counts as an invalid name, as a name that cannot be a file does.
int IoErrorNumber(int err, const std::string& path);

class InOutError : public UserError {
 public:
  explicit InOutError(int number) : UserError(IoErrorMessage(number)), number_(number) {}
  InOutError(int number, const std::string& message) : UserError(message), number_(number) {}
  int Number() const { return number_; }
  // The system's errno behind the error, 0 when there was none (a short read).
  int SystemError() const { return systemError_; }
  InOutError WithSystemError(int err) && {
    systemError_ = err;
    return std::move(*this);
  }
  // The file the failed operation was on, "" when not known.
  const std::string& Path() const { return path_; }
  InOutError WithPath(std::string path) && {
    path_ = std::move(path);
    return std::move(*this);
  }

 private:
  int number_;
  int systemError_ = 0;
  std::string path_;
};

// The error for a failed system call on path. An errno with no number of its own keeps
// its value and reads "I/O error N", even where N equals one of the numbers above.
InOutError InOutErrorFromErrno(int err, const std::string& path);
