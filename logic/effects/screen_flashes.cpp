/*
 * Draws one full-screen, semi-transparent textured quad a frame in a grey that moves by speed each
 * frame, and frees the flash once that grey leaves 0..128. The blend selects both the texture page
 * and the ordering-table entry, the subtractive quad going one entry behind the additive.
 */
#include "logic/effects/screen_flashes.h"

#include "host/gpu/libgpu.h"
#include "logic/core/display_buffers.h"
#include "logic/render/sprite_projection.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kAdditiveBlend = 2;
constexpr int kSubtractiveBlend = 3;
constexpr int kAdditiveEntry = OT_LAST_ENTRY;         // the front
constexpr int kSubtractiveEntry = OT_LAST_ENTRY - 1;  // one behind it
constexpr s16 kScreenWidth = 320;
constexpr s16 kScreenHeight = 240;

// This frame's full-screen quad in `grey`, from the frame's pool.
void DrawFlashQuad(int blend, int entry, s16 grey) {
  // No primitive buffer, no free quad or no texture for the blend: nothing is drawn this frame.
  if (!gPrimBuffer) return;
  POLY_FT4* q = NextPrimQuad();
  if (!q) return;
  if (!FillSpriteTexture(q, FLASH_SPRITE, 0, blend)) return;
  // A textured quad, semi-transparent, in the texture page of the blend.
  SetPolyFT4(q);
  SetSemiTrans(q, 1);
  const u8 g = static_cast<u8>(grey);
  SetQuadColour(q, g, g, g);
  // Corners go top-left, top-right, bottom-left, bottom-right over the 320 × 240 screen.
  q->x0 = 0, q->y0 = 0;
  q->x1 = kScreenWidth, q->y1 = 0;
  q->x2 = 0, q->y2 = kScreenHeight;
  q->x3 = kScreenWidth, q->y3 = kScreenHeight;
  LinkPrimQuad(&gPrimBuffer->ot[entry], q);
}

void RunFlash(GameObject* o, int blend, int entry, bool rising) {
  ScreenFlash* f = ObjectView<ScreenFlash>(o);
  if (o->step == 0) {
    if (f->speed == 0) f->speed = FLASH_DEFAULT_SPEED;
    if (!rising) f->level = 128;
    o->step = 1;
  }
  DrawFlashQuad(blend, entry, f->level);
  f->level = static_cast<s16>(f->level + (rising ? f->speed : -f->speed));
  // At speed 4 a fade draws 128, 124, …, 0 and is freed at −4, after 33 frames; a rise from 0
  // likewise ends at 132.
  if (rising ? f->level > 128 : f->level < 0) o->kind = 0;
}

}  // namespace

void DrawScreenFlash(int blend, int entry, s16 grey) { DrawFlashQuad(blend, entry, grey); }

void RunAdditiveFlashFade(GameObject* o) { RunFlash(o, kAdditiveBlend, kAdditiveEntry, false); }
void RunAdditiveFlashRise(GameObject* o) { RunFlash(o, kAdditiveBlend, kAdditiveEntry, true); }
void RunSubtractiveFlashFade(GameObject* o) { RunFlash(o, kSubtractiveBlend, kSubtractiveEntry, false); }
void RunSubtractiveFlashRise(GameObject* o) { RunFlash(o, kSubtractiveBlend, kSubtractiveEntry, true); }

}  // namespace KS_EDITION_NS
