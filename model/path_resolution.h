#pragma once
// What a name written to leads to, followed link by link as the kernel would: a descriptor
// of this process (/dev/stdout, a link to it, /dev//stdout, /dev/fd/./1 all name
// descriptor 1), a file behind links (which may not exist yet: a dangling link names the
// file it would make), or a loop of links.

#include <optional>
#include <string>

struct ResolvedPath {
  std::optional<int> descriptor;  // the name is one of this process's descriptors
  std::string path;               // else the file behind all links (the name itself if none)
  int error = 0;                  // ELOOP for a loop of links
};

ResolvedPath ResolvePath(const std::string& path);

// The descriptor a path names (/dev/stdout, /dev/fd/3, /proc/self/fd/3, or any other
// spelling of or link to them), if it names one.
std::optional<int> DescriptorNamedBy(const std::string& path);
