#pragma once
// Standard input, output and error may be closed when kes2 starts (`kes2 ... >&-`). The
// first file kes2 opened would then take descriptor 1 and receive what was meant for
// standard output. So each closed one is opened on /dev/null at once, and is remembered
// as closed: "-" naming it is then an error, not a write into nothing.

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Call first thing.
void OpenClosedStandardStreams();

// Whether descriptor fd (0, 1 or 2) was closed when kes2 started.
bool StandardStreamWasClosed(int fd);
