#pragma once
// The temporary files a write makes beside its target are named after the process that
// made them and the pid space of this host (.kes2-PID-N-HOST.tmp). A process killed before
// it could remove its own leaves them behind; a later write into the same folder removes
// those whose process no longer exists here. Files of another host (a shared network
// folder) or of a process that still runs are left alone.

#include <string>

// A fresh name for a temporary file in folder ("" for the current folder, else ending
// with '/').
std::string TemporaryFileName(const std::string& folder);

// Removes the temporary files in folder ("" or ending with '/') of processes of this host
// that no longer exist.
void RemoveLeftovers(const std::string& folder);
