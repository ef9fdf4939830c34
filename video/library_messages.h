#pragma once
// What the encoding libraries say while one of their calls runs. FFmpeg's log lines and
// what x264 writes straight to descriptor 2 ("malloc of size ... failed") are caught here
// instead of reaching the terminal, so that a failure becomes one message of kes2's own.
// One at a time: descriptor 2 and FFmpeg's log belong to the whole process.

#include <string>

class LibraryMessages {
 public:
  LibraryMessages();
  ~LibraryMessages();
  LibraryMessages(const LibraryMessages&) = delete;
  LibraryMessages& operator=(const LibraryMessages&) = delete;

  // Everything said so far, the lines in the order they came.
  std::string Text();
  // Whether what was said tells of memory that could not be had.
  bool TellOfNoMemory();

 private:
  int capture_ = -1;  // where descriptor 2 points meanwhile
  int saved_ = -1;    // descriptor 2 as it was
};
