#include "ui/table_distance.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "model/number_text.h"
#include "model/user_error.h"

namespace {

// A table as the editor shows it: a header row, and rows only for present taons.
struct Table {
  std::array<std::string, 3> header{"X", "Y", "Z"};
  std::map<int, std::array<std::string, 3>> rows;
  mutable int readsPastTheEnd = 0;

  TableCellText Cells() const {
    return [this](int row, int column) -> std::string {
      if (row < 0 || row > TableLastRow || column < 1 || column > 3) ++readsPastTheEnd;
      const auto c = static_cast<std::size_t>(column - 1);
      if (row == 0) return header[c];
      const auto found = rows.find(row);
      return found == rows.end() ? std::string() : found->second[c];
    };
  }
};

Table ThreeTaons() {
  Table t;
  t.rows[1] = {"0", "0", "0"};
  t.rows[2] = {"3", "4", "0"};
  t.rows[60] = {"0.1", "0", "-0"};
  return t;
}

std::string ErrorOf(const std::string& first, const std::string& second, const Table& table) {
  try {
    TableDistance(first, second, table.Cells(), '.');
  } catch (const UserError& error) {
    return error.what();
  }
  return "no error";
}

TEST(TableDistance, MeasuresBetweenTwoRowsInEitherOrder) {
  const Table t = ThreeTaons();
  EXPECT_EQ(TableDistance("1", "2", t.Cells(), '.'), 5.0L);
  EXPECT_EQ(TableDistance("2", "1", t.Cells(), '.'), 5.0L);
  EXPECT_EQ(TableDistance(" 2", "+2 ", t.Cells(), '.'), 0.0L);
  // The cell texts are read as 80-bit numbers and the root is taken in 80 bits:
  // the square root of the rounded square of 0.1 gives back the 80-bit 0.1, not a double's.
  EXPECT_EQ(TableDistance("1", "60", t.Cells(), '.'), ParseFloat("0.1"));
  EXPECT_NE(TableDistance("1", "60", t.Cells(), '.'), static_cast<long double>(0.1));
}

TEST(TableDistance, ReadsTheLocalesSeparator) {
  Table t;
  t.rows[4] = {"1,5", "0", "2"};
  t.rows[5] = {"0", "0", "0"};
  EXPECT_EQ(TableDistance("4", "5", t.Cells(), ','), 2.5L);
}

TEST(TableDistance, EachBadInputGivesItsMessage) {
  Table velocities = ThreeTaons();
  velocities.header = {"u(x)", "u(y)", "u(z)"};
  const struct {
    const char* first;
    const char* second;
    const Table table;
    const char* message;
  } cases[] = {
      {"0", "0", ThreeTaons(), "'X' is not a valid floating point value"},
      {"0", "1", velocities, "'u(x)' is not a valid floating point value"},
      {"1", "7", ThreeTaons(), "'' is not a valid floating point value"},
      {"61", "1", ThreeTaons(), "'' is not a valid floating point value"},
      {"2", "100000", ThreeTaons(), "'' is not a valid floating point value"},
      {"-1", "2", ThreeTaons(), "List index out of bounds (-1)"},
      {"1", "-25", ThreeTaons(), "List index out of bounds (-25)"},
      {"", "2", ThreeTaons(), "'' is not a valid integer value"},
      {"1", "2.0", ThreeTaons(), "'2.0' is not a valid integer value"},
      {"1", "two", ThreeTaons(), "'two' is not a valid integer value"},
      {"99999999999", "1", ThreeTaons(), "'99999999999' is not a valid integer value"},
      // The first row is read whole before the second number is looked at.
      {"7", "x", ThreeTaons(), "'' is not a valid floating point value"},
      {"x", "-1", ThreeTaons(), "'x' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf(c.first, c.second, c.table), c.message) << c.first << " " << c.second;
    EXPECT_EQ(c.table.readsPastTheEnd, 0);
  }
}

// A result too large for 80 bits is the overflow fault, as everywhere in the program;
// a result too small to tell from zero is no fault. Faults left raised by earlier
// computations are not this calculation's.
TEST(TableDistance, OverflowIsAFaultAndUnderflowIsNot) {
  Table t;
  t.rows[1] = {"1E3000", "0", "0"};
  t.rows[2] = {"0", "0", "0"};
  t.rows[3] = {"0", "-1E4932", "0"};
  t.rows[4] = {"0", "1E4932", "0"};
  t.rows[5] = {"1E-3000", "0", "0"};
  t.rows[6] = {"0", "0", "1E4000"};
  EXPECT_EQ(ErrorOf("1", "2", t), "Floating point overflow");
  EXPECT_EQ(ErrorOf("2", "1", t), "Floating point overflow");
  EXPECT_EQ(ErrorOf("3", "4", t), "Floating point overflow");  // the difference itself
  EXPECT_EQ(ErrorOf("6", "2", t), "Floating point overflow");  // the third term
  EXPECT_EQ(TableDistance("5", "2", t.Cells(), '.'), 0.0L);
  volatile long double huge = 1E4000L;
  volatile long double overflowed = huge * huge;  // an overflow of someone else's
  (void)overflowed;
  EXPECT_EQ(TableDistance("2", "2", t.Cells(), '.'), 0.0L);
}

}  // namespace
