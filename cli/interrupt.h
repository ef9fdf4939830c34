#pragma once
// Ctrl-C (SIGINT) and SIGTERM during a long command: instead of dying with a half-written
// temporary file on disk, the command notices between two passes, cleans up and ends.

// From here on SIGINT and SIGTERM only set a flag.
void CatchInterrupts();

// True once SIGINT or SIGTERM arrived.
bool Interrupted();
