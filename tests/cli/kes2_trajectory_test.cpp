/*
 * Tests the --trajectory option of "run", which writes a CSV with a fixed header and one row per
 * present taon at each recorded step. ReadCsv parses the file into CsvRow values, StepsOf and
 * RowsOfStep group the rows by step, and ExpectRowsEqualScene compares one step's rows with a
 * scene loaded from a separate run, with exact equality. Together they show that the recorded rows
 * equal the scene files, that recording follows --every plus the last pass, and how faults, write
 * failures, interruptions and bad options end the file. The Run helper can wrap the command in a
 * prefix such as prlimit or timeout.
 */
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "model/number_text.h"
#include "tests/support/kes2_test.h"
#include "tests/support/scene_builders.h"

namespace {

struct CsvRow {
  int step;
  int taon;
  // The six numbers in the order of the Header columns after step and taon.
  std::array<long double, 6> values;  // x, y, z, u(x), u(y), u(z)
};

// The exact first line of every trajectory, and the whole file when the scene has no taons.
const char* const Header = "step,taon,x,y,z,u(x),u(y),u(z)";

std::vector<CsvRow> ReadCsv(const std::string& path) {
  std::istringstream in(ReadBytes(path));
  std::string line;
  std::getline(in, line);
  // EXPECT, not ASSERT, so a wrong header is reported and the rows are still read.
  EXPECT_EQ(line, Header);
  std::vector<CsvRow> rows;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    // std::getline stops at the end of the line, so a line ending in a comma yields one cell fewer
    // and fails the count check below.
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    EXPECT_EQ(cells.size(), 8u) << line;
    // A malformed line is reported and skipped, so the lines after it are still checked.
    if (cells.size() != 8) continue;
    CsvRow row{ParseInteger(cells[0]), ParseInteger(cells[1]), {}};
    for (std::size_t c = 0; c < 6; ++c) row.values[c] = ParseFloat(cells[c + 2]);
    rows.push_back(row);
  }
  return rows;
}

std::vector<CsvRow> RowsOfStep(const std::vector<CsvRow>& rows, int step) {
  std::vector<CsvRow> found;
  for (const CsvRow& row : rows)
    if (row.step == step) found.push_back(row);
  return found;
}

std::vector<int> StepsOf(const std::vector<CsvRow>& rows) {
  std::vector<int> steps;
  for (const CsvRow& row : rows)
    if (steps.empty() || steps.back() != row.step) steps.push_back(row.step);
  return steps;
}

// The rows must name exactly the present taons, in order, with the scene's values exactly.
void ExpectRowsEqualScene(const std::vector<CsvRow>& rows, const Scene& scene) {
  // n counts the rows matched so far; taons are visited in index order and absent ones are
  // skipped. ASSERT_LT returns early when the rows run out, and the final check rejects any extra
  // rows.
  std::size_t n = 0;
  for (int k = 1; k <= Scene::TaonCount; ++k) {
    if (!scene.Present(k)) continue;
    ASSERT_LT(n, rows.size()) << "no row for taon " << k;
    const CsvRow& row = rows[n++];
    EXPECT_EQ(row.taon, k);
    const std::array<long double, 6> expected = {scene.X[k],  scene.Y[k],  scene.Z[k],
                                                 scene.Ux[k], scene.Uy[k], scene.Uz[k]};
    for (std::size_t c = 0; c < 6; ++c)
      EXPECT_EQ(row.values[c], expected[c]) << "taon " << k << " column " << c;
  }
  EXPECT_EQ(n, rows.size());
}

class Kes2TrajectoryTest : public Kes2Test {
 protected:
  // The prefix is passed on to Kes2 so the command can run under a limit or a timer.
  CommandResult Run(std::vector<std::string> args, const std::vector<std::string>& prefix = {}) {
    args.insert(args.begin(), "run");
    return Kes2(args, prefix);
  }
};

TEST_F(Kes2TrajectoryTest, RowsAtTheChosenStepsEqualRunOutputsExactly) {
  const std::string in = Save(RandomScene(7, 12, true), "in.kes2");
  const std::string csv = dir.File("t.csv");
  const CommandResult r = Run({in, "--steps", "10", "--every", "3", "--trajectory", csv,
                               "--formula", "PE", "--out", dir.File("out.kes2")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<CsvRow> rows = ReadCsv(csv);
  // With 10 passes every 3, steps 0, 3, 6 and 9 are recorded, and step 10 is added because it is
  // the last pass.
  EXPECT_EQ(StepsOf(rows), (std::vector<int>{0, 3, 6, 9, 10}));  // the last step too

  ExpectRowsEqualScene(RowsOfStep(rows, 0), Load(in));
  ExpectRowsEqualScene(RowsOfStep(rows, 10), Load(dir.File("out.kes2")));
  ASSERT_EQ(Run({in, "--steps", "6", "--formula", "PE", "--out", dir.File("six.kes2")}).status, 0);
  // A separate six-pass run gives the scene that the rows of step 6 must match exactly.
  ExpectRowsEqualScene(RowsOfStep(rows, 6), Load(dir.File("six.kes2")));
}

TEST_F(Kes2TrajectoryTest, EveryPassByDefaultAndOnlyTheStartForZeroPasses) {
  const std::string in = Save(RandomScene(8, 3), "in.kes2");
  ASSERT_EQ(
      Run({in, "--steps", "4", "--trajectory", dir.File("a.csv"), "--out", dir.File("a.kes2")})
          .status,
      0);
  // Without --every, the start and each of the four passes are recorded.
  EXPECT_EQ(StepsOf(ReadCsv(dir.File("a.csv"))), (std::vector<int>{0, 1, 2, 3, 4}));
  ASSERT_EQ(
      Run({in, "--steps", "0", "--trajectory", dir.File("b.csv"), "--out", dir.File("b.kes2")})
          .status,
      0);
  // Zero passes record only the starting rows, three of them here.
  EXPECT_EQ(ReadCsv(dir.File("b.csv")).size(), 3u);

  Scene empty;
  empty.dt = 0.001L;
  const std::string none = Save(empty, "none.kes2");
  ASSERT_EQ(
      Run({none, "--steps", "5", "--trajectory", dir.File("c.csv"), "--out", dir.File("c.kes2")})
          .status,
      0);
  // A scene with no taons still gets the header line, and nothing more, even over five passes.
  EXPECT_EQ(ReadBytes(dir.File("c.csv")), std::string(Header) + "\n");
}

TEST_F(Kes2TrajectoryTest, AFaultEndsTheTrajectoryWithTheLastCompletePass) {
  Scene scene;  // taon 1 reaches taon 2 after three exact passes; the fourth divides 0 by 0
  SetAllParameters(scene, 1);
  scene.dt = 0.25L;
  PlaceTaon(scene, 1, 0, 0, 0, 1, 0, 0);
  PlaceTaon(scene, 2, 0.75L, 0, 0);
  const std::string in = Save(scene, "collide.kes2");
  const CommandResult r =
      Run({in, "--steps", "10", "--every", "2", "--formula", "PES", "--t1-off", "--t2-off",
           "--t3-off", "--trajectory", dir.File("t.csv"), "--out", dir.File("out.kes2")});
  EXPECT_EQ(r.status, 3) << r.err;
  const std::vector<CsvRow> rows = ReadCsv(dir.File("t.csv"));
  // Every 2 records steps 0 and 2; the fault in pass 4 then adds step 3, the last complete pass,
  // even though 3 is not a multiple of 2.
  EXPECT_EQ(StepsOf(rows), (std::vector<int>{0, 2, 3}));
  ExpectRowsEqualScene(RowsOfStep(rows, 3), Load(dir.File("out.kes2")));
}

TEST_F(Kes2TrajectoryTest, ATrajectoryThatCannotBeCreatedStopsTheRunBeforeItStarts) {
  const std::string in = Save(RandomScene(9, 4), "in.kes2");
  const CommandResult r = Run({in, "--steps", "5", "--trajectory", dir.File("nowhere/t.csv"),
                               "--out", dir.File("out.kes2")});
  // The trajectory file is opened before any pass runs, so failing to create it exits with 1 and
  // leaves no scene output.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write " + dir.File("nowhere/t.csv") + ": the folder " +
                       dir.File("nowhere") + " does not exist"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"in.kes2"});
}

TEST_F(Kes2TrajectoryTest, AFailedWriteDuringTheRunKeepsTheOldTrajectoryAndStillWritesTheScene) {
  // About 10 KB of rows a pass: the first megabyte goes to disk around pass 100, beyond
  // the file size limit; the scene file itself fits.
  const std::string in = Save(RandomScene(10, 60), "in.kes2");
  // Earlier content that the failed write must leave in place.
  WriteBytes(dir.File("t.csv"), "an older trajectory\n");
  const CommandResult r =
      Run({in, "--steps", "150", "--trajectory", dir.File("t.csv"), "--out", dir.File("out.kes2")},
          {"prlimit", "--fsize=200000"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write " + dir.File("t.csv") + ": File too large at step "),
            std::string::npos)
      << r.err;
  // The trajectory failure is reported, yet the run finishes and writes the scene; status 1 still
  // marks the failed output.
  EXPECT_NE(r.err.find("the run goes on for " + dir.File("out.kes2")), std::string::npos) << r.err;
  EXPECT_EQ(ReadBytes(dir.File("t.csv")), "an older trajectory\n");

  ASSERT_EQ(Run({in, "--steps", "150", "--out", dir.File("plain.kes2")}).status, 0);
  // The scene must equal that of a run without a trajectory, so the failed recording does not
  // change the results.
  EXPECT_EQ(ReadBytes(dir.File("out.kes2")), ReadBytes(dir.File("plain.kes2")));
  EXPECT_EQ(FolderEntries(dir.Path()),
            (std::vector<std::string>{"in.kes2", "out.kes2", "plain.kes2", "t.csv"}));
}

TEST_F(Kes2TrajectoryTest, InterruptedRunWritesNothing) {
  const std::string in = Save(RandomScene(11, 60), "in.kes2");
  const CommandResult r = Run(
      {in, "--steps", "1000000", "--trajectory", dir.File("t.csv"), "--out", dir.File("out.kes2")},
      {"timeout", "--preserve-status", "-s", "INT", "1"});
  EXPECT_EQ(r.status, 130);
  EXPECT_NE(r.err.find("interrupted by SIGINT at step "), std::string::npos) << r.err;
  // Neither the partial CSV nor the scene may be left behind.
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"in.kes2"});
}

TEST_F(Kes2TrajectoryTest, BadTrajectoryOptionsWriteNothing) {
  const std::string in = Save(RandomScene(12, 3), "in.kes2");
  const std::string out = dir.File("out.kes2"), csv = dir.File("t.csv");
  // The rows are: --every of 0, a non-numeric --every, --every without --trajectory, a trajectory
  // on the same path as --out, and --trajectory with no path of its own.
  const std::vector<std::vector<std::string>> table = {
      {in, "--steps", "5", "--trajectory", csv, "--every", "0", "--out", out},
      {in, "--steps", "5", "--trajectory", csv, "--every", "x", "--out", out},
      {in, "--steps", "5", "--every", "2", "--out", out},
      {in, "--steps", "5", "--trajectory", out, "--out", out},
      {in, "--steps", "5", "--trajectory", "--out", out},
  };
  for (const auto& args : table) {
    const CommandResult r = Run(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"in.kes2"}) << r.err;
  }
}

}  // namespace
