#pragma once
// Why a file could not be written, in the words kes2 and the Python module both use.

#include <string>

class InOutError;

// "the folder 'nodir' does not exist", "cannot create files in /proc", "'f' is read-only",
// "File too large": the folder and the file are looked at to tell which.
std::string WriteFailureText(const std::string& path, const InOutError& error);
