/*
 * Builds a message file: a leading CR LF, each message with its newlines made CR LF and two more
 * after it, then END, every byte complemented, so 0x41 is stored as 0xBE.
 */
#include "tools/discbuilder/message_file.h"

namespace ksdisc {

std::vector<std::uint8_t> BuildMessageFile(const std::vector<std::string>& messages) {
  std::string plain = "\r\n";
  for (const std::string& m : messages) {
    for (char c : m) plain += c == '\n' ? std::string("\r\n") : std::string(1, c);
    plain += "\r\n\r\n";
  }
  plain += "END\r\n";
  std::vector<std::uint8_t> stored(plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) stored[i] = static_cast<std::uint8_t>(~static_cast<unsigned char>(plain[i]));
  return stored;
}

}  // namespace ksdisc
