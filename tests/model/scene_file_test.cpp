/*
 * Checks the 3776-byte scene record. Packing puts each long double as its ten 80-bit bytes at
 * fixed offsets, and any record read and written back stays byte for byte the same. Loading copies
 * positions and velocities into the next-step and drawing copies, while failed reads leave the
 * scene alone. Gap bytes are zero in a scene never loaded and otherwise carry over from the last
 * file read.
 */
#include "model/scene_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/io_error.h"
#include "tests/support/scene_builders.h"
#include "tests/support/temp_dir.h"

namespace {

// Fills a whole record with seeded random bytes, NaNs and unusual values included, to show that
// nothing is normalized.
std::string RandomRecordBytes(std::uint64_t seed) {
  SplitMix64 random(seed);
  std::string bytes(SceneRecordSize, '\0');
  for (char& b : bytes) b = static_cast<char>(random.Next() & 0xFF);
  return bytes;
}

std::string Hex(const std::uint8_t* bytes, int n) {
  std::string out;
  char cell[4];
  for (int i = 0; i < n; ++i) {
    std::snprintf(cell, sizeof cell, "%02X ", bytes[i]);
    out += cell;
  }
  // Drops the space after the last byte.
  out.pop_back();
  return out;
}

class SceneFileTest : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(SceneFileTest, StoresValuesAsTheirTenBytesAtTheirOffsets) {
  Scene scene;
  scene.dt = 0.001L;
  scene.A1 = 1;
  scene.F2 = 120;
  scene.X[60] = 1;
  scene.Uz[60] = 120;
  PackSceneRecord(scene, scene);
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&scene.SceneBuffer);
  // The field dt sits at offset 0, A1 at 10 and F2 at 100. X[i] starts at 112 + 10 * (i - 1), so
  // X[60] is at 702, and Uz[60] is at 3702. Each value is in little-endian 80-bit form, and the
  // unset field at 20 stays all zero.
  EXPECT_EQ(Hex(raw + 0, 10), "3B DF 4F 8D 97 6E 12 83 F5 3F");
  EXPECT_EQ(Hex(raw + 10, 10), "00 00 00 00 00 00 00 80 FF 3F");
  EXPECT_EQ(Hex(raw + 100, 10), "00 00 00 00 00 00 00 F0 05 40");
  EXPECT_EQ(Hex(raw + 112 + 590, 10), "00 00 00 00 00 00 00 80 FF 3F");
  EXPECT_EQ(Hex(raw + 3702, 10), "00 00 00 00 00 00 00 F0 05 40");
  EXPECT_EQ(Hex(raw + 20, 10), "00 00 00 00 00 00 00 00 00 00");
}

TEST_F(SceneFileTest, AnyRecordReadAndWrittenBackIsByteIdentical) {
  for (std::uint64_t seed : {1u, 2u, 3u, 77u}) {
    // Reading, unpacking and writing back must reproduce the random bytes exactly.
    const std::string bytes = RandomRecordBytes(seed);
    WriteBytes(dir.File("in.kes2"), bytes);
    Scene scene;
    ASSERT_EQ(ReadSceneFile(scene, dir.File("in.kes2")), 0);
    UnpackSceneRecord(scene);
    WriteSceneFile(scene, scene, dir.File("out.kes2"));
    EXPECT_EQ(ReadBytes(dir.File("out.kes2")), bytes) << "seed " << seed;
  }
}

TEST_F(SceneFileTest, EmptySlotKeepsItsValuesAndPresenceBytesAreKeptAsRead) {
  Scene scene = RandomScene(5, 10);
  scene.Exists[7] = 0;
  scene.X[7] = 2.5L;
  scene.Exists[9] = 2;
  WriteSceneFile(scene, scene, dir.File("s.kes2"));
  const std::string bytes = ReadBytes(dir.File("s.kes2"));
  ASSERT_EQ(bytes.size(), SceneRecordSize);
  // Presence bytes sit at 3711 + i, so 3718 is slot 7 and 3720 is slot 9. Slot 7's X, at 112 + 60,
  // keeps 2.5 even though the slot is marked absent.
  EXPECT_EQ(bytes[3718], 0);
  EXPECT_EQ(bytes[3720], 2);
  long double x7;
  LoadFloat80(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 112 + 60, x7);
  EXPECT_EQ(x7, 2.5L);

  Scene loaded;
  LoadSceneFile(loaded, dir.File("s.kes2"));
  // A presence byte of 2 counts as present and is written back as 2, not changed to 1.
  EXPECT_TRUE(loaded.Present(9));
  EXPECT_EQ(loaded.Exists[9], 2);
  WriteSceneFile(loaded, loaded, dir.File("again.kes2"));
  EXPECT_EQ(ReadBytes(dir.File("again.kes2")), bytes);
}

TEST_F(SceneFileTest, LoadingAlignsNextStepAndDrawingCopiesOfAllSlots) {
  WriteBytes(dir.File("in.kes2"), RandomRecordBytes(11));
  Scene scene = RandomScene(3, 60);
  // The drawing copies are filled with 42 first, so the test fails unless loading overwrites them.
  scene.DrawX.Fill(42);
  LoadSceneFile(scene, dir.File("in.kes2"));
  for (int i = 1; i <= Scene::TaonCount; ++i) {
    // Byte comparison: random bytes include NaNs, which never compare equal.
    EXPECT_EQ(std::memcmp(&scene.Xn[i], &scene.X[i], 10), 0) << i;
    EXPECT_EQ(std::memcmp(&scene.DrawX[i], &scene.X[i], 10), 0) << i;
    EXPECT_EQ(std::memcmp(&scene.DrawZ[i], &scene.Z[i], 10), 0) << i;
    EXPECT_EQ(std::memcmp(&scene.Uxn[i], &scene.Ux[i], 10), 0) << i;
    EXPECT_EQ(std::memcmp(&scene.Uzn[i], &scene.Uz[i], 10), 0) << i;
  }
}

TEST_F(SceneFileTest, ShortFileIsRejectedAndLongFileLoadsFromItsStart) {
  const std::string bytes = RandomRecordBytes(21);
  Scene scene = RandomScene(4, 4);
  const Scene before = scene;

  // At one byte short, ReadSceneFile throws instead of returning its number, and the record stays
  // as it was.
  WriteBytes(dir.File("short.kes2"), bytes.substr(0, SceneRecordSize - 1));
  try {
    ReadSceneFile(scene, dir.File("short.kes2"));
    FAIL() << "a 3775-byte file was read";
  } catch (const InOutError& e) {
    EXPECT_EQ(e.Number(), IoReadBeyondEnd);
    EXPECT_STREQ(e.what(), "Read beyond end of file");
  }
  EXPECT_EQ(std::memcmp(&scene.SceneBuffer, &before.SceneBuffer, SceneRecordSize), 0);
  WriteBytes(dir.File("empty.kes2"), "");
  EXPECT_THROW(ReadSceneFile(scene, dir.File("empty.kes2")), InOutError);

  // Bytes after a whole record are ignored.
  WriteBytes(dir.File("long.kes2"), bytes + "tail");
  ASSERT_EQ(ReadSceneFile(scene, dir.File("long.kes2")), 0);
  EXPECT_EQ(std::memcmp(&scene.SceneBuffer, bytes.data(), SceneRecordSize), 0);
}

TEST_F(SceneFileTest, UnopenableFilesReturnTheirNumberQuietly) {
  Scene scene = RandomScene(4, 4);
  const Scene before = scene;
  // A file that cannot be opened returns its number instead of throwing. A folder given as the
  // path counts as access denied, and an empty name as an invalid filename.
  EXPECT_EQ(ReadSceneFile(scene, dir.File("missing.kes2")), IoFileNotFound);
  EXPECT_EQ(ReadSceneFile(scene, dir.File("no-such-folder/a.kes2")), IoInvalidFilename);
  EXPECT_EQ(ReadSceneFile(scene, dir.Path()), IoAccessDenied);
  EXPECT_EQ(ReadSceneFile(scene, ""), IoInvalidFilename);
  EXPECT_EQ(std::memcmp(&scene.SceneBuffer, &before.SceneBuffer, SceneRecordSize), 0);
  EXPECT_EQ(scene.X, before.X);
}

TEST_F(SceneFileTest, GapBytesAreZeroUntilAFileIsReadThenCarryOver) {
  Scene scene = RandomScene(6, 5);
  WriteSceneFile(scene, scene, dir.File("fresh.kes2"));
  std::string fresh = ReadBytes(dir.File("fresh.kes2"));
  // A scene never loaded writes zeros at bytes 110 to 111 and 3772 to 3775.
  EXPECT_EQ(fresh.substr(110, 2), std::string(2, '\0'));
  EXPECT_EQ(fresh.substr(3772, 4), std::string(4, '\0'));

  std::string withGaps = fresh;
  withGaps.replace(110, 2, "\x11\x22");
  withGaps.replace(3772, 4, "\x33\x44\x55\x66");
  WriteBytes(dir.File("gaps.kes2"), withGaps);
  Scene other = RandomScene(8, 9);
  // Loading the file with marked gaps makes those bytes come back on a later write, even after
  // X[1] is changed.
  LoadSceneFile(other, dir.File("gaps.kes2"));
  other.X[1] = 7;  // a changed scene still writes the gaps of the file read last
  WriteSceneFile(other, other, dir.File("out.kes2"));
  const std::string out = ReadBytes(dir.File("out.kes2"));
  EXPECT_EQ(out.substr(110, 2), "\x11\x22");
  EXPECT_EQ(out.substr(3772, 4), "\x33\x44\x55\x66");
}

}  // namespace
