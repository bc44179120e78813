#include "logic/text/number_text.h"

namespace KS_EDITION_NS {

namespace {

void PutDigit(char* at, u64 digit) {
  at[0] = static_cast<char>(0x82);
  at[1] = static_cast<char>(0x4F + digit);
}

}  // namespace

void FormatFullWidthNumber(s32 value, char* text, int width) {
  const int positions = width < 1 ? 1 : width;
  u64 limit = 1;  // 10^positions, saturating well above any s32
  for (int i = 0; i < positions && limit <= 0xFFFFFFFFull; ++i) limit *= 10;
  // A value that does not fit would put a byte past the digits into the text.
  u64 rest = value < 0 ? 0 : static_cast<u64>(value);
  if (rest >= limit) rest = limit - 1;

  bool started = false;
  for (int pos = positions - 2; pos >= 0; --pos) {
    char* at = text + 2 * (positions - 2 - pos);
    at[0] = static_cast<char>(0x81);
    at[1] = static_cast<char>(0x40);
    u64 power = 1;
    for (int i = 0; i <= pos && power <= 0xFFFFFFFFull; ++i) power *= 10;
    if (rest >= power || started) {
      PutDigit(at, rest / power);
      rest %= power;
      started = true;
    }
  }
  PutDigit(text + 2 * (positions - 1), rest);
}

}  // namespace KS_EDITION_NS
