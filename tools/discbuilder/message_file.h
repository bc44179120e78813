// Message files as the game stores them (docs/message-files.md): every byte
// complemented, lines ended by CR LF, an empty line before and after each
// message, "END" last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// Message k of the list becomes entry k + 1 of the loaded table; a "\n"
// inside a message starts a new line of it. The text goes in as it is
// (one-byte or Shift-JIS).
std::vector<std::uint8_t> BuildMessageFile(const std::vector<std::string>& messages);

}  // namespace ksdisc
