// kes2's help as users reach for it: help of help, "--" before the command, "version" as a
// command, a mistyped option or command answered with the nearest one, and summaries
// that line up.

#include <gtest/gtest.h>

#include <algorithm>

#include "cli/commands.h"
#include "cli/manual_page.h"
#include "cli/shell_completion.h"
#include "tests/support/kes2_test.h"

namespace {

class Kes2HelpTest : public Kes2Test {};

TEST_F(Kes2HelpTest, AnswersEachWayOfAsking) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string outStart;  // what standard output begins with
    std::string err;
  };
  const Case table[] = {
      {{"help", "help"}, 0, "usage: kes2 help [COMMAND] | kes2 version\n", ""},
      {{"help", "--", "run"}, 0, "usage: kes2 run FILE", ""},
      {{"help", "run"}, 0, "usage: kes2 run FILE", ""},
      {{"--help", "run"}, 0, "usage: kes2 run FILE", ""},
      {{"version"}, 0, "kes2 ", ""},
      {{"help", "run", "extra"}, 2, "", "kes2: kes2 help takes one command, not also 'extra'\n"},
      {{"help", "rn"},
       2,
       "",
       "kes2: no command 'rn'; did you mean run? (kes2 --help lists the commands)\n"},
      {{"--halp"},
       2,
       "",
       "kes2: unknown option --halp; did you mean --help? (kes2 --help lists the commands and "
       "options)\n"},
      {{"exprot"},
       2,
       "",
       "kes2: unknown command 'exprot'; did you mean export? (kes2 --help lists the commands)\n"},
      {{"frobnicate"},
       2,
       "",
       "kes2: unknown command 'frobnicate' (kes2 --help lists the commands)\n"},
  };
  for (const auto& c : table) {
    const CommandResult r = Kes2(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
    EXPECT_EQ(r.out.rfind(c.outStart, 0), 0u) << c.args[0] << " " << r.out;
    EXPECT_EQ(r.err, c.err) << c.args[0];
  }
}

TEST_F(Kes2HelpTest, AMistypedOptionOfACommandGetsTheNearestOne) {
  const CommandResult r = Kes2({"run", "x.kes2", "--stpes", "3"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("kes2: unknown option --stpes; did you mean --steps?\n", 0), 0u) << r.err;
}

// A command's help starts its summary at the margin, and the overview indents every line
// of a summary alike.
TEST_F(Kes2HelpTest, SummariesLineUp) {
  const CommandResult one = Kes2({"help", "run"});
  const std::string summary = one.out.substr(one.out.find("\n\n") + 2);
  EXPECT_EQ(summary.rfind("advance a scene by N passes", 0), 0u) << one.out;
  EXPECT_NE(summary.find("\nstep,taon,x,y,z"), std::string::npos) << one.out;
  const CommandResult all = Kes2({"help"});
  EXPECT_NE(all.out.find("\n      advance a scene by N passes and write the result; with "
                         "--trajectory also write\n      step,taon,x,y,z"),
            std::string::npos)
      << all.out;
}

}  // namespace

namespace {

std::string RoffText(std::string text) {
  std::string out;
  for (const char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

// The manual page and the completion come from the command table: every command and
// every option of it is in both, with its choices in the completion.
TEST(Kes2HelpFilesTest, ManualPageAndCompletionHoldEveryCommandAndOption) {
  const std::string page = ManualPage();
  const std::string bash = BashCompletion();
  EXPECT_EQ(page.rfind(".TH KES2 1 ", 0), 0u);
  EXPECT_EQ(ZshCompletion().rfind("#compdef kes2\n", 0), 0u);
  for (const auto& command : AllCommands()) {
    EXPECT_NE(page.find(".SS " + std::string(command.name) + "\n"), std::string::npos);
    EXPECT_NE(bash.find("    " + std::string(command.name) + ")\n"), std::string::npos);
    for (const auto& option : command.options) {
      EXPECT_NE(page.find(RoffText(option.name)), std::string::npos) << option.name;
      EXPECT_NE(bash.find(std::string(" ") + option.name), std::string::npos) << option.name;
      const std::string value = option.value ? option.value : "";
      if (value.find('|') == std::string::npos) continue;
      std::string words = value;
      std::replace(words.begin(), words.end(), '|', ' ');
      EXPECT_NE(bash.find(option.name + std::string(") COMPREPLY=($(compgen -W '") + words),
                std::string::npos)
          << option.name;
    }
  }
}

}  // namespace
