/*
 * Animates map textures from object handlers that touch only video memory and SpriteRect. Ripple
 * kinds read their 8-word by 32-row block once at step 0. Every later call copies that saved block
 * into a per-kind work buffer, slides each row by a cosine of a moving phase and uploads the
 * result. Scroller kinds step u or v of fixed sprite ids on each call, and the stepped kinds do so
 * through StepPosition's counter.
 */
#include "logic/render/map_textures.h"

#include <cstring>

#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/sprite_tables.h"

namespace KS_EDITION_NS {

namespace {

// One row of 8 16-bit words, handled as four u32.
constexpr int kRowWords32 = RIPPLE_BLOCK_WORDS / 2;
constexpr int kBlockWords32 = kRowWords32 * RIPPLE_BLOCK_ROWS;
// The phase advances 130 a frame, and each row runs 256 ahead of the row above it.
constexpr int kPhaseStep = 130;
constexpr int kRowPhase = 256;

// Each ripple kind keeps its own saved and working copy, so two running at
// once never overwrite each other's block.
struct RippleBuffers {
  u32 saved[kBlockWords32];
  u32 work[kBlockWords32];
};
// Indexed by kind minus 564.
RippleBuffers gRipple[3];

RECT RippleBlock(u16 kind) {
  switch (kind) {
    case KIND_RIPPLE_A: return {328, 48, RIPPLE_BLOCK_WORDS, RIPPLE_BLOCK_ROWS};
    case KIND_RIPPLE_B: return {332, 0, RIPPLE_BLOCK_WORDS, RIPPLE_BLOCK_ROWS};
    default: return {324, 0, RIPPLE_BLOCK_WORDS, RIPPLE_BLOCK_ROWS};
  }
}

// Kind 564's water: v of sprites 451 and 452 runs 64, 63, ..., 49, 64.
void ScrollRippleSprites() {
  int v = SpriteRect[451].v - 1;
  if (v <= 48) v = 64;
  SpriteRect[451].v = SpriteRect[452].v = static_cast<u8>(v);
}

void SetV(int first, int last, int v) {
  for (int id = first; id <= last; ++id) SpriteRect[id].v = static_cast<u8>(v);
}

// The stepped scrollers: every `every` calls the next of `positions` u
// values, a cycle of `cycle` calls.
bool StepPosition(TextureScroller* s, int every, int cycle) {
  // Moves on steps 0, every, 2*every, ... below cycle - 1, and resets at step cycle - 1. With
  // every 4 and cycle 16 it moves on steps 0, 4, 8 and 12, so the callers see counter values 0..3
  // before each move.
  if (s->step == cycle - 1) {
    s->step = 0;
    s->counter = 0;
    return false;
  }
  const bool moves = s->step % every == 0;
  if (moves) s->counter = static_cast<u16>(s->counter + 1);
  s->step = static_cast<u16>(s->step + 1);
  return moves;
}

}  // namespace

void RippleRow(u32 row[4], int shift) {
  const int back = 32 - shift;
  row[0] = (row[0] >> shift) + (row[1] << back);
  row[1] = (row[1] >> shift) + (row[2] << back);
  row[2] = (row[2] >> shift) + (row[3] << back);
  row[3] = (row[3] >> shift) + (row[0] << back);
}

void RunWaterTexture(GameObject* o) {
  WaterRipple* w = ObjectView<WaterRipple>(o);
  const int k = o->kind - KIND_RIPPLE_A;
  // Kinds outside 564..566 do nothing.
  if (k < 0 || k > 2) return;
  RippleBuffers& b = gRipple[k];
  RECT block = RippleBlock(o->kind);
  if (w->step == 0) {
    StoreImage(&block, b.saved);
    // Waits for the read to finish before the saved copy is used.
    DrawSync(0);
    w->step = 1;
  } else {
    // Starting each frame from the saved copy keeps the shifts from adding up across frames.
    std::memcpy(b.work, b.saved, sizeof b.work);
    w->ripplePhase = static_cast<s16>(w->ripplePhase + kPhaseStep);
    for (int r = 0; r < RIPPLE_BLOCK_ROWS; ++r) {
      const int c = rcos((w->ripplePhase + kRowPhase * r) & 0xFFF);
      // (2c)>>12 lies in -2..2, so the shift is 8..24 bits: c 4096 gives 24, c 0 gives 16 and c
      // -4096 gives 8.
      RippleRow(&b.work[r * kRowWords32], 16 + 4 * ((2 * c) >> 12));
    }
    LoadImage(&block, b.work);
  }
  if (o->kind == KIND_RIPPLE_A) ScrollRippleSprites();
}

void RunTextureScroller(GameObject* o) {
  TextureScroller* s = ObjectView<TextureScroller>(o);
  switch (o->kind) {
    case KIND_SCROLL_DOWN: {
      const int v = static_cast<u8>(SpriteRect[401].v - 1);
      // v runs 16, 15, ..., 1 and then back to 16.
      SpriteRect[401].v = static_cast<u8>(v == 0 ? 16 : v);
      break;
    }
    case KIND_SCROLL_UP: {
      const int v = SpriteRect[405].v + 1;
      SpriteRect[405].v = static_cast<u8>(v >= 16 ? 0 : v);
      break;
    }
    case KIND_SCROLL_STEPS_4: {
      const u16 n = s->counter;
      // n values 0..3 give u 80, 96, 112 and 128.
      if (StepPosition(s, 4, 16)) SpriteRect[421].u = static_cast<u8>((n + 5) * 16);
      break;
    }
    case KIND_SCROLL_STEPS_3: {
      const u16 n = s->counter;
      if (StepPosition(s, 3, 24)) SpriteRect[598].u = static_cast<u8>((n + 3) * 16);
      break;
    }
    case KIND_SCROLL_STEPS_3_PAIR: {
      const u16 n = s->counter;
      if (StepPosition(s, 3, 24)) {
        SpriteRect[404].u = static_cast<u8>((n + 1) * 16);
        SpriteRect[528].u = static_cast<u8>((n + 7) * 16);
      }
      break;
    }
    case KIND_SCROLL_BANDS: {
      // Sprites 407..418 cycle v through 0, 8, 16, 24 and sprites 423..434 through 16, 24, 32, 40,
      // while sprite 490's u alternates between 224 and 240.
      int a = SpriteRect[407].v + 8;
      if (a >= 32) a = 0;
      SetV(407, 418, a);
      int b = SpriteRect[423].v + 8;
      if (b >= 48) b = 16;
      SetV(423, 434, b);
      SpriteRect[490].u = static_cast<u8>(s->toggle ? 240 : 224);
      s->toggle ^= 1;
      // The map's light turns a little every frame.
      gLightAngles.vy = static_cast<s16>(gLightAngles.vy + 192);
      break;
    }
    default:
      break;
  }
}

}  // namespace KS_EDITION_NS
