/*
 * Tests that the file writers replace a file whole or leave the previous one, with no temporary
 * file left, whichever step fails. Faults are injected through WriteFaults, a callable that maps a
 * WriteStep to an errno, with 0 meaning no fault. Real failures come from a file size limit, bad
 * paths and a read-only file in an unprivileged child. The parameterized suites pair each of the
 * three writers with each failure and check the message of the InOutError. Further tests cover
 * symbolic links, FIFOs, writing a ReplacingFile piece by piece, and the KeepResult fallback when
 * the target cannot be renamed over.
 */
#include "model/atomic_file_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>

#include "model/commentary_file.h"
#include "model/io_error.h"
#include "model/scene_file.h"
#include "model/start_file.h"
#include "tests/support/scene_builders.h"
#include "tests/support/temp_dir.h"

namespace {

// The three files the program writes, each through its own model function; `version`
// picks different content for the previous and the failed write.
struct Writer {
  const char* name;
  const char* file;
  // The version picks the content, so the previous file and the failed write can be told apart.
  std::function<void(const std::string& path, int version, const WriteFaults& faults)> write;
};

const Writer Writers[] = {
    {"Scene", "scene.kes2",
     [](const std::string& path, int version, const WriteFaults& faults) {
       // The version serves as the seed and sets the slot count, so version 1 and version 2 give
       // different scenes.
       Scene scene = RandomScene(static_cast<std::uint64_t>(version), 7 + version);
       WriteSceneFile(scene, scene, path, faults);
     }},
    {"StartFile", "Start.zel2",
     [](const std::string& path, int version, const WriteFaults& faults) {
       WriteStartFile(path, "/scenes/orbit-" + std::to_string(version) + ".kes2", faults);
     }},
    {"Commentary", "scene..txt",
     [](const std::string& path, int version, const WriteFaults& faults) {
       // The commentary grows with the version: version 1 has 5000 'c' characters and version 2
       // has 10000.
       WriteCommentaryFile(path, {"No Comment", std::string(5000 * version, 'c')}, faults);
     }},
};

// Holds the step where the fault hits, the errno returned there and the message the InOutError
// must carry.
struct InjectedFailure {
  const char* name;
  WriteStep step;
  int err;
  const char* message;
};

// EACCES and EROFS both give "File access denied", and ENOSPC gives "Disk full" at any step.
const InjectedFailure Failures[] = {
    {"CreateNoAccess", WriteStep::Create, EACCES, "File access denied"},
    {"WriteDiskFull", WriteStep::Write, ENOSPC, "Disk full"},
    {"WriteIoError", WriteStep::Write, EIO, "I/O error 5"},
    {"FlushDiskFull", WriteStep::Flush, ENOSPC, "Disk full"},
    {"CloseIoError", WriteStep::Close, EIO, "I/O error 5"},
    {"RenameReadOnly", WriteStep::Rename, EROFS, "File access denied"},
};

// These PrintTo overloads let gtest print a parameter by its name instead of its bytes.
void PrintTo(const Writer& writer, std::ostream* out) {
  *out << writer.name;
}
void PrintTo(const InjectedFailure& failure, std::ostream* out) {
  *out << failure.name;
}

// A normal return gives "no error", while exceptions other than InOutError pass through to the
// test.
std::string MessageOf(const std::function<void()>& write) {
  try {
    write();
  } catch (const InOutError& e) {
    return e.what();
  }
  return "no error";
}

class FailedWriteTest : public ::testing::TestWithParam<std::tuple<Writer, InjectedFailure>> {
 protected:
  // Each test gets its own TempDir, so the folder listing starts with no files.
  TempDir dir;
};

TEST_P(FailedWriteTest, LeavesThePreviousFileAndNoTemporaryFile) {
  const auto& [writer, failure] = GetParam();
  const std::string target = dir.File(writer.file);
  // Version 1 is written without faults to set up the previous file.
  writer.write(target, 1, {});
  const std::string before = ReadBytes(target);

  // The fault fires only at the chosen step, and every other step returns 0.
  const WriteFaults faults = [&](WriteStep step) { return step == failure.step ? failure.err : 0; };
  EXPECT_EQ(MessageOf([&] { writer.write(target, 2, faults); }), failure.message);
  EXPECT_EQ(ReadBytes(target), before);
  // Only the target may remain, so any temporary file must have been removed after the failure.
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{writer.file});
}

// Combine gives 3 writers times 6 failures, 18 cases, each named Writer_Failure, for example
// Scene_WriteDiskFull.
INSTANTIATE_TEST_SUITE_P(EveryFileEveryStep, FailedWriteTest,
                         ::testing::Combine(::testing::ValuesIn(Writers),
                                            ::testing::ValuesIn(Failures)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// A file size limit makes the kernel refuse the write part-way (EFBIG), as a full disk does.
class FileSizeLimit {
 public:
  // Only the soft limit is lowered, so the saved limit can be set again in the destructor. SIGXFSZ
  // is ignored, so going past the limit makes the write fail instead of the signal ending the
  // process.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit is restored before the handler, so the handler is back only after writing is
  // unlimited again.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

class RealWriteFailureTest : public ::testing::TestWithParam<Writer> {
 protected:
  TempDir dir;
};

TEST_P(RealWriteFailureTest, NamesTheProblemAndKeepsThePreviousFile) {
  const Writer& writer = GetParam();
  const std::string target = dir.File(writer.file);
  writer.write(target, 1, {});
  const std::string before = ReadBytes(target);
  {
    // Half the previous size plus one stops the write part-way, and the +1 keeps the limit above
    // zero. The block ends the limit before the file is read back.
    const FileSizeLimit limit(before.size() / 2 + 1);
    // The expected message is the one for EFBIG.
    EXPECT_EQ(MessageOf([&] { writer.write(target, 2, {}); }), "I/O error 27");
  }
  EXPECT_EQ(ReadBytes(target), before);

  // The bad targets are a folder that does not exist, the folder itself, a 300-character name, and
  // a path beneath a regular file.
  const std::pair<std::string, const char*> targets[] = {
      {dir.File("missing-folder/") + writer.file, "Invalid filename"},
      {dir.Path(), "File access denied"},
      {dir.File(std::string(300, 'n')), "Invalid filename"},
      {dir.File(writer.file) + "/below-a-file", "Invalid filename"},
  };
  for (const auto& [path, message] : targets) {
    EXPECT_EQ(MessageOf([&] { writer.write(path, 2, {}); }), message) << path;
  }
  // None of the failed targets may leave a file in the folder.
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{writer.file});
  EXPECT_EQ(ReadBytes(target), before);
}

INSTANTIATE_TEST_SUITE_P(EveryFile, RealWriteFailureTest, ::testing::ValuesIn(Writers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFileWrite, EmptyNameIsInvalid) {
  EXPECT_EQ(MessageOf([] { WriteFileReplacing("", "data"); }), "Invalid filename");
  // The length constructor keeps the embedded NUL, so the name is three bytes long and must be
  // refused, not cut to "a".
  EXPECT_EQ(MessageOf([] { WriteFileReplacing(std::string("a\0b", 3), "data"); }),
            "Invalid filename");
}

TEST(AtomicFileWrite, ReplacesAnExistingFileWhole) {
  TempDir dir;
  // Longer previous content must not leave a tail behind the shorter new bytes.
  WriteBytes(dir.File("a.txt"), "a much longer previous content");
  WriteFileReplacing(dir.File("a.txt"), "new");
  EXPECT_EQ(ReadBytes(dir.File("a.txt")), "new");
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"a.txt"});
}

// Root may write anything, so the check runs as an ordinary user in a child process.
TEST(AtomicFileWrite, AReadOnlyFileIsNotReplaced) {
  TempDir dir;
  ::chmod(dir.Path().c_str(), 0777);
  const std::string file = dir.File("protected.kes2");
  WriteBytes(file, "previous");
  ::chmod(file.c_str(), 0444);
  const pid_t child = ::fork();
  if (child == 0) {
    // The child drops to uid 65534 only when it runs as root, and exits with 3 if that fails.
    // _exit keeps the child from running the test framework's exit handlers.
    if (::getuid() == 0 && ::setuid(65534) != 0) ::_exit(3);
    ::_exit(MessageOf([&] { WriteFileReplacing(file, "new"); }) == "File access denied" ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that died from a signal fails here, not in the status check.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(file), "previous");
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"protected.kes2"});
}

TEST(AtomicFileWrite, ThroughALinkReplacesTheFileBehindItAndKeepsTheLink) {
  TempDir dir;
  ::mkdir(dir.File("scenes").c_str(), 0755);
  WriteBytes(dir.File("scenes/orbit.kes2"), "old");
  // The link target is relative, so it resolves inside dir.
  ASSERT_EQ(::symlink("scenes/orbit.kes2", dir.File("current.kes2").c_str()), 0);
  WriteFileReplacing(dir.File("current.kes2"), "new");

  struct stat st {};
  ASSERT_EQ(::lstat(dir.File("current.kes2").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes(dir.File("scenes/orbit.kes2")), "new");
  // Any temporary file had to be made and removed beside the real file, so the scenes folder holds
  // only the file.
  EXPECT_EQ(FolderEntries(dir.File("scenes")), std::vector<std::string>{"orbit.kes2"});
}

TEST(AtomicFileWrite, APipeIsWrittenStraightAndNeverWaitedFor) {
  TempDir dir;
  const std::string fifo = dir.File("pipe.kes2");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // No reader: an error at once, not a wait for one.
  EXPECT_EQ(MessageOf([&] { WriteFileReplacing(fifo, "data"); }), "I/O error 6");

  // A reader opened without waiting for a writer: the write that follows finds it at once,
  // and the bytes wait in the pipe, so nothing here can block.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  WriteFileReplacing(fifo, "scene bytes");
  std::string received;
  char bytes[64];
  // The loop ends when read returns 0 or -1, and -1 is what an empty non-blocking pipe gives.
  for (ssize_t n; (n = ::read(reader, bytes, sizeof bytes)) > 0;)
    received.append(bytes, static_cast<std::size_t>(n));
  ::close(reader);
  EXPECT_EQ(received, "scene bytes");
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  // The FIFO must still be a FIFO, not replaced by a regular file.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"pipe.kes2"});
}

TEST(AtomicFileWrite, AFileWrittenPieceByPieceReplacesTheTargetOnlyWhenCommitted) {
  TempDir dir;
  const std::string target = dir.File("t.csv");
  WriteBytes(target, "old");
  {
    ReplacingFile file(target);
    file.Write("abc", 3);
    file.Write("def", 3);
    // Writes made before Commit must not touch the target.
    EXPECT_EQ(ReadBytes(target), "old");
    file.Commit();
  }
  EXPECT_EQ(ReadBytes(target), "abcdef");

  {
    ReplacingFile file(target);
    file.Write("never", 5);
  }  // abandoned: never committed
  // Destroying the file without Commit leaves the target as it was.
  EXPECT_EQ(ReadBytes(target), "abcdef");

  int writes = 0;
  ReplacingFile file(target, [&](WriteStep step) {
    // The counter spans all three Write calls, so only the third returns ENOSPC.
    return step == WriteStep::Write && ++writes == 3 ? ENOSPC : 0;
  });
  file.Write("1", 1);
  file.Write("2", 1);
  EXPECT_THROW(file.Write("3", 1), InOutError);
  EXPECT_EQ(ReadBytes(target), "abcdef");
  // The file object is still alive here, so the temporary must already be gone when Write throws.
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"t.csv"});
}

}  // namespace

// A command's finished result is never thrown away: a target that cannot be renamed over
// takes it in place, and when even that fails it is kept beside the target.
TEST(AtomicFileWrite, AResultWhoseTargetCannotBeRenamedOverIsWrittenInPlace) {
  TempDir dir;
  const std::string target = dir.File("t.csv");
  WriteBytes(target, "old and longer");
  ReplacingFile file(
      target, [](WriteStep step) { return step == WriteStep::Rename ? EBUSY : 0; },
      WhenUnreplaceable::KeepResult);
  file.Write("new", 3);
  file.Commit();
  // With rename refused, the result is written into the target itself, and the longer old content
  // "old and longer" leaves no tail.
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"t.csv"});
}

TEST(AtomicFileWrite, AResultThatFindsNoPlaceIsKeptBesideTheTarget) {
  TempDir dir;
  const std::string target = dir.File("t.csv");
  WriteBytes(target, "old");
  // An existing ".new" file belongs to someone else and must not be overwritten.
  WriteBytes(target + ".new", "someone else's");
  ReplacingFile file(
      target,
      [](WriteStep step) {
        return step == WriteStep::Rename ? EBUSY : step == WriteStep::InPlace ? EACCES : 0;
      },
      WhenUnreplaceable::KeepResult);
  file.Write("the result", 10);
  // Commit still throws, but the result is kept under the next free name. Because ".new" is taken,
  // it becomes ".new2", which KeptAs reports.
  EXPECT_THROW(file.Commit(), InOutError);
  EXPECT_EQ(file.KeptAs(), target + ".new2");
  EXPECT_EQ(ReadBytes(target + ".new2"), "the result");
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(ReadBytes(target + ".new"), "someone else's");
  // Parentheses keep the braced list from splitting the macro's arguments.
  EXPECT_EQ(FolderEntries(dir.Path()),
            (std::vector<std::string>{"t.csv", "t.csv.new", "t.csv.new2"}));
}
