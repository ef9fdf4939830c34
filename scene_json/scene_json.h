#pragma once
// A scene record as JSON, for people to read and other programs to use, exact to the bit:
//
//   {
//     "format": "KesTower2 scene", "version": 1,
//     "dt": VALUE,
//     "parameters": {"A1": VALUE, "B1": VALUE, ..., "F2": VALUE},
//     "slots": [{"taon": 1, "presence": 1, "x": VALUE, "y": VALUE, "z": VALUE,
//                "ux": VALUE, "uy": VALUE, "uz": VALUE}, ... 60 slots ...],
//     "gaps": {"110": "0000", "3772": "00000000"}
//   }
//
// VALUE is {"dec": "0.001", "hex": "3BDF4F8D976E1283F53F"}: the fewest decimal digits
// that read back as exactly this value ("NAN", "-NAN", "INF", "-INF" too), and the ten
// bytes of the file as 20 hexadecimal digits, first byte first. "presence" is the slot's
// presence byte (0 empty, 1..255 present). "gaps" holds the record's bytes that carry no
// data, keyed by their offset, so that an export imported again gives the same file.
//
// Reading takes the bytes of "hex" when present and the decimal text otherwise; when both
// are given they must agree (an edited "dec" is never silently overridden). "gaps" and
// its keys may be left out (zero bytes). Everything else must be there, and nothing else.

#include <string>

#include "model/scene_record.h"
#include "model/user_error.h"

// Bad JSON, or JSON that is not a scene; the message begins with the place of the first
// error ("slots[12].x.dec: ...", "line 3, column 7: ...").
class SceneJsonError : public UserError {
 public:
  using UserError::UserError;
};

std::string SceneRecordToJson(const TSceneRecord& record);

// What kes2 info shows, for scripts: "dt", "parameters", "present" (the number of present
// taons) and "taons", the present ones as {"taon": N, "x": VALUE, ..., "uz": VALUE}; every
// VALUE as SceneRecordToJson writes it.
std::string SceneInfoToJson(const TSceneRecord& record);

// A key given twice in one object is refused, naming its place.
TSceneRecord SceneRecordFromJson(const std::string& text);

// Whether text is a JSON object with the keys of a scene ("format", "dt", "parameters",
// "slots"), whatever their values: a scene in JSON, not a scene file.
bool IsSceneJson(const std::string& text);
