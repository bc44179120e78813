// Game text as the tools print it: "\n", "\\" and "\"" escaped, printable
// ASCII as it is, every other byte (Shift-JIS halves included) as "\xNN".
// With kHexLineFeeds a line feed is "\x0a" like any other byte.
#pragma once

#include <cstdio>
#include <string>

namespace kstools {

inline constexpr bool kHexLineFeeds = true;

inline std::string Escaped(const char* s, bool hexLineFeeds = false) {
  std::string out;
  for (; *s; ++s) {
    const unsigned char c = static_cast<unsigned char>(*s);
    if (c == '\n' && !hexLineFeeds) out += "\\n";
    else if (c == '\\') out += "\\\\";
    else if (c == '"') out += "\\\"";
    else if (c >= 0x20 && c <= 0x7E) out += static_cast<char>(c);
    else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace kstools
