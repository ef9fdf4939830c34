/*
 * Formats and parses numbers as the user sees them. Formatting asks to_chars for scientific
 * digits, strips them to a mantissa and an exponent, then lays them out in fixed or E notation
 * with the chosen separator. Parsing checks the text by hand, rebuilds it with '.', and reads it
 * in the C locale, so the process locale cannot change the result.
 */
#include "model/number_text.h"

#include <locale.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "model/user_error.h"

namespace {

constexpr int ShownDigits = 15;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// The value's significant digits (trailing zeros removed) and decimal exponent, after
// rounding to the given number of digits; digits 0 asks for the fewest digits that read
// back as exactly this value.
void SignificantDigits(long double magnitude, int digits, std::string& mantissa, int& exponent) {
  char buffer[64];
  // Scientific precision counts the digits after the point, hence digits - 1: 15 digits means
  // precision 14.
  const auto result = digits == 0 ? std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                                  std::chars_format::scientific)
                                  : std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                                  std::chars_format::scientific, digits - 1);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const auto e = text.find('e');
  mantissa.clear();
  for (char c : text.substr(0, e))
    if (c != '.') mantissa += c;
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  // The exponent text carries a sign and may have a leading zero ("-07"), which atoi accepts.
  exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
}

std::string FormatGeneral(long double value, int digits, char separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  std::string mantissa;
  int exponent = 0;
  SignificantDigits(std::fabs(value), digits, mantissa, exponent);

  std::string out = value < 0 ? "-" : "";
  // The shortest form switches to E notation at the same exponent as FormatFloat.
  const int fixedBelow = digits == 0 ? ShownDigits : digits;
  if (exponent >= -5 && exponent < fixedBelow) {
    if (exponent < 0) {
      out += "0";
      out += separator;
      // Mantissa "25" with exponent -3 gives "0." + "00" + "25", that is "0.0025".
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += mantissa;
    } else if (static_cast<int>(mantissa.size()) <= exponent + 1) {
      out += mantissa;
      // Mantissa "12" with exponent 3 is padded to "1200", with no separator.
      out.append(static_cast<std::size_t>(exponent + 1) - mantissa.size(), '0');
    } else {
      // Mantissa "125" with exponent 0 gives "1.25".
      out += mantissa.substr(0, static_cast<std::size_t>(exponent + 1));
      out += separator;
      out += mantissa.substr(static_cast<std::size_t>(exponent + 1));
    }
    return out;
  }
  // Mantissa "25" with exponent -7 gives "2.5E-7"; the exponent has no plus sign and no padding.
  out += mantissa.substr(0, 1);
  if (mantissa.size() > 1) {
    out += separator;
    out += mantissa.substr(1);
  }
  out += 'E';
  out += std::to_string(exponent);
  return out;
}

std::size_t SkipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

locale_t CLocale() {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

[[noreturn]] void NotAFloat(const std::string& text) {
  throw ConvertError("'" + text + "' is not a valid floating point value");
}

}  // namespace

std::string FormatFloat(long double value, char decimalSeparator) {
  return FormatGeneral(value, ShownDigits, decimalSeparator);
}

std::string FormatFloatExact(long double value) {
  return FormatGeneral(value, 21, '.');
}

std::string FormatFloatShortest(long double value) {
  // FormatGeneral prints "0" or "NAN" without looking at the sign, so the sign is taken here and
  // put back in front.
  if (std::signbit(value) && (value == 0 || std::isnan(value)))
    return "-" + FormatGeneral(-value, 0, '.');
  return FormatGeneral(value, 0, '.');
}

long double ParseFloat(const std::string& text, char decimalSeparator) {
  const std::string_view t = Trimmed(text);
  std::size_t at = 0;
  // Each part is checked by hand and copied into normal with '.' as the point, so with separator
  // ',' the text "1,5" becomes "1.5". Both ".5" and "5." pass, since only the total count of
  // digits matters.
  if (at < t.size() && (t[at] == '+' || t[at] == '-')) ++at;
  const std::size_t intStart = at;
  at = SkipDigits(t, at);
  std::size_t digits = at - intStart;
  std::string normal(t.substr(0, at));
  if (at < t.size() && t[at] == decimalSeparator) {
    const std::size_t fracStart = ++at;
    at = SkipDigits(t, at);
    digits += at - fracStart;
    normal += '.';
    normal += t.substr(fracStart, at - fracStart);
  }
  // Text with no digits at all, such as "", "+" or ".", is refused.
  if (digits == 0) NotAFloat(text);
  if (at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
    std::size_t expAt = at + 1;
    if (expAt < t.size() && (t[expAt] == '+' || t[expAt] == '-')) ++expAt;
    const std::size_t expEnd = SkipDigits(t, expAt);
    // An E must be followed by digits, so "1E" and "1E+" are refused.
    if (expEnd == expAt) NotAFloat(text);
    normal += 'e';
    normal += t.substr(at + 1, expEnd - at - 1);
    at = expEnd;
  }
  // Anything left over, such as "1.5x" or a second separator, is refused.
  if (at != t.size()) NotAFloat(text);

  errno = 0;
  const long double value = ::strtold_l(normal.c_str(), nullptr, CLocale());
  // Overflow to infinity is refused, while an underflow that sets ERANGE keeps its tiny or zero
  // value.
  if (errno == ERANGE && std::isinf(value)) NotAFloat(text);
  return value;
}

std::int32_t ParseInteger(const std::string& text) {
  const std::string_view t = Trimmed(text);
  std::string_view digits = t;
  // from_chars accepts no '+', so it is stripped here. "+-5" would then read as -5, which the
  // extra test below refuses.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int32_t value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A value outside 32 bits fails with result_out_of_range, and inner blanks as in "12 3" leave
  // ptr short of the end.
  if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size() ||
      (t.size() > 1 && t[0] == '+' && t[1] == '-')) {
    throw ConvertError("'" + text + "' is not a valid integer value");
  }
  return value;
}
