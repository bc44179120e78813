// Frame presentation: each finished frame (the displayed rectangle of video
// memory, or the movie frame that replaces it) converted to RGB, with
// subtitles, the on-screen display and the options overlay drawn in, shown
// letterboxed in the window through glDrawPixels.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// The movie-frame override: at most one of the two frames is set.
struct PresentSource {
  const u16* frame15;  // console pixels, width x height, rows top first
  const u8* frameRgb;  // R, G, B bytes, width x height, rows top first
  s32 width;
  s32 height;
};

extern PresentSource gPresentSource;

// memory: console pixels, stride pixels per row and rows rows; (x, y, w, h)
// the rectangle to show. A rectangle reaching outside the memory is clipped
// to it first.
void PresentFrame(const u16* memory, s32 stride, s32 rows, s32 x, s32 y, s32 w, s32 h);

// Shows this native movie frame instead of video memory until replaced;
// null, 0, 0 clears the source.
void PC_SetMovieFrame15(const u16* frame, s32 width, s32 height);
// Shows this 24-bit movie frame (an HD movie) instead of video memory.
void PC_SetMovieFrameRgb(const u8* frame, s32 width, s32 height);

// Cuts (x, y, w, h) to the part inside a stride x rows memory; 0 when
// nothing is left.
int PC_PresentClipRect(s32 stride, s32 rows, s32* x, s32* y, s32* w, s32* h);

// The part of the window that a W x H picture fills: aspect kept, centred,
// black bars around it.
struct PresentViewport {
  s32 x, y, w, h;
};
PresentViewport PC_PresentViewport(s32 pictureW, s32 pictureH, s32 drawableW, s32 drawableH);

// Fills the present buffer (W x H, bottom row first) from 16-bit pixels:
// output (c, r) reads source column x0 + (c >> shift), row y0 + (r >> shift).
void PC_PresentConvert15(const u16* src, s32 rowLength, s32 x0, s32 y0, s32 W, s32 H, int shift);

// Draws the present buffer into the window, letterboxed, and swaps.
void PC_GpuSubmit(s32 W, s32 H);

// The battle speed the status line shows (1 outside a battle); VSync's pacing
// (host/start) fills it.
extern int (*gPresentBattleSpeed)();  // PC_BattleSpeedFactor

}  // namespace KS_EDITION_NS
