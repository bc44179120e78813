// On-screen display primitives: a 5 x 7 bitmap font, text, blended fills and
// border lines, drawn straight into an RGB picture of 3 bytes a pixel whose
// rows are stored bottom row first (the present buffer). Coordinates count
// from the top left; every write is clipped to the width x height given.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int OSD_GLYPH_ROWS = 7;
inline constexpr int OSD_GLYPH_COLUMNS = 5;
inline constexpr int OSD_CHAR_ADVANCE = 6;  // glyph columns and one blank

// The 7 row bytes of c (bit 4 the leftmost column); a hollow box for a
// character the font lacks.
void PC_OsdGlyph(char c, u8 rows[OSD_GLYPH_ROWS]);

// Text in (red, 255, blue); with darken, the unlit pixels of each 5 x 7 cell
// are darkened to a quarter. The presenter's status lines.
void PC_OsdDrawTextEx(int width, int height, int x, int y, int scale, const char* text, int red, int blue,
                      int darken);
// Text in (red, green, blue); unlit pixels are left alone. The overlay's text.
void PC_OsdDrawText(int width, int height, int x, int y, int scale, const char* text, int red, int green,
                    int blue);
// The colour blended at alpha 0..255 into the rectangle x..x+w-1, y..y+h-1.
void PC_OsdFillRect(int width, int height, int x, int y, int w, int h, int red, int green, int blue, int alpha);
// The border colour (92, 108, 134) blended into x..x+length-1 of line y.
void PC_OsdBorderLine(int width, int height, int x, int y, int length, int alpha);

// The camera line (KS_CAM_OSD), NUL-terminated: pc/diag formats it on every
// frame, the present draws it.
inline constexpr int kCamOsdTextSize = 96;
extern char gCamOsdText[kCamOsdTextSize];

}  // namespace KS_EDITION_NS
