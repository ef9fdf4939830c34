/*
 * Quoted first scans the name: letters, digits, a few punctuation marks and printable UTF-8 count
 * as plain, and a plain name not starting with ~ or # is returned as it is, which is what
 * QuotedName allows and QuotedWord forbids. Otherwise it rebuilds the name piece by piece.
 * Printable ASCII and printable UTF-8 go inside one single-quoted stretch, and each apostrophe is
 * written as \' between stretches. Each run of other bytes becomes one $'...' holding C escapes or
 * three-digit octal, so "a\nb" gives 'a'$'\n''b'.
 */
#include "model/quoted_name.h"

#include <cstdio>

namespace {

// A space is not in this set, so "my scene" is quoted.
bool Plain(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string("%+,-./:=@_^").find(static_cast<char>(c)) != std::string::npos;
}

// The length of the UTF-8 sequence of a printable character at text[at], or 0.
std::size_t PrintableUtf8(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  // A lead byte picks the sequence length: 0xE3 gives 3, 0xC3 gives 2. Continuation bytes 0x80 to
  // 0xBF and leads 0xC0 and 0xC1 give 0, so no sequence starts there.
  std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (lead >= 0xF5 || length == 0 || at + length > text.size()) return 0;
  // Keeps only the payload bits of the lead byte: for length 3 the mask is 0x0F.
  unsigned code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // Rejects overlong forms: E0 80 80 decodes to 0, which is below the 0x800 that three bytes need.
  const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code < 0xA0) return 0;  // the C1 controls
  return length;
}

std::string Escaped(unsigned char c) {
  switch (c) {
    case '\a':
      return "\\a";
    case '\b':
      return "\\b";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\v':
      return "\\v";
    case '\f':
      return "\\f";
    case '\r':
      return "\\r";
    default: {
      char text[8];
      // Any other byte is written in octal: 0x1B becomes \033 and 0xFF becomes \377.
      std::snprintf(text, sizeof text, "\\%03o", c);
      return text;
    }
  }
}

std::string Quoted(const std::string& name, bool always) {
  // An empty name never counts as plain, so it comes out as ''.
  bool plain = !name.empty();
  for (std::size_t i = 0; i < name.size() && plain;) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (Plain(c)) {
      ++i;
    } else if (const std::size_t length = c >= 0x80 ? PrintableUtf8(name, i) : 0) {
      i += length;
    } else {
      plain = false;
    }
  }
  // A leading ~ or # would mean something else to a shell.
  if (plain && !always && name[0] != '~' && name[0] != '#') return name;

  std::string quoted;
  bool open = false;  // inside '...'
  const auto enter = [&] {
    if (!open) quoted += '\'';
    open = true;
  };
  const auto leave = [&] {
    if (open) quoted += '\'';
    open = false;
  };
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    // An apostrophe cannot appear inside single quotes, so the open stretch is closed first.
    if (c == '\'') {
      leave();
      quoted += "\\'";
      ++i;
    } else if (c >= 0x20 && c < 0x7F) {
      enter();
      quoted += static_cast<char>(c);
      ++i;
    } else if (const std::size_t length = c >= 0x80 ? PrintableUtf8(name, i) : 0) {
      enter();
      quoted += name.substr(i, length);
      i += length;
    } else {
      leave();
      quoted += "$'";
      // Consecutive unshowable bytes share one $'...' instead of one per byte.
      for (; i < name.size(); ++i) {
        const auto d = static_cast<unsigned char>(name[i]);
        if ((d >= 0x20 && d < 0x7F) || (d >= 0x80 && PrintableUtf8(name, i))) break;
        quoted += Escaped(d);
      }
      quoted += '\'';
    }
  }
  // With no characters, the loop opened nothing; this makes the result a pair of empty quotes.
  if (name.empty()) enter();
  leave();
  return quoted;
}

}  // namespace

std::string QuotedName(const std::string& name) {
  return Quoted(name, false);
}

std::string QuotedWord(const std::string& word) {
  return Quoted(word, true);
}
