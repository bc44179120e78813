// Full-width Shift-JIS text made from plain ASCII, for the menus that label
// their lines in full-width letters and numbers (and the tools that make
// such texts). Outside the edition namespaces: it holds no state.
#pragma once

#include <string>

namespace kssjis {

// Letters (as upper case), digits, space and '-' become their full-width
// forms; line feeds stay; anything else becomes a full-width space.
inline std::string FullWidth(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    if (c == '\n') {
      out += '\n';
      continue;
    }
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    int code = 0x8140;  // full-width space
    if (c >= '0' && c <= '9') code = 0x824F + (c - '0');
    else if (c >= 'A' && c <= 'Z') code = 0x8260 + (c - 'A');
    else if (c == '-') code = 0x817C;
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xff);
  }
  return out;
}

}  // namespace kssjis
