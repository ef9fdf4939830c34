// Number text both ways. Text: ParseFloat and ParseInteger accept exactly the grammar of a
// typed number, reject everything else with their own message, and what they accept shows
// and reads back. Values (any 80-bit pattern): FormatFloat never fails, a shown value reads
// back to the same text, and FormatFloatExact reads back to the same value.

#include <cmath>
#include <cstring>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "model/float80.h"
#include "model/number_text.h"
#include "model/user_error.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// [+-] digits [sep digits] [(e|E) [+-] digits], with at least one mantissa digit.
bool FloatGrammar(std::string_view t, char sep) {
  std::size_t at = 0, digits = 0;
  if (at < t.size() && (t[at] == '+' || t[at] == '-')) ++at;
  for (; at < t.size() && IsDigit(t[at]); ++at) ++digits;
  if (at < t.size() && t[at] == sep)
    for (++at; at < t.size() && IsDigit(t[at]); ++at) ++digits;
  if (digits == 0) return false;
  if (at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
    ++at;
    if (at < t.size() && (t[at] == '+' || t[at] == '-')) ++at;
    const std::size_t start = at;
    while (at < t.size() && IsDigit(t[at])) ++at;
    if (at == start) return false;
  }
  return at == t.size();
}

// The value of [+-]digits when it fits in 32 bits.
bool IntegerValue(std::string_view t, std::int32_t& value) {
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return false;
  std::int64_t v = 0;
  for (char c : t) {
    if (!IsDigit(c)) return false;
    v = v * 10 + (c - '0');
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

// The message as what() gives it: up to the first NUL of the text.
std::string Message(const std::string& text, const char* tail) {
  return std::string(("'" + text + tail).c_str());
}

void CheckTypedFloat(const std::string& text, char sep) {
  long double value = 0;
  try {
    value = ParseFloat(text, sep);
  } catch (const ConvertError& e) {
    FUZZ_CHECK(e.what() == Message(text, "' is not a valid floating point value"),
               "wrong conversion message: " + std::string(e.what()));
    // Rejected only outside the grammar, or for a magnitude beyond the 80-bit range.
    if (FloatGrammar(Trim(text), sep)) {
      std::string normal(Trim(text));
      for (char& c : normal)
        if (c == sep) c = '.';
      FUZZ_CHECK(std::isinf(std::strtold(normal.c_str(), nullptr)),
                 "a number was rejected: " + text);
    }
    return;
  }
  FUZZ_CHECK(FloatGrammar(Trim(text), sep), "text outside the grammar was accepted: " + text);
  FUZZ_CHECK(std::isfinite(value), "a typed number became infinite or NaN");
  const std::string shown = FormatFloat(value, sep);
  FUZZ_CHECK(FormatFloat(ParseFloat(shown, sep), sep) == shown,
             "a shown value reads back differently: " + shown);
}

void CheckTypedInteger(const std::string& text) {
  std::int32_t expected = 0;
  const bool valid = IntegerValue(Trim(text), expected);
  try {
    const std::int32_t value = ParseInteger(text);
    FUZZ_CHECK(valid && value == expected, "wrong integer for '" + text + "'");
  } catch (const ConvertError& e) {
    FUZZ_CHECK(!valid, "a whole number was rejected: " + text);
    FUZZ_CHECK(e.what() == Message(text, "' is not a valid integer value"),
               "wrong conversion message: " + std::string(e.what()));
  }
}

// A value whose encoding the x87 treats as a number: zero, denormal or normal (with the
// explicit integer bit set exactly for normal numbers).
bool IsCanonicalFinite(const std::uint8_t* bytes) {
  const unsigned exponent = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
  const bool integerBit = (bytes[7] & 0x80) != 0;
  if (exponent == 0x7FFF) return false;
  return exponent == 0 ? !integerBit : integerBit;
}

void CheckShownValue(const std::uint8_t* bytes) {
  long double value;
  LoadFloat80(bytes, value);
  const std::string shown = FormatFloat(value);
  (void)FormatFloat(value, ',');
  const std::string exact = FormatFloatExact(value);
  if (!IsCanonicalFinite(bytes)) return;

  FUZZ_CHECK(ParseFloat(exact) == value, "exact text does not read back: " + exact);
  const long double reread = ParseFloat(shown);
  FUZZ_CHECK(FormatFloat(reread) == shown, "shown text reads back differently: " + shown);
  if (std::isnormal(value)) {
    FUZZ_CHECK(std::fabs(reread - value) <= std::fabs(value) * 1e-14L,
               "shown text is too far off: " + shown);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  ++data;
  --size;
  if (mode & 0x80) {
    if (size >= Float80Bytes) CheckShownValue(data);
    return 0;
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckTypedFloat(text, (mode & 1) ? ',' : '.');
  CheckTypedInteger(text);
  return 0;
}
