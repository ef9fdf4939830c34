#pragma once
// Reading a whole small file or its start. Opening is tested quietly (the error number is
// returned); once a file is open, read and close failures are raised as InOutError.

#include <cstddef>
#include <string>

// Reads up to maxBytes from the start of path into data. Returns 0, or the error number
// when the file cannot be opened (a folder counts as "File access denied").
int ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& data);

// As ReadFileStart, with no limit on the size.
int ReadWholeFile(const std::string& path, std::string& data);
