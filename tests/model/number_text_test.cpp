/*
 * Checks conversions between long double and text. Display text uses fifteen significant digits,
 * and there is also an exact form and a shortest form that reads back bit for bit. Parsing of
 * floats and 32-bit integers is strict and throws ConvertError with the offending text quoted.
 */
#include "model/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "model/float80.h"
#include "model/user_error.h"
#include "tests/support/scene_builders.h"

namespace {

TEST(NumberText, FormatsWithFifteenSignificantDigits) {
  // Plain notation covers values from 1E-5 up to just below 1E15, and E notation covers the rest.
  // Rounding can cross that edge: 999999999999999.9 rounds at fifteen digits to 1000000000000000,
  // which prints as 1E15.
  const std::pair<long double, const char*> table[] = {
      {0, "0"},
      {1, "1"},
      {-3, "-3"},
      {0.001L, "0.001"},
      {2.718L, "2.718"},
      {0.212L, "0.212"},
      {1.0L / 3, "0.333333333333333"},
      {2.0L / 3, "0.666666666666667"},
      {123456789012345.0L, "123456789012345"},
      {1234567890123456.0L, "1.23456789012346E15"},
      {1e15L, "1E15"},
      {999999999999999.4L, "999999999999999"},
      {999999999999999.9L, "1E15"},
      {0.00001L, "0.00001"},
      {0.0000025L, "2.5E-6"},
      {2.5e-7L, "2.5E-7"},
      {1e20L, "1E20"},
      {-1.5e-300L, "-1.5E-300"},
      {0.36787944117144233L, "0.367879441171442"},
      {std::numeric_limits<long double>::infinity(), "INF"},
      {-std::numeric_limits<long double>::infinity(), "-INF"},
      {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
  };
  for (const auto& [value, text] : table) EXPECT_EQ(FormatFloat(value), text);
  // The second argument replaces the decimal point in either notation.
  EXPECT_EQ(FormatFloat(2.5L, ','), "2,5");
  EXPECT_EQ(FormatFloat(2.5e-7L, ','), "2,5E-7");
}

TEST(NumberText, ParsesDecimalTextToTheNearestValue) {
  EXPECT_EQ(ParseFloat("0.001"), 0.001L);
  EXPECT_EQ(ParseFloat("  -2.5E-7 "), -2.5e-7L);
  EXPECT_EQ(ParseFloat("+3"), 3.0L);
  EXPECT_EQ(ParseFloat(".5"), 0.5L);
  EXPECT_EQ(ParseFloat("5."), 5.0L);
  EXPECT_EQ(ParseFloat("1e3"), 1000.0L);
  EXPECT_EQ(ParseFloat("0,002", ','), 0.002L);
  // A magnitude too small underflows quietly to zero, while one too large, such as 1e5000 below,
  // is rejected.
  EXPECT_EQ(ParseFloat("1e-4960"), 0.0L);  // below the smallest denormal: zero, no error
  EXPECT_GT(ParseFloat("1e-4950"), 0.0L);  // a denormal
  // 21 significant digits read any 80-bit value back exactly.
  for (long double v : {1.0L / 3, 0.1L, 2.718281828459045235L, 1e-4940L, 1.18e4932L}) {
    // The values include a denormal and one near the top of the 80-bit range.
    EXPECT_EQ(ParseFloat(FormatFloatExact(v)), v) << FormatFloatExact(v);
  }
}

TEST(NumberText, ShortestExactTextReadsBackBitForBit) {
  const std::pair<long double, const char*> table[] = {
      {0.001L, "0.001"},
      {1.0L / 3, "0.33333333333333333334"},
      {120, "120"},
      {1e20L, "1E20"},
      {-0.0L, "-0"},
      {-std::numeric_limits<long double>::quiet_NaN(), "-NAN"},
      {std::numeric_limits<long double>::denorm_min(), "4E-4951"},
  };
  for (const auto& [value, text] : table) EXPECT_EQ(FormatFloatShortest(value), text);

  SplitMix64 random(8);
  for (int n = 0; n < 20000; ++n) {
    // Random ten-byte patterns use the 80-bit layout. Bytes 0 to 7 hold the significand, with the
    // integer bit at the top of byte 7, and bytes 8 and 9 hold the sign and exponent.
    std::uint8_t bytes[Float80Bytes];
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random.Next());
    bytes[7] |= 0x80;                                           // the integer bit of a normal value
    // Every fourth pattern gets a zero sign and exponent and a cleared integer bit, which makes a
    // positive denormal.
    if (n % 4 == 0) bytes[8] = bytes[9] = 0, bytes[7] &= 0x7f;  // a denormal
    long double value;
    LoadFloat80(bytes, value);
    // Infinities and NaNs are skipped; only finite values must come back bit for bit.
    if (!std::isfinite(value)) continue;
    long double back = ParseFloat(FormatFloatShortest(value));
    std::uint8_t backBytes[Float80Bytes];
    StoreFloat80(back, backBytes);
    ASSERT_EQ(std::memcmp(bytes, backBytes, Float80Bytes), 0) << FormatFloatShortest(value);
  }
}

TEST(NumberText, RejectsTextThatIsNotANumber) {
  // INF is refused even though FormatFloat writes it. A comma under the default separator, hex and
  // a lone point are refused too.
  for (const char* text :
       {"", " ", "1-3", "abc", "1.2.3", "1e", "--1", "1,5", "e5", "1e5000", "INF", "0x10", "."}) {
    try {
      ParseFloat(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const ConvertError& e) {
      EXPECT_EQ(std::string(e.what()),
                "'" + std::string(text) + "' is not a valid floating point value");
    }
  }
  // With ',' as the separator, a point no longer counts as one.
  EXPECT_THROW(ParseFloat("0.5", ','), ConvertError);
}

TEST(NumberText, ParsesWholeNumbersInTheIntegerRange) {
  EXPECT_EQ(ParseInteger("17"), 17);
  EXPECT_EQ(ParseInteger(" -4 "), -4);
  EXPECT_EQ(ParseInteger("+60"), 60);
  EXPECT_EQ(ParseInteger("2147483647"), 2147483647);
  // One past the largest int, an inner space and hex are all refused.
  for (const char* text : {"", "x", "1.5", "2147483648", "+-1", "1 2", "0x1"}) {
    try {
      ParseInteger(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const ConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

}  // namespace
