// The two display buffers of the frame record and the game-side start-up of
// the graphics and geometry interfaces. While one half's ordering table fills
// with this frame's primitives, the display shows what the other half drew in
// the previous frame.
#pragma once

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int PRIM_QUADS_PER_FRAME = 1300;
inline constexpr int FRAME_OT_SIZE = 1024;

struct DisplayBuffer {
  DRAWENV draw;
  DISPENV disp;
  POLY_FT4 prims[PRIM_QUADS_PER_FRAME];  // the sprite drawers' per-frame quads
  OtToken ot[FRAME_OT_SIZE];
};

// Both halves: half 0 draws at y 16 and displays y 272, half 1 the reverse.
extern DisplayBuffer PrimBuffer[2];
extern DisplayBuffer* gPrimBuffer;  // the half being filled this frame
extern s32 gPrimCount;              // quads of gPrimBuffer->prims taken this frame
extern s32 gPrimQuadsRefused;       // NextPrimQuad refusals since the frame's buffer switch

extern s32 gScreenCentreX;
extern s32 gScreenCentreY;
extern RECT gUploadRect;  // scratch rectangle of the start-up and texture loaders

// The display half of the graphics start-up (InitGraphics runs it after the
// pad and card services): streams stopped, graphics and geometry reset, both
// halves set up, ten black frames.
void InitDisplay();
// The two halves' environments and quads as InitDisplay leaves them, without
// touching video memory (tools that draw a frame of their own).
void SetUpDisplayHalves();
// 0: the normal 15-bit display; non-zero: 24-bit display for movie frames.
void SetDisplayWidth(int rgb24);
void SetScreenCentre();

// The frame's quad pool is used in two steps: a drawer fills the quad that
// NextPrimQuad names and, only if it links it, counts it with LinkPrimQuad;
// a quad that is dropped (depth out of range, turned away) is simply filled
// again by the next drawer. Once all 1,300 are linked NextPrimQuad answers
// null and the drawer writes nothing; each refusal is counted in
// gPrimQuadsRefused (the first of the run is reported).
POLY_FT4* NextPrimQuad();
// Links quad `q` (the one NextPrimQuad named) at `entry` and counts it.
void LinkPrimQuad(OtToken* entry, POLY_FT4* q);

// The frame's buffer switch: point gPrimBuffer at the other half (the first
// half unless it is the first now), clear that half's ordering table and the
// frame's refusal count.
void SwitchDisplayBuffer();
// Put the current half's environments and draw its ordering table.
void ShowDisplayBuffer();

}  // namespace KS_EDITION_NS
