/*
 * Names the temporary files of replacing writes and removes stale ones. Each name carries the pid,
 * a per-process counter and a tag for this host's pid space. RemoveLeftovers parses names back to
 * a pid and deletes a file only when that pid no longer exists here.
 */
#include "model/leftover_files.h"

#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace {

constexpr const char* Prefix = ".kes2-";
constexpr const char* Suffix = ".tmp";

// Eight hex digits that tell this host's pid space from others: the boot's id and the pid
// namespace, so that neither another machine nor a container sharing the folder counts.
const std::string& HostTag() {
  // Computed once per process; when boot_id or the namespace link cannot be read, whatever was
  // read is hashed, so the tag is still eight digits.
  static const std::string tag = [] {
    std::string id;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), id);
    char ns[64] = {};
    const ssize_t size = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
    if (size > 0) id += std::string(ns, static_cast<std::size_t>(size));
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const unsigned char c : id) hash = (hash ^ c) * 16777619u;
    char text[9];
    // %08x pads the 32-bit FNV-1a hash to exactly eight hex digits.
    std::snprintf(text, sizeof text, "%08x", hash);
    return std::string(text);
  }();
  return tag;
}

bool AllDigits(const std::string& text) {
  // At most nine digits, so the later stol or stoi conversion cannot overflow.
  return !text.empty() && text.size() < 10 &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

// The process of a name .kes2-PID-N-TAG.tmp with this host's tag, or 0.
pid_t ProcessOf(const std::string& name) {
  const std::string tail = "-" + HostTag() + Suffix;
  const std::size_t prefix = std::char_traits<char>::length(Prefix);
  // The name must start with the prefix and end with "-TAG.tmp", with something left between them.
  if (name.size() <= prefix + tail.size() || name.rfind(Prefix, 0) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return 0;
  const std::string middle = name.substr(prefix, name.size() - prefix - tail.size());
  const auto dash = middle.find('-');
  // A middle part of "1234-7" gives pid 1234, while "1234" or "12a-7" gives 0.
  if (dash == std::string::npos || !AllDigits(middle.substr(0, dash)) ||
      !AllDigits(middle.substr(dash + 1)))
    return 0;
  return static_cast<pid_t>(std::stol(middle.substr(0, dash)));
}

}  // namespace

std::string TemporaryFileName(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  return folder + Prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         HostTag() + Suffix;
}

void RemoveLeftovers(const std::string& folder) {
  DIR* entries = ::opendir(folder.empty() ? "." : folder.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = ::readdir(entries)) {
    const pid_t pid = ProcessOf(entry->d_name);
    // Files of this process are skipped, since it may still be writing them.
    if (pid <= 0 || pid == ::getpid()) continue;
    // Signal 0 only tests whether the process exists. EPERM means it exists under another user, so
    // only ESRCH removes the file.
    if (::kill(pid, 0) != 0 && errno == ESRCH) (void)::unlink((folder + entry->d_name).c_str());
  }
  ::closedir(entries);
}
