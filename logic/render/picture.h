// Full-screen pictures: loading one from the disc and the background object
// that shows it; and the sliced picture decoder's busy flag.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "host/gpu/gpu_types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_BACKGROUND_PICTURE = 387;

// Where a full-screen picture lives in video memory: 320 8-bit texels (160
// words) a row from x 320, rows 256..495, its 256-colour table in row 248.
inline constexpr int PICTURE_X = 320;
inline constexpr int PICTURE_Y = 256;
inline constexpr int PICTURE_WORDS = 160;
inline constexpr int PICTURE_ROWS = 240;
inline constexpr int PICTURE_CLUT_X = 768;
inline constexpr int PICTURE_CLUT_Y = 248;
inline constexpr int PICTURE_CLUT_ENTRIES = 256;

extern u32 gDecoderBusy;  // 1 while the sliced picture decoder works

// Loads disc file `file` and uploads its TIM picture and palette to the
// picture's place; the rectangles stored in the file are not used. A file
// without a TIM image changes nothing; a short one uploads what it holds.
void LoadImageFile(int file);

// Bytes of a TIM block (ReadTIM's rectangle and data) of disc file `file`,
// just loaded into the load buffer, that lie inside both the block and the
// file: what an upload from the block may read.
std::size_t TimBytesHeld(int file, const RECT* rect, const u32* data);

// Kind 387's primitives: the picture is drawn as two sprites, the left 256
// columns from the page at x 320 and the right 64 from the page at x 448.
struct PicturePrims {
  DR_MODE leftPage;
  DR_MODE rightPage;
  SPRT left;
  SPRT right;
};

struct BackgroundPicture {
  SVECTOR gtePos;
  u16 kind;
  u16 bufferIdx;  // the display buffer of this frame's primitives
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;
  PicturePrims prims[2];  // one set per display buffer
};
static_assert(IsObjectView<BackgroundPicture>());

// Kind 387: shows the last loaded picture behind everything until freed; a
// second one frees itself, so at most one draws.
void RunBackgroundPicture(GameObject* o);

}  // namespace KS_EDITION_NS
