#pragma once
// The encoding of a commentary file. Commentaries come from many editors: UTF-8, or an
// 8-bit code page (Windows-1252, Windows-1251, ...) that the bytes alone cannot name. A
// file that is valid UTF-8 is read as UTF-8; any other is read as Latin-1, which maps every
// byte to one character and back, so that its text is written back in the bytes it came in.

#include <string>
#include <string_view>
#include <vector>

enum class TextEncoding { Utf8, Latin1 };

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence.
bool IsValidUtf8(std::string_view bytes);

// How lines read from one file are to be decoded: UTF-8 when every line is valid UTF-8.
TextEncoding EncodingOf(const std::vector<std::string>& lines);

// The lines as UTF-8 text.
std::vector<std::string> DecodeLines(const std::vector<std::string>& lines, TextEncoding encoding);

// The bytes to write for lines of UTF-8 text that came in `encoding`. Latin-1 only while
// every character has a Latin-1 byte and those bytes would be read back as Latin-1 again
// (they are not valid UTF-8, or are plain ASCII); otherwise UTF-8. Either way the file
// reads back as the same text.
std::vector<std::string> EncodeLines(const std::vector<std::string>& utf8Lines,
                                     TextEncoding encoding);
