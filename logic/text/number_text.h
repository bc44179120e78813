// Numbers in full-width Shift-JIS digits, for the results, shop and picker
// screens and the Japanese experience message.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Writes `value` right-aligned into `width` two-byte positions (one when
// `width` is 0): leading full-width spaces (0x81 0x40), the last position
// always a digit (0x82 0x4F..0x58). No terminator. A negative value shows
// as 0; a value too wide for the positions shows as all nines.
void FormatFullWidthNumber(s32 value, char* text, int width);

}  // namespace KS_EDITION_NS
