/*
 * Reads three numbers from each of two rows through the cell-text callback and returns their
 * 80-bit Euclidean distance, checking the fault flags around the arithmetic.
 */
#include "ui/table_distance.h"

#include <array>

#include "engine/fp_fault.h"
#include "exactmath/exact_math.h"
#include "model/number_text.h"
#include "model/user_error.h"

namespace {

using RowValues = std::array<long double, 3>;

RowValues ReadRow(const std::string& rowText, const TableCellText& cellText, char separator) {
  const int row = ParseInteger(rowText);
  if (row < 0) throw ListIndexError(row);
  RowValues values{};
  for (int column = 1; column <= 3; ++column) {
    // A row past TableLastRow is read as empty text, so it fails at ParseFloat like an absent
    // taon's cells.
    const std::string text = row <= TableLastRow ? cellText(row, column) : std::string();
    values[static_cast<std::size_t>(column - 1)] = ParseFloat(text, separator);
  }
  return values;
}

}  // namespace

long double TableDistance(const std::string& firstRow, const std::string& secondRow,
                          const TableCellText& cellText, char decimalSeparator) {
  const RowValues a = ReadRow(firstRow, cellText, decimalSeparator);
  const RowValues b = ReadRow(secondRow, cellText, decimalSeparator);
  // Overflow is a fault here as in every computation of the program; underflow is not.
  ClearFaultFlags();
  const long double d1 = b[0] - a[0];
  const long double d2 = b[1] - a[1];
  const long double d3 = b[2] - a[2];
  // For rows (0, 0, 0) and (3, 4, 0): 9 + 16 + 0 = 25, so the distance is 5.
  const long double sum = (d1 * d1 + d2 * d2) + d3 * d3;
  long double distance = Sqrt(sum);
  Materialize(distance);
  RaiseOnFaultFlag(0);
  return distance;
}
