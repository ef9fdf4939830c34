/*
 * Collects what FFmpeg and direct writers to stderr say while a LibraryMessages object lives. The
 * constructor clears the shared buffer, routes FFmpeg's log to KeepLogLine and points descriptor 2
 * at an anonymous memory file, keeping the old descriptor. The destructor undoes both. Text joins
 * the kept log lines with what was written to the memory file.
 */
#include "video/library_messages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace {

std::mutex logMutex;
std::string keptLines;
bool keeping = false;  // while a LibraryMessages lives

// The encoders log from their own threads too.
void KeepLogLine(void*, int level, const char* format, va_list args) {
  // Only error severity or worse is kept, since lower levels are more severe.
  if (level > AV_LOG_ERROR) return;
  std::string line(1024, '\0');
  const int length = std::vsnprintf(line.data(), line.size(), format, args);
  // vsnprintf returns the full length the text would need. Clamping to 1023 drops the terminator
  // and any truncated tail, and a negative return leaves an empty line.
  line.resize(static_cast<std::size_t>(std::clamp(length, 0, 1023)));
  const std::lock_guard<std::mutex> lock(logMutex);
  if (keeping) keptLines += line;
}

}  // namespace

LibraryMessages::LibraryMessages() {
  {
    const std::lock_guard<std::mutex> lock(logMutex);
    keptLines.clear();
    keeping = true;
  }
  av_log_set_callback(KeepLogLine);
  // Pending stdio output goes to the real stderr before the redirection.
  std::fflush(stderr);
  capture_ = ::memfd_create("kes2-library-messages", MFD_CLOEXEC);
  if (capture_ < 0) return;
  saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  // If the redirection fails, saved_ is reset so that the destructor restores nothing. The capture
  // stays open, and Text still reads it.
  if (saved_ < 0 || ::dup2(capture_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) ::close(saved_);
    saved_ = -1;
  }
}

LibraryMessages::~LibraryMessages() {
  std::fflush(stderr);
  if (saved_ >= 0) {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  if (capture_ >= 0) ::close(capture_);
  av_log_set_callback(av_log_default_callback);
  const std::lock_guard<std::mutex> lock(logMutex);
  keeping = false;
}

std::string LibraryMessages::Text() {
  std::fflush(stderr);
  std::string text;
  {
    const std::lock_guard<std::mutex> lock(logMutex);
    text = keptLines;
  }
  if (capture_ < 0) return text;
  char chunk[4096];
  // pread leaves the file offset shared with descriptor 2 untouched, so later writes still land at
  // the end.
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(capture_, chunk, sizeof chunk, at);
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
    at += got;
  }
  return text;
}

bool LibraryMessages::TellOfNoMemory() {
  std::string text = Text();
  // Lowercasing makes the search case-blind, so "Out of Memory" matches.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text.find("malloc") != std::string::npos || text.find("memory") != std::string::npos;
}
