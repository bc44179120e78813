// Message files: any stored bytes, in an exact-size buffer, decode without
// reading past them or writing past the text buffer, and every entry of
// the table then points at a terminated text inside the buffer.
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "logic/text/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace us;
  const std::vector<u8> stored(data, data + size);
  std::vector<char> text(MESSAGE_TEXT_SIZE);
  MessageTable table{};
  DecodeMessageFile(stored.data(), stored.size(), text.data(), text.size(), &table);
  for (int e = 1; e < MESSAGE_ENTRIES; ++e) {
    const char* p = table.entry[e];
    if (!p) continue;
    if (p < text.data() || p >= text.data() + text.size()) __builtin_trap();
    if (!std::memchr(p, 0, static_cast<std::size_t>(text.data() + text.size() - p))) __builtin_trap();
  }
  return 0;
}
