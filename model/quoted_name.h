#pragma once
// Names and words as messages show them, quoted as ls quotes file names: a name of plain
// characters stands as it is, any other is put in single quotes, and a character that
// cannot be shown (a newline, an escape, a byte that is not UTF-8) is written as $'\n',
// $'\033', $'\377' outside them. A message thus stays one line, no escape sequence reaches
// the terminal, and the quoted text pasted into a shell names the same file.

#include <string>

// "orbit.kes2", "'my scene.kes2'", "'a'$'\n''b.kes2'".
std::string QuotedName(const std::string& name);

// The same, but always in quotes, for a word the user typed: "'--halp'", "'run'".
std::string QuotedWord(const std::string& word);
