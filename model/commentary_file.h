#pragma once
// The commentary file beside a scene file: plain text lines.

#include <string>
#include <vector>

#include "model/atomic_file_write.h"
#include "model/text_encoding.h"

// The scene file name less its last four characters, followed by ".txt"
// (orbit.kes2 goes with orbit..txt); a name of three characters or fewer is used whole.
std::string CommentaryFileName(const std::string& sceneFileName);

// Returns 0 and the file's lines, or the error number when it cannot be opened (quietly).
int ReadCommentaryFile(const std::string& fileName, std::vector<std::string>& lines);

// Writes every line followed by CR LF. Raises InOutError.
void WriteCommentaryFile(const std::string& fileName, const std::vector<std::string>& lines,
                         const WriteFaults& faults = {});

// A commentary as text: its lines in UTF-8 and the encoding its file came in, which the
// text is written back in (see text_encoding.h).
struct CommentaryText {
  std::vector<std::string> lines;
  TextEncoding encoding = TextEncoding::Utf8;
};

// ReadCommentaryFile, decoded.
int ReadCommentary(const std::string& fileName, CommentaryText& text);

// WriteCommentaryFile of the lines encoded as they came. Raises InOutError.
void WriteCommentary(const std::string& fileName, const CommentaryText& text,
                     const WriteFaults& faults = {});
