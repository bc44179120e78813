// Little-endian words in the byte buffers of the files the demo writes: at a
// place in a buffer, or appended to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ksdisc {

inline void PutLe16(std::uint8_t* p, std::uint32_t v) {
  p[0] = v & 0xff;
  p[1] = (v >> 8) & 0xff;
}

inline void PutLe32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xff;
}

// The word at `at` of `b`; nothing past its end is written.
inline void Put16(std::vector<std::uint8_t>& b, std::size_t at, int v) {
  if (at + 1 >= b.size()) return;
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void AppendLe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}

inline void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xff);
}

}  // namespace ksdisc
