#pragma once
// The one line that progress is drawn on, at the bottom of a terminal: as wide as the
// terminal is now (a line that wraps leaves a stale copy at every redraw), erased with an
// escape sequence only where the terminal takes them (not TERM=dumb), and redrawn at
// once when the window changes its size.

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The columns of the terminal out is on (TIOCGWINSZ), else COLUMNS, else 80.
int TerminalColumns(std::FILE* out);

// Whether TERM names a terminal that takes escape sequences.
bool TerminalTakesEscapes();

// What goes before a new line of text, or alone to erase the line, when the line shown
// so far was shownLength characters long.
std::string EraseLine(std::size_t shownLength, bool escapes);

// From the first call on, a change of the window's size (SIGWINCH) is noted.
void WatchTerminalSize();
// Whether the size changed since the last call.
bool TerminalResized();

// Whether one of the outputs (a path, "-" for standard output) goes to the terminal that
// out is on: progress drawn there would be mixed into the data.
bool DataGoesToTerminal(const std::vector<std::string>& outputs, std::FILE* out = stderr);
