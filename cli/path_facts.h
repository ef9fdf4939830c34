#pragma once
// What a message about a file needs to know of its path: the folder it would be in,
// whether that is a folder, whether anything is there.

#include <string>

// The folder part of path: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path);
bool IsFolder(const std::string& path);
bool PathExists(const std::string& path);
