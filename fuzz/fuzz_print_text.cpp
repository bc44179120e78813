// Text printing: any text (with "#" substitutions into a string table that
// refers to itself) prints within its step budget, reads nothing past the
// text's zero and writes only inside video memory, in both printers.
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <string>

#include "logic/text/printing.h"
#include "logic/text/text_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace us;
  if (size < 4) return 0;
  static const char* kEntries[] = {"#1", "AB#2", "\x82\x60", "##", "#100", "\x82"};
  for (std::size_t i = 0; i < STRING_TABLE_SIZE; ++i) gStringTable[i] = kEntries[i % 6];
  const int x = data[0] * 4 - 64, y = data[1] - 16, columns = data[2] % 40, layout = data[3] & 1;
  const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
  PrintText(x, y, columns, data[3] >> 4, data[3] >> 1 & 1, text.c_str(), layout);
  PrintSjisText(x, y, columns, data[3] >> 4, data[3] >> 1 & 1, text.c_str(), layout);
  return 0;
}
