#include "model/path_resolution.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace {

constexpr int MaxLinks = 40;  // as the kernel's own limit

bool AllDigits(const std::string& text) {
  return !text.empty() && text.size() < 10 &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

// The names that are descriptors whatever /proc shows.
std::optional<int> PlainDescriptorName(const std::string& path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.rfind(prefix, 0) == 0 && AllDigits(path.substr(prefix.size())))
      return std::stoi(path.substr(prefix.size()));
  }
  return std::nullopt;
}

// /proc/PID/fd or /proc/PID/task/TID/fd of this process, once /proc/self is followed.
bool OwnDescriptorFolder(const std::string& folder) {
  const std::string own = "/proc/" + std::to_string(::getpid());
  if (folder == own + "/fd") return true;
  const std::string task = own + "/task/";
  if (folder.rfind(task, 0) != 0 || folder.size() < task.size() + 4) return false;
  const std::string tail = folder.substr(task.size());
  return tail.compare(tail.size() - 3, 3, "/fd") == 0 && AllDigits(tail.substr(0, tail.size() - 3));
}

// Pushes the parts of path so that the first is taken first.
void PushParts(std::vector<std::string>& todo, const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    const auto end = slash == std::string::npos ? path.size() : slash;
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  todo.insert(todo.end(), parts.rbegin(), parts.rend());
}

std::string CurrentFolder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

std::string Joined(std::string done, std::vector<std::string> todo) {
  while (!todo.empty()) {
    done += "/" + todo.back();
    todo.pop_back();
  }
  return done.empty() ? "/" : done;
}

}  // namespace

ResolvedPath ResolvePath(const std::string& path) {
  if (const auto fd = PlainDescriptorName(path)) return {fd, path, 0};
  std::vector<std::string> todo;
  PushParts(todo, path);
  // Built from the root, without links: "" is the root itself.
  std::string done = path.rfind('/', 0) == 0 ? "" : CurrentFolder();
  if (path.rfind('/', 0) != 0 && done.empty()) return {std::nullopt, path, 0};
  bool followed = false;
  int links = 0;
  while (!todo.empty()) {
    const std::string part = todo.back();
    todo.pop_back();
    if (part == ".") continue;
    if (part == "..") {
      done.resize(done.find_last_of('/') == std::string::npos ? 0 : done.find_last_of('/'));
      continue;
    }
    // A descriptor's entry is a link to what it has open, not to be followed: behind
    // it may be a pipe or a file opened for appending.
    if (todo.empty() && AllDigits(part) && OwnDescriptorFolder(done))
      return {std::stoi(part), path, 0};
    const std::string next = done + "/" + part;
    struct stat st {};
    if (::lstat(next.c_str(), &st) != 0) {
      done = next;
      break;  // the rest does not exist yet
    }
    if (!S_ISLNK(st.st_mode)) {
      done = next;
      continue;
    }
    if (++links > MaxLinks) return {std::nullopt, path, ELOOP};
    std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
    const ssize_t size = ::readlink(next.c_str(), target.data(), target.size());
    if (size < 0) return {std::nullopt, path, errno};
    target.resize(static_cast<std::size_t>(size));
    if (target.rfind('/', 0) == 0) done.clear();
    PushParts(todo, target);
    followed = true;
  }
  if (!followed) return {std::nullopt, path, 0};
  return {std::nullopt, Joined(done, todo), 0};
}

std::optional<int> DescriptorNamedBy(const std::string& path) {
  return ResolvePath(path).descriptor;
}
