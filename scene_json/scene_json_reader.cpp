/*
 * Turns scene JSON back into a TSceneRecord in a fixed order. Qt parses the text,
 * FirstDuplicateKey rescans the raw text for repeated keys, and the top level, format and version
 * are checked before dt, parameters, slots and gaps are read. Each reader names its place, built
 * with Key, and every error goes through Fail. Fail throws SceneJsonError with that place first,
 * so the first problem found stops the read. Values take their exact bytes from "hex" and fall
 * back to "dec".
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "model/number_text.h"
#include "scene_json/duplicate_keys.h"
#include "scene_json/float80_hex.h"
#include "scene_json/scene_json.h"
#include "scene_json/scene_json_layout.h"

using namespace scene_json;

namespace {

// A key may hold any character, NUL included; the message shows control characters as
// JSON escapes, so that it stays whole and one line.
std::string Printable(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      static const char digits[] = "0123456789abcdef";
      shown += "\\u00";
      shown += digits[byte >> 4];
      shown += digits[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

[[noreturn]] void Fail(const std::string& place, const std::string& problem) {
  // The problem is made printable too, because it can quote key text or a typed value.
  throw SceneJsonError(Printable(place) + ": " + Printable(problem));
}

std::string Key(const std::string& place, const char* key) {
  return place.empty() ? key : place + "." + key;
}

std::string TypeName(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Null:
      return "null";
    case QJsonValue::Bool:
      // Booleans are named by value, so a message reads "got true".
      return value.toBool() ? "true" : "false";
    case QJsonValue::Double:
      return "a number";
    case QJsonValue::String:
      return "a string";
    case QJsonValue::Array:
      return "an array";
    case QJsonValue::Object:
      return "an object";
    case QJsonValue::Undefined:
      break;
  }
  return "nothing";
}

template <std::size_t N>
std::string KeyList(const std::array<const char*, N>& keys) {
  std::string list;
  // Joined as "dec, hex".
  for (const char* key : keys) list += (list.empty() ? "" : ", ") + std::string(key);
  return list;
}

// The object at place, holding no key but the allowed ones.
template <std::size_t N>
QJsonObject ObjectWithKeys(const QJsonValue& value, const std::string& place,
                           const std::array<const char*, N>& allowed) {
  if (!value.isObject()) Fail(place, "expected an object, got " + TypeName(value));
  const QJsonObject object = value.toObject();
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* key : allowed) known = known || it.key() == QLatin1String(key);
    if (!known) {
      // Names the unknown key's own place, such as "slots[2].foo".
      Fail(place.empty() ? it.key().toStdString() : place + "." + it.key().toStdString(),
           "unknown key (expected " + KeyList(allowed) + ")");
    }
  }
  return object;
}

QJsonValue Required(const QJsonObject& object, const std::string& place, const char* key) {
  // A missing key is reported as missing rather than as a value of the wrong type.
  if (!object.contains(QLatin1String(key))) Fail(Key(place, key), "missing");
  return object.value(QLatin1String(key));
}

std::string StringAt(const QJsonValue& value, const std::string& place) {
  if (!value.isString()) Fail(place, "expected a string, got " + TypeName(value));
  return value.toString().toStdString();
}

int WholeNumberAt(const QJsonValue& value, const std::string& place, int low, int high) {
  const std::string range = std::to_string(low) + ".." + std::to_string(high);
  if (!value.isDouble())
    Fail(place, "expected a whole number " + range + ", got " + TypeName(value));
  const double number = value.toDouble();
  // The floor comparison refuses fractions such as 1.5; both bounds are inclusive. The message
  // prints 17 significant digits so a near-whole value is not shown rounded to one.
  if (number != std::floor(number) || number < low || number > high) {
    Fail(place, "expected a whole number " + range + ", got " +
                    QString::number(number, 'g', 17).toStdString());
  }
  return static_cast<int>(number);
}

// The decimal text of a value: a number as typed in the program, or NAN / INF with a sign.
long double DecimalValue(const std::string& text, const std::string& place) {
  // Upper case, without the blanks around it that ParseFloat also allows.
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  // All-blank text gives an empty word, which matches neither special name and goes on to
  // ParseFloat.
  std::string word = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool negative = !word.empty() && word[0] == '-';
  // The boolean drops exactly one sign character: "-inf" becomes "INF" with negative set.
  const std::string magnitude = word.substr(!word.empty() && (word[0] == '-' || word[0] == '+'));
  if (magnitude == "NAN" || magnitude == "INF") {
    const long double special = magnitude == "NAN" ? std::numeric_limits<long double>::quiet_NaN()
                                                   : std::numeric_limits<long double>::infinity();
    return negative ? -special : special;
  }
  try {
    // The original text, not the upper-cased word, goes to ParseFloat.
    return ParseFloat(text, '.');
  } catch (const ConvertError& e) {
    Fail(place, e.what());
  }
}

// Both forms given: they must name the same value, so that an edited "dec" is never
// silently overridden by a "hex" left behind.
void CheckAgreement(const std::string& decimal, const Float80Bytes10& bytes,
                    const std::string& place) {
  long double exact;
  LoadFloat80(bytes, exact);
  // If "dec" is exactly what the writer prints for these bytes, they agree without parsing.
  if (decimal == FormatFloatShortest(exact)) return;
  const long double typed = DecimalValue(decimal, place + ".dec");
  // NaN never equals itself, so any two NaNs are taken as agreeing.
  if (typed == exact || (std::isnan(typed) && std::isnan(exact))) return;
  Fail(place, "\"dec\" " + decimal + " is not the value of \"hex\" " +
                  HexDigits(bytes, Float80Bytes) + " (" + FormatFloatShortest(exact) +
                  "): keep only the one you mean");
}

void ReadValue(const QJsonValue& value, const std::string& place, Float80Bytes10& out) {
  // Checked here as well so the message names "dec" and "hex".
  if (!value.isObject()) {
    Fail(place, "expected an object with \"dec\" and/or \"hex\", got " + TypeName(value));
  }
  const QJsonObject object = ObjectWithKeys(value, place, ValueKeys);
  const bool hasDec = object.contains(QLatin1String("dec"));
  const bool hasHex = object.contains(QLatin1String("hex"));
  if (!hasDec && !hasHex) Fail(place, "needs \"dec\" or \"hex\"");
  if (hasHex) {
    const std::string hexPlace = place + ".hex";
    // The bytes of "hex" are written first; a "dec" beside them is only checked against them.
    if (const auto problem = ReadHexDigits(StringAt(object["hex"], hexPlace), out, Float80Bytes))
      Fail(hexPlace, *problem);
  }
  if (hasDec) {
    const std::string decimal = StringAt(object["dec"], place + ".dec");
    if (hasHex)
      CheckAgreement(decimal, out, place);
    else
      StoreFloat80(DecimalValue(decimal, place + ".dec"), out);
  }
}

void ReadParameters(const QJsonObject& root, TSceneRecord& record) {
  const QJsonObject parameters =
      ObjectWithKeys(Required(root, "", "parameters"), "parameters", ParameterKeys);
  const auto fields = ParameterFields(record);
  // Keys and fields are in the same order, so index n pairs them.
  for (std::size_t n = 0; n < fields.size(); ++n) {
    ReadValue(Required(parameters, "parameters", ParameterKeys[n]),
              Key("parameters", ParameterKeys[n]), *fields[n]);
  }
}

void ReadSlots(const QJsonObject& root, TSceneRecord& record) {
  const QJsonValue value = Required(root, "", "slots");
  if (!value.isArray()) Fail("slots", "expected an array of 60 slots, got " + TypeName(value));
  const QJsonArray slotArray = value.toArray();
  // Sized one past the last taon, so taon numbers index directly and entry 0 stays unused.
  std::vector<int> seenAt(TaonSlots + 1, -1);  // taon number -> index of its slot
  for (qsizetype n = 0; n < slotArray.size(); ++n) {
    const std::string place = "slots[" + std::to_string(n) + "]";
    const QJsonObject slot = ObjectWithKeys(slotArray[n], place, SlotKeys);
    // The taon number, not the array position, picks the record slot, so slots may come in any
    // order.
    const int taon = WholeNumberAt(Required(slot, place, "taon"), place + ".taon", 1, TaonSlots);
    if (seenAt[taon] >= 0) {
      Fail(place + ".taon", "taon " + std::to_string(taon) + " appears twice (also slots[" +
                                std::to_string(seenAt[taon]) + "])");
    }
    seenAt[taon] = static_cast<int>(n);
    const std::size_t i = static_cast<std::size_t>(taon - 1);
    record.Exists[i] = static_cast<std::uint8_t>(
        WholeNumberAt(Required(slot, place, "presence"), place + ".presence", 0, 255));
    const auto fields = CoordinateFields(record, i);
    for (std::size_t c = 0; c < fields.size(); ++c)
      ReadValue(Required(slot, place, CoordinateKeys[c]), Key(place, CoordinateKeys[c]),
                *fields[c]);
  }
  // Each taon is in range and may appear at most once, so any extra slot already failed as a
  // duplicate. Only a missing taon is left to catch, and the first missing number is named.
  for (int taon = 1; taon <= TaonSlots; ++taon) {
    if (seenAt[taon] < 0) {
      Fail("slots", "expected 60 slots, got " + std::to_string(slotArray.size()) + " (taon " +
                        std::to_string(taon) + " is missing)");
    }
  }
}

void ReadGaps(const QJsonObject& root, TSceneRecord& record) {
  // Gaps and each of their keys are optional; absent bytes keep the zeros of the fresh record.
  if (!root.contains(QLatin1String("gaps"))) return;
  const QJsonObject gaps = ObjectWithKeys(root["gaps"], "gaps", GapKeys);
  const auto fields = GapFields(record);
  for (std::size_t n = 0; n < fields.size(); ++n) {
    if (!gaps.contains(QLatin1String(GapKeys[n]))) continue;
    const std::string place = Key("gaps", GapKeys[n]);
    if (const auto problem =
            ReadHexDigits(StringAt(gaps[GapKeys[n]], place), fields[n].bytes, fields[n].size))
      Fail(place, *problem);
  }
}

QJsonObject ParseDocument(const std::string& text) {
  QJsonParseError error{};
  // fromRawData does not copy, so text must stay alive while bytes is used, which holds within
  // this function.
  const QByteArray bytes =
      QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) {
    int line = 1, column = 1;
    for (int n = 0; n < error.offset && n < static_cast<int>(text.size()); ++n) {
      if (text[static_cast<std::size_t>(n)] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    Fail("line " + std::to_string(line) + ", column " + std::to_string(column),
         error.errorString().toStdString());
  }
  if (!document.isObject()) Fail("the document", "expected a JSON object");
  return document.object();
}

}  // namespace

TSceneRecord SceneRecordFromJson(const std::string& text) {
  const QJsonObject document = ParseDocument(text);
  // Run only after Qt accepted the text, because FirstDuplicateKey requires valid JSON.
  if (const auto place = FirstDuplicateKey(text)) Fail(*place, "given twice");
  const QJsonObject root = ObjectWithKeys(QJsonValue(document), "", TopKeys);
  if (StringAt(Required(root, "", "format"), "format") != FormatName)
    Fail("format", "expected \"" + std::string(FormatName) + "\"");
  // The wide range lets any whole number through, so a wrong version is reported by the comparison
  // below.
  const int version = WholeNumberAt(Required(root, "", "version"), "version", 0, 1 << 30);
  if (version != Version)
    Fail("version",
         "this kes2 reads version " + std::to_string(Version) + ", not " + std::to_string(version));

  // Value-initialised, so every byte starts at zero.
  TSceneRecord record{};
  ReadValue(Required(root, "", "dt"), "dt", record.dt);
  ReadParameters(root, record);
  ReadSlots(root, record);
  ReadGaps(root, record);
  return record;
}

bool IsSceneJson(const std::string& text) {
  // A parse failure is not reported; it yields a non-object document and so false.
  const QJsonDocument document = QJsonDocument::fromJson(
      QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
  if (!document.isObject()) return false;
  const QJsonObject root = document.object();
  for (const char* key : {"format", "dt", "parameters", "slots"})
    if (root.contains(QLatin1String(key))) return true;
  return false;
}
