#pragma once
// Words that cannot be read as the options they were given for: kes2 exits 2 with the
// command's usage, Python raises ValueError.

#include <stdexcept>

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
