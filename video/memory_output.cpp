/*
 * Gives FFmpeg an AVIOContext whose write and seek callbacks work on a byte vector. FFmpeg gathers
 * writes in the 64 KiB buffer and hands them to Write when it fills or is flushed. Seek moves
 * position_, so later writes overwrite earlier bytes.
 */
#include "video/memory_output.h"

#include <algorithm>
#include <cstring>
#include <new>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/mem.h>
}

namespace {

constexpr int BufferSize = 64 * 1024;

}  // namespace

MemoryOutput::MemoryOutput() {
  auto* buffer = static_cast<unsigned char*>(av_malloc(BufferSize));
  if (!buffer) throw std::bad_alloc();
  context_ = avio_alloc_context(buffer, BufferSize, /*write_flag=*/1, this, nullptr,
                                &MemoryOutput::Write, &MemoryOutput::Seek);
  if (!context_) {
    av_free(buffer);
    throw std::bad_alloc();
  }
}

MemoryOutput::~MemoryOutput() {
  // FFmpeg may replace the buffer, so the one the context holds is freed rather than the original
  // pointer.
  if (context_) av_freep(&context_->buffer);
  avio_context_free(&context_);
}

int MemoryOutput::Write(void* opaque, std::uint8_t* data, int size) {
  auto* self = static_cast<MemoryOutput*>(opaque);
  const std::size_t end = self->position_ + static_cast<std::size_t>(size);
  // Writing past the end grows the vector and zero-fills any gap. For example, with 10 bytes held,
  // seeking to 20 and writing 4 gives 24 bytes, with bytes 10 to 19 set to zero.
  if (end > self->bytes_.size()) self->bytes_.resize(end);
  std::memcpy(self->bytes_.data() + self->position_, data, static_cast<std::size_t>(size));
  self->position_ = end;
  return size;
}

std::int64_t MemoryOutput::Seek(void* opaque, std::int64_t offset, int whence) {
  auto* self = static_cast<MemoryOutput*>(opaque);
  const auto size = static_cast<std::int64_t>(self->bytes_.size());
  std::int64_t target = 0;
  // AVSEEK_FORCE is masked off, and AVSEEK_SIZE reports the size without moving. A negative target
  // is rejected, while a target past the end is accepted.
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      return size;
    case SEEK_SET:
      target = offset;
      break;
    case SEEK_CUR:
      target = static_cast<std::int64_t>(self->position_) + offset;
      break;
    case SEEK_END:
      target = size + offset;
      break;
    default:
      return AVERROR(EINVAL);
  }
  if (target < 0) return AVERROR(EINVAL);
  self->position_ = static_cast<std::size_t>(target);
  return target;
}
