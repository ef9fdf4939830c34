// A request larger than the memory kes2 may have ends with exit 4 and one line of kes2's
// own, keeps the old output, and lets none of the encoders' own complaints through.

#include <gtest/gtest.h>

#include "tests/support/address_space_limit.h"
#include "tests/support/kes2_test.h"
#include "tests/support/scene_builders.h"

namespace {

struct NoMemoryCase {
  const char* name;
  const char* output;             // an older file of that name is kept
  const char* limit;              // prlimit's --as
  std::vector<std::string> args;  // IN and OUT stand for the scene and the output
  const char* message;
};

class Kes2NoMemoryTest : public Kes2Test, public ::testing::WithParamInterface<NoMemoryCase> {};

TEST_P(Kes2NoMemoryTest, ExitsWithFourAndOneLineOfItsOwn) {
  if (!AddressSpaceLimitsWork) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  const std::string in = Save(RandomScene(4, 4), "four.kes2");
  const std::string out = dir.File(GetParam().output);
  WriteBytes(out, "the old output");
  std::vector<std::string> args;
  for (const auto& word : GetParam().args)
    args.push_back(word == "IN" ? in : word == "OUT" ? out : word);
  const CommandResult r = Kes2(args, {"prlimit", std::string("--as=") + GetParam().limit});
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_EQ(r.err, "kes2: " + std::string(GetParam().message) + "\n");
  EXPECT_EQ(ReadBytes(out), "the old output");
  EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"four.kes2", GetParam().output}));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Kes2NoMemoryTest,
    ::testing::Values(
        NoMemoryCase{"render",
                     "old.png",
                     "400000000",
                     {"render", "IN", "--width", "16384", "--height", "16384", "--out", "OUT"},
                     "not enough memory for a 16384 x 16384 picture; nothing was written"},
        NoMemoryCase{
            "mp4",
            "old.mp4",
            "300000000",
            {"movie", "IN", "--steps", "3", "--width", "8192", "--height", "8192", "--out", "OUT"},
            "not enough memory for a 8192 x 8192 movie; nothing was run"},
        NoMemoryCase{
            "webm",
            "old.webm",
            "300000000",
            {"movie", "IN", "--steps", "3", "--width", "8192", "--height", "8192", "--out", "OUT"},
            "not enough memory for a 8192 x 8192 movie; nothing was run"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
