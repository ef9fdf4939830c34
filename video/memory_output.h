#pragma once
// A seekable output in memory for FFmpeg's muxers: MP4 goes back to its start to write the
// sizes once the frames are known, which neither a pipe nor a file written only once it
// is complete allows. The caller writes the bytes to their file in one piece.

#include <cstdint>
#include <vector>

struct AVIOContext;

class MemoryOutput {
 public:
  MemoryOutput();
  ~MemoryOutput();
  MemoryOutput(const MemoryOutput&) = delete;
  MemoryOutput& operator=(const MemoryOutput&) = delete;

  AVIOContext* Context() { return context_; }
  // Everything written, once the muxer has finished (and the context been flushed).
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  static int Write(void* opaque, std::uint8_t* data,
                   int size);  // FFmpeg 5 hands a non-const buffer
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
  AVIOContext* context_ = nullptr;
};
