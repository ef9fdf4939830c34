// The tool as a library: every command and its failures are reachable without the
// executable's own source, and each kind of failure has its own exit status.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "cli/commands.h"

namespace {

TEST(Kes2ToolTest, RunsFromTheLibrary) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunKes2({"--version"}), ExitOk);
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("kes2 ", 0), 0u);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunKes2({"info"}), ExitUsage);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("missing FILE"), std::string::npos);
}

// Only a failed output is "an output could not be written".
TEST(Kes2ToolTest, EachFailureHasItsExitStatus) {
  const struct {
    std::exception_ptr failure;
    int status;
    const char* message;
  } table[] = {
      {std::make_exception_ptr(UsageError("bad")), ExitUsage, "kes2: bad\n"},
      {std::make_exception_ptr(InputError("unreadable")), ExitUsage, "kes2: unreadable\n"},
      {std::make_exception_ptr(OutputError("unwritable")), ExitWriteFailed, "kes2: unwritable\n"},
      {std::make_exception_ptr(CommandInterrupted(15, "stopped")), 143, "kes2: stopped\n"},
      {std::make_exception_ptr(std::bad_alloc()), ExitOther, "kes2: not enough memory\n"},
      {std::make_exception_ptr(std::logic_error("a bug")), ExitOther,
       "kes2: unexpected failure: a bug\n"},
  };
  for (const auto& c : table) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReportFailure(c.failure), c.status) << c.message;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
  }
}

}  // namespace
