/*
 * Small path queries for messages, all through stat, so links are followed. MissingFolderText
 * combines them to say in words why a write failed when a folder on the way is missing.
 */
#include "model/path_facts.h"

#include <sys/stat.h>

#include <cerrno>

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string MissingFolderText(const std::string& path, int systemError) {
  if (systemError != ENOENT && systemError != ENOTDIR) return "";
  const std::string folder = FolderOf(path);
  if (IsFolder(folder)) return "";
  // A failed write to "/a/d/f" reads "the folder /a/d does not exist" when nothing is there, or
  // "/a/d is not a folder" when a plain file stands in its place.
  if (!PathExists(folder)) return "the folder " + folder + " does not exist";
  return folder + " is not a folder";
}
