// Full-width Shift-JIS text made from plain ASCII, for the menus that label
// their lines in full-width letters and numbers (and the tools that make
// such texts). Outside the edition namespaces: it holds no state.
#pragma once

#include <string>

namespace kssjis {

// The full-width code of a printable ASCII character: letters (as upper
// case), digits, space and the punctuation of the first Shift-JIS row; 0 for
// a character without one.
inline int FullWidthCode(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c >= '0' && c <= '9') return 0x824F + (c - '0');
  if (c >= 'A' && c <= 'Z') return 0x8260 + (c - 'A');
  switch (c) {
    case ' ': return 0x8140;
    case ',': return 0x8143;
    case '.': return 0x8144;
    case ':': return 0x8146;
    case ';': return 0x8147;
    case '?': return 0x8148;
    case '!': return 0x8149;
    case '/': return 0x815E;
    case '\'': return 0x8166;
    case '"': return 0x8168;
    case '(': return 0x8169;
    case ')': return 0x816A;
    case '+': return 0x817B;
    case '-': return 0x817C;
    case '=': return 0x8181;
    case '%': return 0x8193;
    case '#': return 0x8194;
    default: return 0;
  }
}

// Whether a byte begins a two-byte Shift-JIS character.
inline bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The ASCII character a full-width code is the form of (small letters as
// small letters); 0 for a code that is none.
inline char FullWidthAscii(int code) {
  if (code >= 0x8281 && code <= 0x829A) return static_cast<char>('a' + (code - 0x8281));
  for (int c = 0x20; c < 'a'; ++c)
    if (FullWidthCode(static_cast<char>(c)) == code) return static_cast<char>(c);
  return 0;
}

// Each character's full-width form; line feeds stay; a character without
// one becomes a full-width space.
inline std::string FullWidth(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    if (c == '\n') {
      out += '\n';
      continue;
    }
    int code = FullWidthCode(c);
    if (code == 0) code = 0x8140;
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xff);
  }
  return out;
}

}  // namespace kssjis
