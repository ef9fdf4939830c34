#pragma once
// Little-endian numbers and 10-byte floats appended to a string, and read back from a
// view with every read checked against its end.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "model/float80.h"

class ByteSink {
 public:
  explicit ByteSink(std::string& out) : out_(out) {}
  template <typename Int>
  void Put(Int value) {
    for (std::size_t i = 0; i < sizeof(Int); ++i)
      out_.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFFu));
  }
  void PutFloat(const long double& value) {
    std::uint8_t bytes[Float80Bytes];
    StoreFloat80(value, bytes);
    out_.append(reinterpret_cast<const char*>(bytes), Float80Bytes);
  }
  void PutBytes(const void* data, std::size_t size) {
    out_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& out_;
};

class ByteSource {
 public:
  explicit ByteSource(std::string_view in) : in_(in) {}
  // False once a read went beyond the end (the value read is then 0).
  bool Ok() const { return ok_; }
  bool AtEnd() const { return pos_ == in_.size(); }
  template <typename Int>
  Int Get() {
    std::uint64_t value = 0;
    if (!Have(sizeof(Int))) return 0;
    for (std::size_t i = 0; i < sizeof(Int); ++i)
      value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
    pos_ += sizeof(Int);
    return static_cast<Int>(value);
  }
  long double GetFloat() {
    long double value = 0;
    if (!Have(Float80Bytes)) return value;
    LoadFloat80(reinterpret_cast<const std::uint8_t*>(in_.data() + pos_), value);
    pos_ += Float80Bytes;
    return value;
  }
  void GetBytes(void* out, std::size_t size) {
    if (!Have(size)) return;
    std::memcpy(out, in_.data() + pos_, size);
    pos_ += size;
  }

 private:
  bool Have(std::size_t size) {
    if (!ok_ || in_.size() - pos_ < size) ok_ = false;
    return ok_;
  }
  std::string_view in_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};
