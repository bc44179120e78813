// Graphics start-up and the double-buffered frame record.
#include "logic/core/display_buffers.h"

#include <cstdio>

#include "host/present/present.h"
#include "host/start/vsync.h"
#include "logic/core/disc_loader.h"
#include "logic/core/draw_tags.h"
#include "logic/core/frame_trace.h"

namespace KS_EDITION_NS {

// Two halves, used alternately. gPrimBuffer stays null until the first SwitchDisplayBuffer, and
// until then NextPrimQuad answers null.
DisplayBuffer PrimBuffer[2];
DisplayBuffer* gPrimBuffer;
s32 gPrimCount;
s32 gPrimQuadsRefused;

s32 gScreenCentreX;
s32 gScreenCentreY;
RECT gUploadRect;

namespace {

constexpr s16 kScreenWidth = 320;
constexpr s16 kScreenHeight = 240;
constexpr s16 kMovieDrawWidth = 480;  // one 320-pixel line of 24-bit pixels in 16-bit words
constexpr s16 kUpperY = 16;
constexpr s16 kLowerY = 272;
constexpr s32 kProjectionDistance = 512;
constexpr u8 kBackground[3] = {5, 5, 120};
constexpr int kBlackFrames = 10;

void ClearWholeVram() {
  // Clears all of video memory, 1024 by 512. DrawSync(0) waits for the clear to finish so that
  // nothing drawn next lands before it.
  static const RECT kAll = {0, 0, 1024, 512};
  ClearImage(&kAll, 0, 0, 0);
  DrawSync(0);
}

}  // namespace

void SwitchDisplayBuffer() {
  TraceFrameStep("SwitchDisplayBuffer");
  // First call: gPrimBuffer is null, which is not &PrimBuffer[0], so it becomes half 0. After that
  // the halves alternate.
  gPrimBuffer = gPrimBuffer == &PrimBuffer[0] ? &PrimBuffer[1] : &PrimBuffer[0];
  ClearOTag(gPrimBuffer->ot, FRAME_OT_SIZE);
  gPrimQuadsRefused = 0;
}

void ShowDisplayBuffer() {
  TraceFrameStep("DrawOTag");
  PutDrawEnv(&gPrimBuffer->draw);
  PutDispEnv(&gPrimBuffer->disp);
  DrawOTag(gPrimBuffer->ot);
}

POLY_FT4* NextPrimQuad() {
  // Refuses before any buffer switch and for a negative count.
  if (!gPrimBuffer || gPrimCount < 0) return nullptr;
  // The count grows only in LinkPrimQuad. A quad that is named but never linked is handed out
  // again and does not use up the pool.
  if (gPrimCount >= PRIM_QUADS_PER_FRAME) {
    gPrimQuadsRefused += 1;
    // Reported once per run; later refusals are only counted.
    static bool warned = false;
    if (!warned) {
      warned = true;
      fprintf(stderr,
              "[frame] all %d sprite quads of a frame are in use: further sprites are left out of such frames\n",
              PRIM_QUADS_PER_FRAME);
    }
    return nullptr;
  }
  POLY_FT4* q = &gPrimBuffer->prims[gPrimCount];
  // Clears the quad's draw tag, so a drawer that tags nothing leaves it untagged.
  PC_TagQuad(q, 0);
  return q;
}

void LinkPrimQuad(OtToken* entry, POLY_FT4* q) {
  AddPrim(entry, q);
  // The linked count is also the index of the next quad that NextPrimQuad names.
  gPrimCount += 1;
}

void SetUpDisplayHalves() {
  // Each half draws where the other one displays, so the picture being shown is never the one
  // being filled.
  SetDefDrawEnv(&PrimBuffer[0].draw, 0, kUpperY, kScreenWidth, kScreenHeight);
  SetDefDispEnv(&PrimBuffer[0].disp, 0, kLowerY, kScreenWidth, kScreenHeight);
  SetDefDrawEnv(&PrimBuffer[1].draw, 0, kLowerY, kScreenWidth, kScreenHeight);
  SetDefDispEnv(&PrimBuffer[1].disp, 0, kUpperY, kScreenWidth, kScreenHeight);
  for (DisplayBuffer& half : PrimBuffer) {
    half.disp.isinter = half.disp.isrgb24 = 0;
    half.draw.dtd = half.draw.isbg = 0;
    half.draw.r0 = kBackground[0];
    half.draw.g0 = kBackground[1];
    half.draw.b0 = kBackground[2];
    // Sets each quad's primitive type once, here. After that the drawers only fill in fields.
    for (POLY_FT4& quad : half.prims) SetPolyFT4(&quad);
  }
}

void InitDisplay() {
  StopAllStreams();

  ResetGraph(0);
  SetGraphDebug(0);

  InitGeom();
  SetScreenCentre();
  SetGeomScreen(kProjectionDistance);

  SetBackColor(0, 0, 0);
  // Each colour channel takes light source 0 at full strength.
  MATRIX lightColours = {};
  // 4096 is 1.0 in the geometry unit's fixed point.
  lightColours.m[0][0] = lightColours.m[1][0] = lightColours.m[2][0] = 4096;
  SetColorMatrix(&lightColours);

  SetUpDisplayHalves();
  ClearWholeVram();

  // Ten black frames; they leave gPrimBuffer on the second half.
  for (int i = 0; i < kBlackFrames; ++i) {
    SwitchDisplayBuffer();
    ClearWholeVram();
    // Waits for vertical blank before putting the freshly switched half on screen.
    VSync(0);
    ShowDisplayBuffer();
  }
}

void SetDisplayWidth(int rgb24) {
  static const RECT kUpper = {0, kUpperY, kMovieDrawWidth, kScreenHeight};
  static const RECT kLower = {0, kLowerY, kMovieDrawWidth, kScreenHeight};
  // Clears both 480-word bands whatever the new width, so no pixels are left over from the other
  // mode.
  ClearImage(&kUpper, 0, 0, 0);
  ClearImage(&kLower, 0, 0, 0);
  // rgb24 1 gives a 480-word drawing width; rgb24 0 gives 320.
  const int width = rgb24 ? kMovieDrawWidth : kScreenWidth;
  for (DisplayBuffer& half : PrimBuffer) half.disp.isrgb24 = static_cast<u8>(rgb24);
  SetDefDrawEnv(&PrimBuffer[0].draw, 0, kUpperY, width, kScreenHeight);
  SetDefDrawEnv(&PrimBuffer[1].draw, 0, kLowerY, width, kScreenHeight);
  PC_SetMovieFrame15(nullptr, 0, 0);
}

void SetScreenCentre() {
  // Half of 320 by 240, so geometry output is centred on the screen.
  gScreenCentreX = 160;
  gScreenCentreY = 120;
  SetGeomOffset(gScreenCentreX, gScreenCentreY);
}


}  // namespace KS_EDITION_NS
