// What users of other command-line tools expect: info --json for scripts, with every value
// as export writes it, and -n/--no-clobber keeping every output that exists.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/support/kes2_test.h"
#include "tests/support/scene_builders.h"

namespace {

// Adds nothing to Kes2Test, so the tests below use its Save, Kes2, WriteBytes and dir helpers
// unchanged.
class Kes2ConveniencesTest : public Kes2Test {};

// Records a test failure with the raw text when it is not valid JSON. QJsonDocument then holds no
// object, so object() gives an empty one and the later comparisons fail instead of crashing.
QJsonObject Parsed(const std::string& text) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
  return document.object();
}

TEST_F(Kes2ConveniencesTest, InfoJsonHoldsEveryValueAsExportWritesIt) {
  Scene scene = RandomScene(7, 9);
  // Exists is indexed by taon number. Clearing taon 3 leaves eight present rows in the order 1, 2,
  // 4, and so on.
  scene.Exists[3] = false;  // a gap among the present taons
  const std::string file = Save(scene, "nine.kes2");
  const CommandResult info = Kes2({"info", file, "--json"});
  ASSERT_EQ(info.status, 0) << info.err;
  const QJsonObject shown = Parsed(info.out);
  const QJsonObject exported = Parsed(Kes2({"export", file}).out);

  EXPECT_EQ(shown["dt"], exported["dt"]);
  EXPECT_EQ(shown["parameters"], exported["parameters"]);
  const QJsonArray taons = shown["taons"].toArray();
  EXPECT_EQ(shown["present"].toInt(), 8);
  ASSERT_EQ(taons.size(), 8);
  int row = 0;
  // Walks export's slots in order and skips those with presence 0. It drops the presence key so
  // each remaining slot must equal the next info row exactly, and row advances only on present
  // slots.
  for (const auto& slotValue : exported["slots"].toArray()) {
    QJsonObject slot = slotValue.toObject();
    if (slot["presence"].toInt() == 0) continue;
    slot.remove("presence");
    EXPECT_EQ(taons[row++].toObject(), slot);
  }
  // With taon 3 absent, row index 2 is the first row after the gap and must be taon 4.
  EXPECT_EQ(taons[2].toObject()["taon"].toInt(), 4);
  EXPECT_TRUE(shown["dt"].toObject()["hex"].isString());
}

TEST_F(Kes2ConveniencesTest, NoClobberKeepsEveryExistingOutputAndRunsNothing) {
  const std::string four = Save(RandomScene(4, 4), "four.kes2");
  WriteBytes(dir.File("old"), "old bytes");
  const std::string old = dir.File("old");
  // Every command aims one of its outputs at a file that exists; in the second, only the
  // trajectory output exists.
  const std::vector<std::string> commands[] = {
      {"run", four, "--steps", "1", "--out", old},
      {"run", four, "--steps", "1", "--out", dir.File("new.kes2"), "--trajectory", old},
      {"figure", "square", "--out", old},
      {"render", four, "--out", old + ".png"},
      {"movie", four, "--steps", "1", "--out", old + ".mp4"},
      {"export", four, "--out", old},
      {"import", dir.File("four.json"), "--out", old},
  };
  // These are created before any command runs, so every output in the list already exists when
  // kes2 sees it.
  WriteBytes(dir.File("old.png"), "old bytes");
  WriteBytes(dir.File("old.mp4"), "old bytes");
  // Made without -n so the import case has a JSON input; it stays for the rest of the test.
  ASSERT_EQ(Kes2({"export", four, "--out", dir.File("four.json")}).status, 0);
  for (auto args : commands) {
    // The flag is appended and then removed, so args is back to its base before the other spelling
    // is tried.
    for (const std::string flag : {"-n", "--no-clobber"}) {
      args.push_back(flag);
      const CommandResult r = Kes2(args);
      EXPECT_EQ(r.status, 1) << args[0] << " " << flag << " " << r.err;
      EXPECT_NE(r.err.find("it exists, and --no-clobber keeps it"), std::string::npos) << r.err;
      args.pop_back();
    }
  }
  // The listing shows nothing new appeared, not even new.kes2 from the trajectory case.
  EXPECT_EQ(FolderEntries(dir.Path()),
            (std::vector<std::string>{"four.json", "four.kes2", "old", "old.mp4", "old.png"}));
  for (const std::string name : {"old", "old.png", "old.mp4"})
    EXPECT_EQ(ReadBytes(dir.File(name)), "old bytes");
  // A new name and standard output are written as ever.
  EXPECT_EQ(Kes2({"run", four, "--steps", "1", "-n", "--out", dir.File("new.kes2")}).status, 0);
  // Export without --out writes to standard output, which -n does not guard.
  EXPECT_EQ(Kes2({"export", four, "-n"}).status, 0);
}

}  // namespace
