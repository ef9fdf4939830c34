// kes2 movie --out - (or a pipe): the format comes from --format, an MP4 comes in fragments
// that a reader of the stream can play as they arrive, and the frames are those of a file.

#include <gtest/gtest.h>

#include "tests/support/kes2_test.h"
#include "tests/video/movie_reader.h"

namespace {

// Every test here gets the base's temporary folder and command runners, and starts with a square
// scene already written there.
class Kes2MovieStreamTest : public Kes2Test {
 protected:
  CommandResult Shell(const std::string& script) {
    // The script runs under sh -c with "sh" as its $0, and the env prefix sets K, D and F, so a
    // script can say $K, $D and $F without any quoting on the C++ side.
    return RunCommand("sh", {"-c", script, "sh"},
                      {"env", "K=" KES2_PATH, "D=" + dir.Path(), "F=" + square});
  }
  void SetUp() override { ASSERT_EQ(Kes2({"figure", "square", "--out", square}).status, 0); }
  // This is initialised from the base's folder, which is built before this member. SetUp then
  // writes the scene here, so $F in every script names a file that exists.
  const std::string square = dir.File("sq.kes2");
};

TEST_F(Kes2MovieStreamTest, StandardOutputAndPipesGetTheFormatAsked) {
  struct Case {
    std::string script, file, codec, container;
  };
  // The third case names /dev/stdout instead of "-" and pipes it through cat, so the named path
  // has to stream as well.
  const Case table[] = {
      {"$K movie $F --steps 40 --every 10 --format mp4 --out - > $D/out.mp4", "out.mp4", "h264",
       "mov"},
      {"$K movie $F --steps 40 --every 10 --format webm --out - | cat > $D/out.webm", "out.webm",
       "vp9", "webm"},
      {"$K movie $F --steps 40 --every 10 --format mp4 --out /dev/stdout | cat > $D/piped.mp4",
       "piped.mp4", "h264", "mov"},
  };
  for (const auto& c : table) {
    const CommandResult r = Shell(c.script);
    ASSERT_EQ(r.status, 0) << c.script << "\n" << r.err;
    const DecodedMovie movie = DecodeMovie(dir.File(c.file));
    EXPECT_EQ(movie.codec, c.codec);
    EXPECT_NE(movie.container.find(c.container), std::string::npos) << movie.container;
    // With --steps 40 --every 10 the frames are steps 0, 10, 20, 30 and 40, which makes five.
    EXPECT_EQ(movie.frames.size(), 5u) << c.script;
    if (c.codec == "h264") {
      // Fragments, and the movie's description before the first frame's data.
      const std::string bytes = ReadBytes(dir.File(c.file));
      EXPECT_NE(bytes.find("moof"), std::string::npos);
      // If moov were missing, its npos would not be less than mdat's position, and the check
      // fails.
      EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
    }
  }
}

TEST_F(Kes2MovieStreamTest, AStreamWithoutAFormatOrAFormatAgainstTheNameIsRefused) {
  const std::pair<std::vector<std::string>, std::string> rows[] = {
      {{"movie", square, "--steps", "1", "--out", "-"},
       "kes2: --out standard output has no suffix to tell the format: add --format webm or "
       "--format mp4\n"},
      {{"movie", square, "--steps", "1", "--format", "webm", "--out", dir.File("a.mp4")},
       "kes2: --format webm does not go with the name " + dir.File("a.mp4") + "\n"},
      {{"movie", square, "--steps", "1", "--format", "avi", "--out", "-"},
       "kes2: --format takes one of mp4, webm, not 'avi'\n"},
  };
  for (const auto& [args, message] : rows) {
    const CommandResult r = Kes2(args);
    EXPECT_EQ(r.status, 2);
    // Only the first line of the error is compared. If the error has no newline, find gives npos,
    // adding one wraps it to 0, and the empty substring can never equal the message.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), message);
    EXPECT_TRUE(r.out.empty());
  }
  // Even the refusal that names a real file path must not create that file.
  EXPECT_FALSE(FileExists(dir.File("a.mp4")));
}

}  // namespace
