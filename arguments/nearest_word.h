#pragma once
// The word a mistyped one was most likely meant to be ("--halp" for "--help"), for the
// hint of a message: the nearest by edits (a letter added, left out, changed or two
// swapped), if it is near enough to be a typing slip.

#include <string>
#include <vector>

// Empty when none is within two edits (one for words of up to four letters).
std::string NearestWord(const std::string& typed, const std::vector<std::string>& words);
