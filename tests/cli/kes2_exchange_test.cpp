/*
 * Checks that kes2 export and import turn a scene file into JSON and back byte for byte, read JSON
 * from standard input, refuse damaged JSON without writing anything, and report unreadable inputs
 * and unwritable outputs with the right exit status. The fixture adds Kes2Redirected, which runs
 * kes2 under sh so a shell redirection can be attached, and Export, which returns what export
 * prints to standard output and fails the test if the command fails. Each test works in the
 * fixture's dir, and several end by listing that folder to show no stray or temporary file was
 * left.
 */
#include <gtest/gtest.h>

#include "tests/support/kes2_test.h"
#include "tests/support/scene_builders.h"

namespace {

class Kes2ExchangeTest : public Kes2Test {
 protected:
  // Runs kes2 with its standard input or output redirected by the shell.
  CommandResult Kes2Redirected(const std::vector<std::string>& args, const std::string& redirect) {
    // The script takes kes2's path as $0 and its arguments as $@, with the redirect appended as
    // shell text. exec replaces the shell, so the exit status and the redirected streams belong to
    // kes2 itself.
    return Kes2(args, {"sh", "-c", "exec \"$0\" \"$@\" " + redirect});
  }
  std::string Export(const std::string& file) {
    const CommandResult r = Kes2({"export", file});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }
};

TEST_F(Kes2ExchangeTest, ExportThenImportGivesTheSameFileGapBytesIncluded) {
  Scene scene = RandomScene(21, 17, true);
  // A presence of 200 rather than 1 checks that the exact nonzero byte survives the round trip.
  scene.Exists[40] = 200;
  Save(scene, "scene.kes2");
  std::string withGaps = ReadBytes(dir.File("scene.kes2"));
  // Writes into bytes the scene values do not set, including the last four of the 3776-byte
  // record, so export must carry them for import to rebuild the file exactly.
  withGaps.replace(110, 2, "\x7f\x01");
  withGaps.replace(3772, 4, "gaps");
  WriteBytes(dir.File("scene.kes2"), withGaps);
  // The second input is a full record of noise, so arbitrary bytes, not only well-formed values,
  // must round-trip; seed 5 keeps it repeatable.
  SplitMix64 random(5);
  std::string noise(SceneRecordSize, '\0');
  for (char& c : noise) c = static_cast<char>(random.Next());
  WriteBytes(dir.File("noise.kes2"), noise);

  // For each file, the test exports, imports back and compares bytes. It then re-exports to check
  // the JSON is identical and checks that export --json --out writes the same text as standard
  // output.
  for (const char* name : {"scene.kes2", "noise.kes2"}) {
    const std::string json = Export(dir.File(name));
    WriteBytes(dir.File("a.json"), json);
    const CommandResult r = Kes2({"import", dir.File("a.json"), "--out", dir.File("back.kes2")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir.File("back.kes2")), ReadBytes(dir.File(name))) << name;
    EXPECT_EQ(Export(dir.File("back.kes2")), json) << name;

    ASSERT_EQ(Kes2({"export", dir.File(name), "--json", "--out", dir.File("b.json")}).status, 0);
    EXPECT_EQ(ReadBytes(dir.File("b.json")), json);
  }
}

// An input of "-" means standard input, here fed by a shell redirect from the exported file.
TEST_F(Kes2ExchangeTest, ImportReadsStandardInput) {
  Save(TwoTaonScene(), "two.kes2");
  WriteBytes(dir.File("two.json"), Export(dir.File("two.kes2")));
  const CommandResult r =
      Kes2Redirected({"import", "-", "--out", dir.File("back.kes2")}, "< " + dir.File("two.json"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBytes(dir.File("back.kes2")), ReadBytes(dir.File("two.kes2")));
}

TEST_F(Kes2ExchangeTest, DamagedJsonIsRefusedAndNothingIsWritten) {
  Save(RandomScene(22, 8), "in.kes2");
  const std::string json = Export(dir.File("in.kes2"));
  // out.kes2 holds "previous" so each refused import can be shown to leave an existing output
  // untouched.
  WriteBytes(dir.File("out.kes2"), "previous");

  // Returns a copy of the export with the first occurrence of from replaced by to. It records a
  // failure if from is absent.
  const auto damaged = [&](const std::string& from, const std::string& to) {
    std::string text = json;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // Rows cover presence outside 0..255 and taon 60 renamed 59, so 59 appears at slots 58 and 59.
  // They also cover a decimal comma in dt with its hex dropped, and a text cut in half, whose
  // message only has to name a line.
  const std::pair<std::string, std::string> table[] = {
      {damaged("\"presence\": 1,", "\"presence\": 300,"),
       "slots[0].presence: expected a whole number 0..255, got 300"},
      {damaged("\"taon\": 60", "\"taon\": 59"),
       "slots[59].taon: taon 59 appears twice (also slots[58])"},
      {damaged("\"dec\": \"0.001\", \"hex\": \"3BDF4F8D976E1283F53F\"", "\"dec\": \"0,001\""),
       "dt.dec: '0,001' is not a valid floating point value"},
      {json.substr(0, json.size() / 2), "line "},
  };
  for (const auto& [text, message] : table) {
    WriteBytes(dir.File("bad.json"), text);
    const CommandResult r = Kes2({"import", dir.File("bad.json"), "--out", dir.File("out.kes2")});
    // Each refusal exits 2, and its message names the file and the JSON path of the fault before
    // saying nothing was written.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("kes2: cannot import " + dir.File("bad.json") + ": " + message),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(dir.File("out.kes2")), "previous");
  }
  // Only the inputs and the untouched out.kes2 remain, so no temporary file was left behind.
  EXPECT_EQ(FolderEntries(dir.Path()),
            (std::vector<std::string>{"bad.json", "in.kes2", "out.kes2"}));
}

TEST_F(Kes2ExchangeTest, UnreadableInputsAndUnwritableOutputsAreReported) {
  Save(TwoTaonScene(), "two.kes2");
  struct Case {
    std::vector<std::string> args;
    std::string redirect;
    int status;
    std::string message;
  };
  // Status 2 is for a missing or wrong input and a missing --out; status 1 is for an output that
  // cannot be written, including standard output sent to /dev/full.
  const Case table[] = {
      {{"export", dir.File("missing.kes2")},
       "",
       2,
       "cannot read " + dir.File("missing.kes2") + ": File not found"},
      {{"export", dir.File("two.kes2")},
       "> /dev/full",
       1,
       "cannot write standard output: Disk full"},
      {{"export", dir.File("two.kes2"), "--out", dir.File("no/a.json")},
       "",
       1,
       "the folder " + dir.File("no") + " does not exist"},
      {{"import", dir.File("missing.json"), "--out", dir.File("x.kes2")}, "", 2, "File not found"},
      {{"import", dir.File("two.kes2"), "--out", dir.File("x.kes2")},
       "",
       2,
       "is a scene file, not JSON: kes2 export turns it into JSON"},
      {{"import", dir.File("two.kes2")}, "", 2, "missing --out"},
  };
  for (const Case& c : table) {
    // Only the /dev/full case needs the shell; an empty redirect runs kes2 directly.
    const CommandResult r = c.redirect.empty() ? Kes2(c.args) : Kes2Redirected(c.args, c.redirect);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // No case creates a file, not even x.kes2 or the a.json under the missing folder.
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"two.kes2"});
}

}  // namespace
