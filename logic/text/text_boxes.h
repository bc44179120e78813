// Framed text boxes and the window text compositor. A window's picture is a
// list of glyph rows, each a string of glyph codes; composing copies each
// code's 8 x 9 cell out of the font sheet (video memory (640, 256), 32 cells
// across) into the window's place in video memory. OpenTextBox (windows.h)
// builds a frame of any size into the run-time rows 200-215.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int GLYPH_ROW_COUNT = 220;
inline constexpr int WINDOW_TEXT_COUNT = 66;
inline constexpr int WINDOW_SPRITE_BASE = 657;  // window N shows sprite 657 + N; 657 is the cursor strip
inline constexpr int BOX_SCRATCH_SPRITE = 707;  // the sprites of windows 50 and 51
inline constexpr int BOX_ROW_FIRST = 200;
inline constexpr int BOX_ROW_BYTES = 64;
inline constexpr int BOX_LIST_BYTES = 32;
inline constexpr int FONT_SHEET_X = 640;
inline constexpr int FONT_SHEET_Y = 256;
inline constexpr u8 GLYPH_ROW_END = 0xFF;
inline constexpr int GLYPH_ROW_VALUE_ROW = 80;  // the two numbers of window 28

// Glyph row: {height flag (0 full, else half: cell lines 5-8), codes..., 0xFF}.
// Row list: {unused byte, row ids..., 0}.
extern u8* gGlyphRows[GLYPH_ROW_COUNT];
extern const u8* gWindowTexts[WINDOW_TEXT_COUNT];
extern u8 gBoxRows[16][BOX_ROW_BYTES];    // rows 200..215
extern u8 gBoxLists[2][BOX_LIST_BYTES];   // the lists of windows 50 and 51

// Composes `rowList` into the video-memory place of sprite `spriteId`
// (page 9: x 576, 14: 896, 15: 960, else 512; plus u / 4; line v), then
// fills two lines below the last row. A null list composes nothing.
void ComposeWindowText(const u8* rowList, int spriteId);

// 0..999 (clamped) as three glyph codes 0xB4 + digit, leading zeros blank
// (0x01): the numbers of glyph rows such as window 28's.
void NumberToGlyphDigits(int n, u8* out);

}  // namespace KS_EDITION_NS
