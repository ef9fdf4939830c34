/*
 * Tests the conversion of a packed scene record to JSON text and back. Export then import must
 * give the record byte for byte, and exporting again must give the same text. The helpers compare
 * records as raw bytes, fill records with random bytes, and edit parsed JSON at a key path, so
 * each test can damage or simplify an exported document before importing it again. Refusals are
 * checked as SceneJsonError messages that name the path of the first fault. IsSceneJson is checked
 * as the test of whether a text counts as a scene.
 */
#include "scene_json/scene_json.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "model/scene.h"
#include "tests/support/scene_builders.h"

namespace {

// Records are compared as raw bytes, gaps included, so NaN payloads and negative zero are checked
// exactly where comparing values with == would not be.
std::string Bytes(const TSceneRecord& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Every byte takes the low byte of one Next() result, so the record holds arbitrary bit patterns
// rather than meaningful values.
TSceneRecord RandomRecord(SplitMix64& random) {
  TSceneRecord record;
  auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
  for (std::size_t n = 0; n < sizeof record; ++n)
    bytes[n] = static_cast<std::uint8_t>(random.Next());
  return record;
}

// The scene is passed as both arguments and the packed record is read back from its SceneBuffer;
// taking it by value leaves the caller's scene untouched.
TSceneRecord PackedScene(Scene scene) {
  PackSceneRecord(scene, scene);
  return scene.SceneBuffer;
}

// Parse errors are not reported here: text that does not parse yields an empty object.
QJsonObject AsObject(const std::string& json) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

std::string AsText(const QJsonObject& object) {
  return QJsonDocument(object).toJson().toStdString();
}

// Applies edit to the value of a key path such as {"slots", "3", "x"}.
QJsonValue Edited(const QJsonValue& value, const std::vector<std::string>& path, std::size_t at,
                  const std::function<QJsonValue(const QJsonValue&)>& edit) {
  // Each level takes one path element: an array index parsed with std::stoi, or an object key. The
  // edited copy replaces that element on the way back up, so the result is a whole new document.
  if (at == path.size()) return edit(value);
  if (value.isArray()) {
    QJsonArray array = value.toArray();
    const int index = std::stoi(path[at]);
    array[index] = Edited(array[index], path, at + 1, edit);
    return array;
  }
  // Anything not an array is treated as an object; an absent key reads as Undefined, so an edit
  // can add a key, as the unknown-key cases below do.
  QJsonObject object = value.toObject();
  const QString key = QString::fromStdString(path[at]);
  object[key] = Edited(object[key], path, at + 1, edit);
  return object;
}

// Removes every "hex", leaving the decimal text alone to carry each value.
QJsonValue WithoutHex(const QJsonValue& value) {
  if (value.isArray()) {
    QJsonArray array = value.toArray();
    for (auto item : array) item = WithoutHex(item);
    return array;
  }
  // Numbers, strings and other scalars pass through unchanged.
  if (!value.isObject()) return value;
  QJsonObject object = value.toObject();
  object.remove("hex");
  // Recursion reaches nested objects, so each slot's coordinates also lose their hex.
  for (auto it = object.begin(); it != object.end(); ++it) it.value() = WithoutHex(it.value());
  return object;
}

TEST(SceneJson, ExportImportExportGivesTheSameBytesForScenesAndAnyRecord) {
  SplitMix64 random(11);
  // Every third record is packed from a built scene whose second argument runs 0..60; the others
  // are random bytes. The second assertion checks that re-exporting the imported record gives
  // identical JSON text.
  for (int n = 0; n < 300; ++n) {
    // Random records hold NaNs, unnormals, denormals and odd presence bytes and gaps.
    const TSceneRecord record =
        n % 3 == 0 ? PackedScene(RandomScene(n, n % 61, n % 2 == 0)) : RandomRecord(random);
    const std::string json = SceneRecordToJson(record);
    const TSceneRecord back = SceneRecordFromJson(json);
    ASSERT_EQ(Bytes(back), Bytes(record)) << "record " << n;
    ASSERT_EQ(SceneRecordToJson(back), json);
  }
}

TEST(SceneJson, ShowsTheFileBytesAndTheDecimalValue) {
  Scene scene = TwoTaonScene();
  // Scene index k appears as taon k in slots[k-1]: X[2] is checked at slots[1], and Exists[9]
  // becomes the presence of slots[8].
  scene.X[2] = 120;
  scene.Exists[9] = 2;
  scene.Uz[9] = -std::numeric_limits<long double>::infinity();
  scene.Y[9] = std::numeric_limits<long double>::quiet_NaN();
  TSceneRecord record = PackedScene(scene);
  // Four known bytes in Gap2 force the export to carry gap bytes; they appear as 8 hex digits
  // under gaps "3772".
  std::memcpy(record.Gap2, "gap!", 4);
  const QJsonObject json = AsObject(SceneRecordToJson(record));

  // Joins the decimal text and the hex of one exported value, so each expectation checks both
  // forms at once.
  const auto value = [](const QJsonValue& v) {
    return v["dec"].toString().toStdString() + " " + v["hex"].toString().toStdString();
  };
  EXPECT_EQ(json["format"].toString(), "KesTower2 scene");
  EXPECT_EQ(value(json["dt"]), "0.001 3BDF4F8D976E1283F53F");
  EXPECT_EQ(value(json["parameters"]["F2"]), "1 0000000000000080FF3F");
  const QJsonArray slotArray = json["slots"].toArray();
  // All 60 slots are exported even for a two-taon scene; the last slot, unused, shows presence 0.
  ASSERT_EQ(slotArray.size(), 60);
  EXPECT_EQ(slotArray[1]["taon"].toInt(), 2);
  EXPECT_EQ(value(slotArray[1]["x"]), "120 00000000000000F00540");
  EXPECT_EQ(slotArray[8]["presence"].toInt(), 2);
  // Infinities and NaN get text in "dec", while "hex" keeps the exact bits.
  EXPECT_EQ(value(slotArray[8]["uz"]), "-INF 0000000000000080FFFF");
  EXPECT_EQ(value(slotArray[8]["y"]), "NAN 00000000000000C0FF7F");
  EXPECT_EQ(slotArray[59]["presence"].toInt(), 0);
  EXPECT_EQ(json["gaps"]["3772"].toString(), "67617021");
  EXPECT_EQ(json["gaps"]["110"].toString(), "0000");
}

TEST(SceneJson, DecimalTextAloneGivesTheSameValues) {
  Scene scene = RandomScene(4, 30, true);
  // These values are the ones a decimal text could most easily lose: negative zero, the smallest
  // denormal, infinity, NaN and the largest finite value.
  scene.X[1] = -0.0L;
  scene.Y[1] = std::numeric_limits<long double>::denorm_min();
  scene.Z[1] = std::numeric_limits<long double>::infinity();
  scene.Ux[1] = std::numeric_limits<long double>::quiet_NaN();
  scene.Uy[1] = std::numeric_limits<long double>::max();
  const TSceneRecord record = PackedScene(scene);
  const std::string decimalOnly =
      AsText(WithoutHex(AsObject(SceneRecordToJson(record))).toObject());
  // Guards that stripping really removed every hex, so the import below can use only the "dec"
  // text.
  ASSERT_EQ(decimalOnly.find("\"hex\""), std::string::npos);
  EXPECT_EQ(Bytes(SceneRecordFromJson(decimalOnly)), Bytes(record));
}

TEST(SceneJson, ValuesMayBeWrittenByHand) {
  const QJsonObject exported = AsObject(SceneRecordToJson(PackedScene(TwoTaonScene())));
  // Imports the export with slot 0's x replaced by the given object; every other field stays as
  // exported.
  const auto withX = [&](const QJsonValue& x) {
    return SceneRecordFromJson(
        AsText(Edited(exported, {"slots", "0", "x"}, 0, [&](auto) { return x; }).toObject()));
  };
  long double x;
  LoadFloat80(withX(QJsonObject{{"dec", "2.5E-7"}}).X[0], x);
  EXPECT_EQ(x, 2.5e-7L);
  // Surrounding spaces and lowercase "inf" are accepted in "dec", as lowercase digits are in "hex"
  // below.
  LoadFloat80(withX(QJsonObject{{"dec", " -inf "}}).X[0], x);
  EXPECT_EQ(x, -std::numeric_limits<long double>::infinity());
  LoadFloat80(withX(QJsonObject{{"hex", "0000000000000080ff3f"}}).X[0], x);
  EXPECT_EQ(x, 1);
  // Both given and naming the same value, in other words: accepted.
  LoadFloat80(withX(QJsonObject{{"dec", "1.000"}, {"hex", "0000000000000080FF3F"}}).X[0], x);
  EXPECT_EQ(x, 1);
  // Gaps may be left out: zero bytes.
  QJsonObject noGaps = exported;
  noGaps.remove("gaps");
  // Gap2 is the four-byte gap filled in ShowsTheFileBytesAndTheDecimalValue; with "gaps" absent it
  // must come back as zero bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(SceneRecordFromJson(AsText(noGaps)).Gap2), 4),
            std::string(4, '\0'));
}

// One way to spoil a good document: edit is applied at path through Edited, and message is the
// exact refusal the import must throw.
struct Damage {
  const char* name;
  std::vector<std::string> path;  // where the edit applies
  std::function<QJsonValue(const QJsonValue&)> edit;
  const char* message;
};

// Returns a copy of the object without key, for the cases that drop a required key by editing its
// parent.
QJsonValue Remove(const QJsonValue& v, const QString& key) {
  QJsonObject o = v.toObject();
  o.remove(key);
  return o;
}

TEST(SceneJson, DamagedJsonIsRefusedWithThePlaceOfTheFirstError) {
  const QJsonValue removed;  // an Undefined value drops the key when stored
  const Damage table[] = {
      {"missing slot",
       {"slots"},
       [](auto v) {
         // Removing element 17 shifts the later slots down, so 59 remain and the taon that
         // slots[17] held, 18, is reported missing.
         QJsonArray a = v.toArray();
         a.removeAt(17);
         return QJsonValue(a);
       },
       "slots: expected 60 slots, got 59 (taon 18 is missing)"},
      {"duplicate slot",
       {"slots", "7", "taon"},
       [](auto) { return QJsonValue(3); },
       "slots[7].taon: taon 3 appears twice (also slots[2])"},
      {"taon out of range",
       {"slots", "7", "taon"},
       [](auto) { return QJsonValue(61); },
       "slots[7].taon: expected a whole number 1..60, got 61"},
      {"bad number",
       {"slots", "12", "x"},
       [](auto) {
         return QJsonValue(QJsonObject{{"dec", "1.2.3"}});
       },
       "slots[12].x.dec: '1.2.3' is not a valid floating point value"},
      {"number out of range",
       {"dt"},
       [](auto) {
         // 1e5000 lies beyond the range of long double, so it is refused with the same message as
         // malformed text.
         return QJsonValue(QJsonObject{{"dec", "1e5000"}});
       },
       "dt.dec: '1e5000' is not a valid floating point value"},
      {"presence 300",
       {"slots", "3", "presence"},
       [](auto) { return QJsonValue(300); },
       "slots[3].presence: expected a whole number 0..255, got 300"},
      {"presence not whole",
       {"slots", "3", "presence"},
       [](auto) { return QJsonValue(0.5); },
       "slots[3].presence: expected a whole number 0..255, got 0.5"},
      {"presence as text",
       {"slots", "3", "presence"},
       [](auto) { return QJsonValue("1"); },
       "slots[3].presence: expected a whole number 0..255, got a string"},
      {"short hex",
       {"slots", "5", "uy", "hex"},
       [](auto) { return QJsonValue("0011"); },
       "slots[5].uy.hex: expected 20 hexadecimal digits, got 4"},
      {"not hex",
       {"parameters", "C1", "hex"},
       [](auto) { return QJsonValue("000000000000008OFF3F"); },
       "parameters.C1.hex: 'O' at position 16 is not a hexadecimal digit"},
      {"hex as number",
       {"parameters", "C1", "hex"},
       [](auto) { return QJsonValue(12); },
       "parameters.C1.hex: expected a string, got a number"},
      {"value as string",
       {"parameters", "B2"},
       [](auto) { return QJsonValue("1.5"); },
       "parameters.B2: expected an object with \"dec\" and/or \"hex\", got a string"},
      {"value empty",
       {"parameters", "B2"},
       [](auto) { return QJsonValue(QJsonObject{}); },
       "parameters.B2: needs \"dec\" or \"hex\""},
      {"dec and hex disagree",
       {"slots", "40", "x", "dec"},
       [](auto) { return QJsonValue("2.5"); },
       "slots[40].x: \"dec\" 2.5 is not the value of \"hex\" 00000000000000000000 (0): keep only "
       "the one you mean"},
      {"missing parameter",
       {"parameters"},
       [](auto v) { return Remove(v, "D1"); },
       "parameters.D1: missing"},
      {"missing coordinate",
       {"slots", "9"},
       [](auto v) { return Remove(v, "uz"); },
       "slots[9].uz: missing"},
      {"unknown key",
       {"slots", "7", "vx"},
       [](auto) { return QJsonValue(3); },
       "slots[7].vx: unknown key (expected taon, presence, x, y, z, ux, uy, uz)"},
      {"unknown top key",
       {"comment"},
       [](auto) { return QJsonValue("hi"); },
       "comment: unknown key (expected format, version, dt, parameters, slots, gaps)"},
      {"slots not a list",
       {"slots"},
       [](auto) { return QJsonValue(QJsonObject{}); },
       "slots: expected an array of 60 slots, got an object"},
      {"slot not an object",
       {"slots", "4"},
       [](auto) { return QJsonValue(true); },
       "slots[4]: expected an object, got true"},
      {"wrong format",
       {"format"},
       [](auto) { return QJsonValue("KesTower scene"); },
       "format: expected \"KesTower2 scene\""},
      {"later version",
       {"version"},
       [](auto) { return QJsonValue(2); },
       "version: this kes2 reads version 1, not 2"},
      {"short gap",
       {"gaps", "3772"},
       [](auto) { return QJsonValue("00"); },
       "gaps.3772: expected 8 hexadecimal digits, got 2"},
  };
  // Each case damages a fresh copy of the same good export, so exactly one fault is present and
  // the message must point to it.
  const QJsonObject good = AsObject(SceneRecordToJson(PackedScene(RandomScene(2, 12))));
  for (const Damage& damage : table) {
    const std::string text = AsText(Edited(good, damage.path, 0, damage.edit).toObject());
    try {
      SceneRecordFromJson(text);
      // Reaching this line means the damaged text was imported; any exception other than
      // SceneJsonError propagates and fails the test.
      ADD_FAILURE() << damage.name << ": accepted";
    } catch (const SceneJsonError& e) {
      EXPECT_EQ(std::string(e.what()), damage.message) << damage.name;
    }
  }
}

TEST(SceneJson, TextThatIsNotJsonNamesLineAndColumn) {
  const std::pair<const char*, const char*> table[] = {
      {"{\n  \"dt\": {\"dec\": \"1\"},\n  \"slots\" []\n}", "line 3, column "},
      {"", "line 1, column 1: "},
      {"[1, 2]", "the document: expected a JSON object"},
  };
  for (const auto& [text, start] : table) {
    try {
      SceneRecordFromJson(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const SceneJsonError& e) {
      // rfind with position 0 returning 0 is a starts-with test.
      EXPECT_EQ(std::string(e.what()).rfind(start, 0), 0u) << e.what();
    }
  }
}

}  // namespace

namespace {

// Inserts text before the n-th (0-based) occurrence of at.
std::string InsertedBefore(std::string json, const std::string& at, int n,
                           const std::string& text) {
  std::size_t pos = json.find(at);
  // Each search resumes one past the previous match, so n = 3 finds the fourth occurrence.
  for (int k = 0; k < n; ++k) pos = json.find(at, pos + 1);
  return json.insert(pos, text);
}

TEST(SceneJson, AKeyGivenTwiceIsRefusedWithItsPlace) {
  const std::string json = SceneRecordToJson(PackedScene(RandomScene(3, 60)));
  const struct {
    std::string text;
    std::string message;
  } table[] = {
      {InsertedBefore(json, "\"dt\"", 0, "\"dt\": {\"dec\": \"0.5\"},\n"), "dt: given twice"},
      {InsertedBefore(json, "\"presence\"", 3, "\"presence\": 7, "),
       "slots[3].presence: given twice"},
      {InsertedBefore(json, "\"dec\"", 0, "\"dec\": \"2\", "), "dt.dec: given twice"},
      {InsertedBefore(json, "\"A1\"", 0, "\"A1\": {\"dec\": \"2\"}, "),
       "parameters.A1: given twice"},
      // Another spelling of the same key is the same key.
      {InsertedBefore(json, "\"dt\"", 0, "\"d\\u0074\": {\"dec\": \"0.5\"},\n"), "dt: given twice"},
  };
  for (const auto& c : table) {
    try {
      SceneRecordFromJson(c.text);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const SceneJsonError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// A key may hold control characters, NUL among them: the refusal stays whole and names it.
TEST(SceneJson, AKeyWithControlCharactersIsNamedWhole) {
  const std::string json = SceneRecordToJson(PackedScene(RandomScene(3, 60)));
  const std::string odd = std::string("\"slot") + '\0' + "\x01s\": 1,\n";
  try {
    SceneRecordFromJson(InsertedBefore(json, "\"dt\"", 0, odd));
    ADD_FAILURE() << "accepted a key with a NUL";
  } catch (const SceneJsonError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind("slot\\u0000\\u0001s: ", 0), 0u) << message;
  }
}

TEST(SceneJson, OnlyAJsonObjectWithTheKeysOfASceneCountsAsAScene) {
  EXPECT_TRUE(IsSceneJson(SceneRecordToJson(PackedScene(RandomScene(3, 4)))));
  // An object holding just "dt" counts as a scene, an object with only an unrelated key does not,
  // and text that does not parse never counts.
  EXPECT_TRUE(IsSceneJson("{\"dt\": 1}"));
  EXPECT_FALSE(IsSceneJson("{\"name\": \"a list\"}"));
  EXPECT_FALSE(IsSceneJson("{\"dt\": 1"));  // not JSON
  EXPECT_FALSE(IsSceneJson(std::string("{") + std::string(3775, '\0')));
}

}  // namespace
