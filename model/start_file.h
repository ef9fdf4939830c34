#pragma once
// The start file: the name of the last scene file, written without a line break.

#include <string>

#include "model/atomic_file_write.h"

struct SceneSession;

// Reads the file's first line into name (less a byte-order mark an editor may have added).
// Returns 0, or the error number when the file cannot be opened (tested quietly). Read and close
// failures raise InOutError.
int ReadStartFile(const std::string& startFile, std::string& name);

// Writes name, and nothing else, as the whole file. Raises InOutError.
void WriteStartFile(const std::string& startFile, const std::string& name,
                    const WriteFaults& faults = {});

// Remembers the session's current file for the next start: LastFileName := CurrentFileName,
// then the start file (its folder made when missing) holds that name. Raises InOutError.
void RememberCurrentScene(SceneSession& session, const std::string& startFile,
                          const WriteFaults& faults = {});
