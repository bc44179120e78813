// Animated map textures: object kinds that draw nothing themselves but make
// a stage's water and similar surfaces move. Ripples rewrite a small block of
// texture pixels in video memory every frame; scrollers move the texture
// window (u or v of SpriteRect) of fixed sprite ids, which the terrain and
// sprite drawers read afresh every frame.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_RIPPLE_A = 564;  // also scrolls sprites 451/452
inline constexpr u16 KIND_RIPPLE_B = 565;
inline constexpr u16 KIND_RIPPLE_C = 566;
inline constexpr u16 KIND_SCROLL_DOWN = 42;
inline constexpr u16 KIND_SCROLL_STEPS_4 = 411;
inline constexpr u16 KIND_SCROLL_UP = 449;
inline constexpr u16 KIND_SCROLL_BANDS = 568;
inline constexpr u16 KIND_SCROLL_STEPS_3 = 569;
inline constexpr u16 KIND_SCROLL_STEPS_3_PAIR = 572;

inline constexpr int RIPPLE_BLOCK_WORDS = 8;  // 16-bit words per row
inline constexpr int RIPPLE_BLOCK_ROWS = 32;

// Ripple kinds: step 0 reads the block once, every later call redraws it
// from that copy with each row slid along a travelling cosine wave.
struct WaterRipple {
  KS_OBJECT_HEAD;
  s16 ripplePhase;
};
static_assert(IsObjectView<WaterRipple>());

// Scroller kinds: `counter` counts the positions of the stepped kinds,
// `toggle` is kind 568's alternating u.
struct TextureScroller {
  KS_OBJECT_HEAD;
  u16 counter;
  u16 toggle;
};
static_assert(IsObjectView<TextureScroller>());

void RunWaterTexture(GameObject* o);
void RunTextureScroller(GameObject* o);

// One ripple row of four little-endian words slid by `shift` bits (8..24);
// the last word takes its upper bits from the already replaced first word.
void RippleRow(u32 row[4], int shift);

}  // namespace KS_EDITION_NS
