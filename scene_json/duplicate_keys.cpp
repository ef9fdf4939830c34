/*
 * Finds the first repeated key by walking the JSON text once with a small recursive scanner. Value
 * dispatches on the first non-blank character. Object keeps a set of the keys of that one object
 * and builds dotted places, and Array builds bracketed indices. String decodes escapes, so keys
 * spelled differently but equal after decoding count as the same. The scanner relies on the text
 * already being valid JSON and does no checking of its own. The first duplicate found is returned
 * up through every level at once.
 */
#include "scene_json/duplicate_keys.h"

#include <set>

namespace {

// A reader of valid JSON that only follows keys and places.
class KeyScanner {
 public:
  // Holds a reference: the text must outlive the scanner.
  explicit KeyScanner(const std::string& text) : text_(text) {}

  std::optional<std::string> Value(const std::string& place) {
    SkipBlanks();
    if (pos_ >= text_.size()) return std::nullopt;
    if (text_[pos_] == '{') return Object(place);
    if (text_[pos_] == '[') return Array(place);
    if (text_[pos_] == '"') {
      String();
      return std::nullopt;
    }
    // A number, true, false or null is skipped to the next delimiter; only keys matter here.
    while (pos_ < text_.size() && std::string(",]} \t\r\n").find(text_[pos_]) == std::string::npos)
      ++pos_;
    return std::nullopt;
  }

 private:
  std::optional<std::string> Object(const std::string& place) {
    ++pos_;  // {
    std::set<std::string> keys;
    for (;;) {
      SkipBlanks();
      if (pos_ >= text_.size() || text_[pos_] == '}') break;
      if (text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      const std::string key = String();
      const std::string keyPlace = place.empty() ? key : place + "." + key;
      if (!keys.insert(key).second) return keyPlace;
      SkipBlanks();
      // Passes the colon.
      ++pos_;  // :
      if (auto found = Value(keyPlace)) return found;
    }
    ++pos_;
    return std::nullopt;
  }

  std::optional<std::string> Array(const std::string& place) {
    ++pos_;  // [
    // The index is counted by commas: in [1,2,3] the third value follows two commas and gets index
    // 2.
    std::size_t index = 0;
    for (;;) {
      SkipBlanks();
      if (pos_ >= text_.size() || text_[pos_] == ']') break;
      if (text_[pos_] == ',') {
        ++pos_;
        ++index;
        continue;
      }
      if (auto found = Value(place + "[" + std::to_string(index) + "]")) return found;
    }
    ++pos_;
    return std::nullopt;
  }

  // The decoded text of the string at pos_ (UTF-8), which it passes.
  std::string String() {
    std::string decoded;
    ++pos_;  // "
    while (pos_ < text_.size() && text_[pos_] != '"') {
      char c = text_[pos_++];
      // A backslash that is the last character is kept as it stands.
      if (c != '\\' || pos_ >= text_.size()) {
        decoded += c;
        continue;
      }
      c = text_[pos_++];
      switch (c) {
        case 'b':
          decoded += '\b';
          break;
        case 'f':
          decoded += '\f';
          break;
        case 'n':
          decoded += '\n';
          break;
        case 'r':
          decoded += '\r';
          break;
        case 't':
          decoded += '\t';
          break;
        case 'u':
          AppendUtf8(CodePoint(), decoded);
          break;
        default:
          decoded += c;  // " \ /
      }
    }
    ++pos_;
    return decoded;
  }

  unsigned Hex4() {
    unsigned value = 0;
    for (int n = 0; n < 4 && pos_ < text_.size(); ++n, ++pos_) {
      const char c = text_[pos_];
      // OR-ing with 0x20 lower-cases a letter, so 'F' and 'f' both give 15.
      value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return value;
  }

  unsigned CodePoint() {
    const unsigned first = Hex4();
    if (first >= 0xD800 && first < 0xDC00 && text_.compare(pos_, 2, "\\u") == 0) {
      const std::size_t back = pos_;
      pos_ += 2;
      const unsigned second = Hex4();
      if (second >= 0xDC00 && second < 0xE000)
        return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
      // Not a low surrogate: rewinds so that the second escape is decoded on its own by the next
      // loop step.
      pos_ = back;
    }
    return first;
  }

  // One to four bytes by range: 0xE9 becomes 0xC3 0xA9.
  static void AppendUtf8(unsigned cp, std::string& out) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  void SkipBlanks() {
    while (pos_ < text_.size() && std::string(" \t\r\n").find(text_[pos_]) != std::string::npos)
      ++pos_;
  }

  const std::string& text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::string> FirstDuplicateKey(const std::string& text) {
  // The root place is empty, so top-level keys are named bare, without a leading dot.
  return KeyScanner(text).Value("");
}
