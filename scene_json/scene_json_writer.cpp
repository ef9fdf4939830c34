/*
 * Turns a scene record into indented JSON text in two shapes: a full record with format, version,
 * dt, parameters, every slot with its presence flag and the gap bytes as hex, and a shorter info
 * view holding only the slots whose taon is present. Each long double value becomes an object
 * holding its shortest decimal text and the hex of its ten stored bytes. Both entry points copy
 * the record, because the field helpers take it by non-const reference. Qt's indented output is
 * then rewritten so that each such value object sits on one line.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <string_view>
#include <vector>

#include "model/number_text.h"
#include "scene_json/float80_hex.h"
#include "scene_json/scene_json.h"
#include "scene_json/scene_json_layout.h"

using namespace scene_json;

namespace {

// The decimal comes from the loaded long double, while the hex is taken straight from the stored
// bytes, so it keeps the record's exact bit pattern.
QJsonObject ValueObject(const Float80Bytes10& bytes) {
  long double value;
  LoadFloat80(bytes, value);
  return {{"dec", QString::fromStdString(FormatFloatShortest(value))},
          {"hex", QString::fromStdString(HexDigits(bytes, Float80Bytes))}};
}

QJsonObject ParametersObject(TSceneRecord& record) {
  QJsonObject parameters;
  const auto fields = ParameterFields(record);
  for (std::size_t n = 0; n < fields.size(); ++n)
    parameters[ParameterKeys[n]] = ValueObject(*fields[n]);
  return parameters;
}

QJsonObject SlotObject(TSceneRecord& record, std::size_t i) {
  // Slots count from 0 but taons from 1: slot i = 0 is written as "taon": 1.
  QJsonObject slot{{"taon", static_cast<int>(i + 1)}, {"presence", record.Exists[i]}};
  const auto fields = CoordinateFields(record, i);
  for (std::size_t n = 0; n < fields.size(); ++n) slot[CoordinateKeys[n]] = ValueObject(*fields[n]);
  return slot;
}

std::string_view Trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// Qt's writer spreads every object over four lines or more; a value reads better on one:
// "x": {"dec": "1.5", "hex": "0000000000000000C0FF3F"}.
std::string WithValuesOnOneLine(const std::string& json) {
  std::vector<std::string_view> lines;
  // Splits on '\n'; when no newline is left, find returns npos and min clamps it to the end. A
  // trailing newline leaves at equal to size, so no empty last line is pushed, and the one newline
  // per line below restores it.
  for (std::size_t at = 0; at < json.size();) {
    const std::size_t end = std::min(json.find('\n', at), json.size());
    lines.push_back(std::string_view(json).substr(at, end - at));
    at = end + 1;
  }
  std::string out;
  out.reserve(json.size());
  for (std::size_t n = 0; n < lines.size(); ++n) {
    out += lines[n];
    // Matches a line ending in '{' followed by "dec", then "hex", then a closing brace.
    // QJsonObject keeps its keys sorted, so "dec" precedes "hex". The n + 3 bound keeps all four
    // lookups inside the vector.
    if (n + 3 < lines.size() && lines[n].ends_with('{') &&
        StartsWith(Trimmed(lines[n + 1]), "\"dec\": ") && lines[n + 1].ends_with(',') &&
        StartsWith(Trimmed(lines[n + 2]), "\"hex\": ") && StartsWith(Trimmed(lines[n + 3]), "}")) {
      out += Trimmed(lines[n + 1]);
      out += ' ';
      out += Trimmed(lines[n + 2]);
      // The closing line is kept trimmed but whole, so a following comma ("},") stays after the
      // joined object.
      out += Trimmed(lines[n + 3]);
      n += 3;
    }
    out += '\n';
  }
  return out;
}

}  // namespace

std::string SceneRecordToJson(const TSceneRecord& original) {
  TSceneRecord record = original;
  QJsonObject root{{"format", FormatName}, {"version", Version}, {"dt", ValueObject(record.dt)}};

  root["parameters"] = ParametersObject(record);

  QJsonArray slotArray;
  // Every one of the TaonSlots slots is written, absent ones included, with presence telling them
  // apart.
  for (std::size_t i = 0; i < TaonSlots; ++i) slotArray.append(SlotObject(record, i));
  root["slots"] = slotArray;

  QJsonObject gaps;
  const auto gapFields = GapFields(record);
  for (std::size_t n = 0; n < gapFields.size(); ++n)
    gaps[GapKeys[n]] = QString::fromStdString(HexDigits(gapFields[n].bytes, gapFields[n].size));
  root["gaps"] = gaps;

  return WithValuesOnOneLine(QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString());
}

// Writes only present slots, without their presence key. "present" is the length of that array:
// with Exists set for slots 0 and 2, it is 2, numbered taons 1 and 3.
std::string SceneInfoToJson(const TSceneRecord& original) {
  TSceneRecord record = original;
  QJsonObject root{{"dt", ValueObject(record.dt)}};
  root["parameters"] = ParametersObject(record);
  QJsonArray taons;
  for (std::size_t i = 0; i < TaonSlots; ++i) {
    if (record.Exists[i] == 0) continue;
    QJsonObject taon = SlotObject(record, i);
    taon.remove("presence");
    taons.append(taon);
  }
  root["present"] = static_cast<int>(taons.size());
  root["taons"] = taons;
  return WithValuesOnOneLine(QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString());
}
