#pragma once
// What a message about a file needs to know of its path: the folder it would be in,
// whether that is a folder, whether anything is there, and a missing folder in words.

#include <string>

// The folder part of path: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path);
bool IsFolder(const std::string& path);
bool PathExists(const std::string& path);

// A write to path that failed with the system's error for a missing folder on the way
// (ENOENT, ENOTDIR), in words: "the folder /a/d does not exist", or "/a/d is not a folder"
// when something else stands in its place. "" when the folder is there or
// the failure has another cause. The command line and the window say it alike.
std::string MissingFolderText(const std::string& path, int systemError);
