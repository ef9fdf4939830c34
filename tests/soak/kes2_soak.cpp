// The soak: a 60-taon PES scene run for many passes under `kes2 run`, its resident memory
// sampled from /proc while it runs. Memory must stay steady: the pass loop allocates
// nothing, so the end may not lie more than SteadySlackKiB above the start.
//
//   kes2_soak KES2 PASSES [SEED]
//
// Prints the memory at start, end and peak, the rate, and the time 1,000,000 passes take
// at that rate. Exit status 0 when kes2 finished every pass and memory stayed steady.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "model/scene_file.h"
#include "tests/support/scene_builders.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr long SteadySlackKiB = 1024;
constexpr auto SampleInterval = std::chrono::milliseconds(200);
constexpr auto Settled = std::chrono::seconds(1);  // kes2 started and read its scene

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

pid_t Start(std::vector<std::string> words) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kes2_soak KES2 PASSES [SEED]\n");
    return 2;
  }
  const std::string kes2 = argv[1];
  const long long passes = std::stoll(argv[2]);
  const std::uint64_t seed = argc > 3 ? std::stoull(argv[3]) : 1;

  TempDir dir;
  Scene scene = RandomScene(seed, 60);
  WriteSceneFile(scene, scene, dir.File("soak.kes2"));

  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = Start({kes2, "run", dir.File("soak.kes2"), "--steps", std::to_string(passes),
                           "--formula", "PES", "--quiet", "--out", dir.File("after.kes2")});
  long first = -1, last = -1, peak = -1;
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
    const long now = ResidentKiB(pid);
    if (now > 0 && std::chrono::steady_clock::now() - started >= Settled) {
      if (first < 0) first = now;
      last = now;
      peak = std::max(peak, now);
    }
    std::this_thread::sleep_for(SampleInterval);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const int status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;

  std::printf("passes: %lld of 60 taons under PES in %.1f s (%.2f ms a pass)\n", passes, seconds,
              1000 * seconds / static_cast<double>(passes));
  std::printf("1,000,000 passes at this rate: %.1f hours\n",
              seconds / static_cast<double>(passes) * 1e6 / 3600);
  std::printf("resident memory: start %ld KiB, end %ld KiB, peak %ld KiB\n", first, last, peak);
  std::printf("kes2 exit status: %d\n", status);
  if (first < 0) std::printf("the run ended before memory could be sampled: give more passes\n");
  const bool steady = first > 0 && last - first <= SteadySlackKiB;
  if (!steady) std::printf("memory grew by %ld KiB\n", last - first);
  return status == 0 && steady ? 0 : 1;
}
