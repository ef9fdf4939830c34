#pragma once
// The distance calculators of the taon editor work on what its table shows: the texts of
// two rows, read back as numbers. Between two rows of positions that is the distance of
// two taons; between two rows of velocities, the length of their difference.

#include <functional>
#include <string>

// Rows of the editor's table: 0 is the header (X, Y, Z or u(x), u(y), u(z)), 1..60 the
// slots; an absent taon's row has empty cells.
inline constexpr int TableLastRow = 60;

// The text of the cell at row (0..TableLastRow) and column (1..3) as the table shows it.
using TableCellText = std::function<std::string(int row, int column)>;

// The distance between the rows whose numbers are typed as firstRow and secondRow:
// sqrt(((b1 - a1)^2 + (b2 - a2)^2) + (b3 - a3)^2) in 80-bit arithmetic. The first row is
// read whole before the second number is looked at, so the first failure in that order
// is the one raised:
// - a number that is not whole: ConvertError "'text' is not a valid integer value";
// - a negative row: ListIndexError "List index out of bounds (n)";
// - a cell that is no number (the header, an absent taon, a row past the table, which
//   has only empty cells): ConvertError "'text' is not a valid floating point value";
// - a difference, a square or their sum too large for 80 bits: FloatingPointFault
//   "Floating point overflow" (a result too small to tell from zero is no fault).
long double TableDistance(const std::string& firstRow, const std::string& secondRow,
                          const TableCellText& cellText, char decimalSeparator);
