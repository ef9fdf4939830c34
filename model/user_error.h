#pragma once
// The errors that reach the user: each ends the command in which it happens and is shown
// with its message. Subclasses: conversion errors, floating-point faults, I/O errors.

#include <stdexcept>
#include <string>

class UserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A typed number that does not convert.
class ConvertError : public UserError {
 public:
  using UserError::UserError;
};

// A row number outside a list (the distance calculator's negative taon number).
class ListIndexError : public UserError {
 public:
  explicit ListIndexError(int index)
      : UserError("List index out of bounds (" + std::to_string(index) + ")") {}
};

// An error box ends its text with a full stop when the last character is a letter or a
// digit (any code above that of the full stop), not after a closing parenthesis.
inline std::string MessageWithFullStop(const std::string& text) {
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') return text + ".";
  return text;
}
