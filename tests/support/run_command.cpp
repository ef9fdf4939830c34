/*
 * Runs a program as a child process with standard output and error sent to files, then reads them
 * back into a CommandResult. RunCommand blocks until the child ends. BackgroundCommand starts the
 * child in a /tmp folder it makes, lets the test signal it, and Wait collects status and output.
 * Its destructor kills and reaps a child that was not waited for, then removes the folder.
 */
#include "tests/support/run_command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/temp_dir.h"

namespace {

// In the child: standard output and error to the files, then the program (found on the
// PATH when searchPath); exit status 127 when it cannot be started.
[[noreturn]] void ExecWithOutputs(std::vector<std::string>& words, const std::string& outFile,
                                  const std::string& errFile, bool searchPath) {
  // Opened in the child after fork, so the parent's descriptors stay as they were; O_TRUNC starts
  // each file empty.
  const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  if (searchPath) {
    ::execvp(argv[0], argv.data());
  } else {
    ::execv(argv[0], argv.data());
  }
  ::_exit(127);
}

}  // namespace

CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& prefix) {
  TempDir dir;
  const std::string outFile = dir.File("out"), errFile = dir.File("err");
  // The prefix comes first, so a wrapper such as prlimit or timeout becomes the program run, with
  // the program and args as its arguments; it is found on the PATH.
  std::vector<std::string> words = prefix;
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) ExecWithOutputs(words, outFile, errFile, /*searchPath=*/true);
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  CommandResult result;
  // Here a child killed by a signal gives status -1, unlike BackgroundCommand::Wait.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  result.out = ReadBytes(outFile);
  result.err = ReadBytes(errFile);
  return result;
}

BackgroundCommand::BackgroundCommand(const std::string& program,
                                     const std::vector<std::string>& args) {
  // mkdtemp replaces the XXXXXX in place, so name holds the folder's real path.
  char name[] = "/tmp/kes2-background-XXXXXX";
  if (::mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
  folder_ = name;
  const std::string outFile = folder_ + "/out", errFile = folder_ + "/err";
  std::vector<std::string> words = args;
  words.insert(words.begin(), program);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  // Without a PATH search the program must be given as a path.
  if (pid_ == 0) ExecWithOutputs(words, outFile, errFile, /*searchPath=*/false);
}

BackgroundCommand::~BackgroundCommand() {
  // Wait sets pid_ to -1, so a child already reaped is not killed again.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  (void)!std::system(("rm -rf '" + folder_ + "'").c_str());
}

void BackgroundCommand::Signal(int signal) {
  ::kill(pid_, signal);
}

CommandResult BackgroundCommand::Wait() {
  int wstatus = 0;
  ::waitpid(pid_, &wstatus, 0);
  // Marks the child as reaped for the destructor.
  pid_ = -1;
  CommandResult result;
  // A death by signal follows the shell convention of 128 plus the signal number: SIGKILL, 9,
  // gives 137.
  result.status = WIFEXITED(wstatus)     ? WEXITSTATUS(wstatus)
                  : WIFSIGNALED(wstatus) ? 128 + WTERMSIG(wstatus)
                                         : -1;
  result.out = ReadBytes(folder_ + "/out");
  result.err = ReadBytes(folder_ + "/err");
  return result;
}
