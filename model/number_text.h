#pragma once
// Numbers as the user reads and types them: the general format with at most 15
// significant digits and a capital E (2.5E-7), with a chosen decimal separator.

#include <cstdint>
#include <string>

// Fixed notation for 1E-5 <= |value| < 1E15 after rounding, scientific outside it;
// no trailing zeros, no separator for whole values; "INF", "-INF", "NAN".
std::string FormatFloat(long double value, char decimalSeparator = '.');

// An optional sign, digits with at most one decimal separator, an optional exponent;
// blanks around the text are ignored. Correctly rounded to the nearest 80-bit value.
// Raises ConvertError "'text' is not a valid floating point value".
long double ParseFloat(const std::string& text, char decimalSeparator = '.');

// An optional sign and decimal digits within the 32-bit range; blanks around it ignored.
// Raises ConvertError "'text' is not a valid integer value".
std::int32_t ParseInteger(const std::string& text);

// Like FormatFloat with 21 significant digits: enough to read any 80-bit value back exactly.
std::string FormatFloatExact(long double value);

// The fewest significant digits that read back as exactly this value, in FormatFloat's
// notation; keeps the sign of zero and of NaN ("-0", "-NAN").
std::string FormatFloatShortest(long double value);
