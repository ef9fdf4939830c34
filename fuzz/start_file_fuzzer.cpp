// Any bytes as the start file: the name read is the first line (cut at 64 KiB, less any
// byte-order mark), writing it back gives a file that reads the same name, and the
// commentary name formed from it keeps whole UTF-8 characters.

#include <string_view>

#include "fuzz/fuzz_support.h"
#include "model/commentary_file.h"
#include "model/start_file.h"

namespace {

constexpr std::size_t MaxName = 64 * 1024;

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Strict UTF-8 structure (lead byte and the right number of continuation bytes).
bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t length = c < 0x80           ? 1
                               : (c >> 5) == 0x6  ? 2
                               : (c >> 4) == 0xE  ? 3
                               : (c >> 3) == 0x1E ? 4
                                                  : 0;
    if (length == 0 || i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) return false;
    i += length;
  }
  return true;
}

std::size_t Utf8Characters(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
  return n;
}

void CheckCommentaryName(const std::string& name) {
  const std::string commentary = CommentaryFileName(name);
  FUZZ_CHECK(commentary.size() >= 4 && commentary.ends_with(".txt"), "no .txt at the end");
  const std::string_view kept(commentary.data(), commentary.size() - 4);
  FUZZ_CHECK(name.starts_with(kept), "the commentary name is not a start of the scene name");
  FUZZ_CHECK(name.size() - kept.size() <= 16, "more than four characters dropped");
  if (IsUtf8(name)) {
    FUZZ_CHECK(IsUtf8(kept), "a character was cut in two");
    const std::size_t n = Utf8Characters(name);
    FUZZ_CHECK(Utf8Characters(kept) == (n <= 3 ? n : n - 4), "not the last four characters");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string start = ScratchFile("Start.zel2");
  PutFile(start, data, size);
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  bytes = bytes.substr(0, MaxName);
  while (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);

  std::string name = "previous";
  FUZZ_CHECK(ReadStartFile(start, name) == 0, "an existing start file did not open");
  const std::string expected(bytes.substr(0, bytes.find_first_of("\r\n")));
  FUZZ_CHECK(name == expected, "the name is not the first line");

  WriteStartFile(start, name);
  FUZZ_CHECK(GetFile(start) == name, "the start file holds more than the name");
  std::string again;
  FUZZ_CHECK(ReadStartFile(start, again) == 0 && again == name, "the name did not read back");

  CheckCommentaryName(name);
  return 0;
}
