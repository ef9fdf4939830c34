#pragma once
// Splitting text into lines at CR LF, CR or LF, and joining lines with CR LF.

#include <string>
#include <string_view>
#include <vector>

// The text less any UTF-8 byte-order marks at its start (an editor may add one).
std::string_view WithoutByteOrderMarks(std::string_view text);

// A line break at the very end does not start another line; UTF-8 byte-order marks at the
// start are dropped.
std::vector<std::string> SplitLines(std::string_view text);

// Every line, the last one included, ends with CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// The first line of text, up to its first CR or LF.
std::string FirstLine(std::string_view text);
