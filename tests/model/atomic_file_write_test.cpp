#include <gtest/gtest.h>

#include <cerrno>

#include "model/atomic_file_write.h"
#include "model/io_error.h"
#include "model/scene_file.h"
#include "tests/support/scene_builders.h"
#include "tests/support/temp_dir.h"

namespace {

struct InjectedFailure {
  const char* name;
  WriteStep step;
  int err;
  const char* message;
};

class FailedWriteTest : public ::testing::TestWithParam<InjectedFailure> {
 protected:
  void TearDown() override { SetWriteFaultHook(nullptr); }
  TempDir dir;
};

TEST_P(FailedWriteTest, LeavesThePreviousFileAndNoTemporaryFile) {
  const InjectedFailure failure = GetParam();
  const std::string target = dir.File("scene.kes2");
  Scene previous = RandomScene(1, 7);
  WriteSceneFile(previous, target);
  const std::string before = ReadBytes(target);

  SetWriteFaultHook([&](WriteStep step) { return step == failure.step ? failure.err : 0; });
  Scene changed = RandomScene(2, 9);
  try {
    WriteSceneFile(changed, target);
    FAIL() << "the write did not fail";
  } catch (const InOutError& e) {
    EXPECT_STREQ(e.what(), failure.message);
  }
  EXPECT_EQ(ReadBytes(target), before);
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"scene.kes2"});
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, FailedWriteTest,
    ::testing::Values(InjectedFailure{"CreateNoAccess", WriteStep::Create, EACCES, "File access denied"},
                      InjectedFailure{"WriteDiskFull", WriteStep::Write, ENOSPC, "Disk full"},
                      InjectedFailure{"WriteIoError", WriteStep::Write, EIO, "I/O error 5"},
                      InjectedFailure{"FlushDiskFull", WriteStep::Flush, ENOSPC, "Disk full"},
                      InjectedFailure{"CloseIoError", WriteStep::Close, EIO, "I/O error 5"},
                      InjectedFailure{"RenameReadOnly", WriteStep::Rename, EROFS, "File access denied"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFileWrite, RealFailuresNameTheProblem) {
  TempDir dir;
  const auto messageOf = [](const std::string& path) {
    try {
      WriteFileReplacing(path, "data");
    } catch (const InOutError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(messageOf(dir.File("missing-folder/a.kes2")), "Invalid filename");
  EXPECT_EQ(messageOf(dir.Path()), "File access denied");
  EXPECT_EQ(messageOf(dir.File(std::string(300, 'n'))), "Invalid filename");
  EXPECT_EQ(messageOf(""), "Invalid filename");
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{});
}

TEST(AtomicFileWrite, ReplacesAnExistingFileWhole) {
  TempDir dir;
  WriteBytes(dir.File("a.txt"), "a much longer previous content");
  WriteFileReplacing(dir.File("a.txt"), "new");
  EXPECT_EQ(ReadBytes(dir.File("a.txt")), "new");
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"a.txt"});
}

TEST(AtomicFileWrite, AFileWrittenPieceByPieceReplacesTheTargetOnlyWhenCommitted) {
  TempDir dir;
  const std::string target = dir.File("t.csv");
  WriteBytes(target, "old");
  {
    ReplacingFile file(target);
    file.Write("abc", 3);
    file.Write("def", 3);
    EXPECT_EQ(ReadBytes(target), "old");
    file.Commit();
  }
  EXPECT_EQ(ReadBytes(target), "abcdef");

  {
    ReplacingFile file(target);
    file.Write("never", 5);
  }  // abandoned: never committed
  EXPECT_EQ(ReadBytes(target), "abcdef");

  int writes = 0;
  SetWriteFaultHook([&](WriteStep step) { return step == WriteStep::Write && ++writes == 3 ? ENOSPC : 0; });
  ReplacingFile file(target);
  file.Write("1", 1);
  file.Write("2", 1);
  EXPECT_THROW(file.Write("3", 1), InOutError);
  SetWriteFaultHook(nullptr);
  EXPECT_EQ(ReadBytes(target), "abcdef");
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"t.csv"});
}

}  // namespace
