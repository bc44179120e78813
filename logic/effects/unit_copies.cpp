// Unit copies: effects that hide a unit and draw copies of it in its place
// (shimmer glows, the pattern pulse and aura, ghost fades and bursts, light
// fades, the pulse copy, the tinted freeze, glides, the blend switches).
// None touches effectDone. The unit is the linked object; a spawner that
// linked none gets the unit on the effect's tile, and with neither the
// effect ends at once.
#include <cstdlib>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/core/game_state.h"
#include "logic/effects/effect_common.h"
#include "logic/effects/effect_routines.h"
#include "logic/effects/glow_family.h"
#include "logic/effects/light_bands.h"
#include "logic/effects/light_common.h"
#include "logic/effects/sparks.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/patterned_sprite.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kCopyCell = PATTERN_FIRST_SPRITE;
constexpr s16 kGlowPatternSprites[6] = {157, 167, 172, 177, 182, 187};
// One row per glide kind: B uses row 1, C row 2 and every other kind row 0. Each row is read as x,
// z, y.
constexpr s16 kGlideTargets[3][3] = {{1920, 2688, 512}, {2176, 2176, 896}, {2176, 896, 512}};
constexpr int kShimmerFrames = 256;
constexpr int kAuraFrames = 512;

// The linked unit, else the one on the tile; null when there is neither.
GameObject* CopyUnit(GlowFx* g) {
  // The tile lookup is cached in `link`, so later calls keep the same unit even after it moves.
  if (!g->link) g->link = GlowTileUnit(AsObject(g));
  return g->link;
}

void FreeCopyEffect(GameObject* o) { o->kind = 0; }

// Spawns a seeking spark 128 above `from`, aimed at a point on its level 128 to 383 away in a
// random direction. For d = 200 and a = 1024, rcos is 0 and rsin is 4096, so the target lies 200
// along z.
void ThrowSeekingSpark(const GameObject* from) {
  GameObject* s = SpawnObject();
  s->kind = KIND_SEEKING_SPARK;
  s->x = from->x;
  s->y = static_cast<s16>(from->y + 128);
  s->z = from->z;
  Spark* k = ObjectView<Spark>(s);
  k->blend = 2;
  const int d = ConsoleRand() % 256 + 128;
  const int a = ConsoleRand() % 4096;
  k->target[0] = static_cast<s16>(s->x + (d * rcos(a) >> 12));
  k->target[1] = s->y;
  k->target[2] = static_cast<s16>(s->z + (d * rsin(a) >> 12));
  k->animData = SparkSequence;
  k->palette = EffectPalettes[ConsoleRand() % 2];
  k->life = 32;
  k->step2 = 2;
}

void DrawShimmerCopy(const GameObject* unit, int n) {
  // Brightness is 128 plus |sin| scaled to 127: at n = 64 the angle is 1024, giving 255, and the
  // pulse repeats every 128 frames. The sprite, the scroll and the palette also cycle with n.
  const u8 b = static_cast<u8>(128 + std::abs(rsin(16 * n) * 127 >> 12));
  const PatternCopyParams p{kGlowPatternSprites[n % 6], kCopyCell, 0, static_cast<u8>(n % 64), 0,
                            EffectPalettes[n % 4], b, b, b};
  DrawPatternedCopy(unit, &p);
}

// A copy of the unit in palette 10, additive, greyed.
void DrawGhost(const GameObject* unit, int grey) {
  GameObject* c = CopyForDraw(unit);
  Drawn(c)->palette = GHOST_PALETTE;
  Drawn(c)->blend = 2;
  DrawBillboardTinted(c, 0, static_cast<u8>(grey), static_cast<u8>(grey), static_cast<u8>(grey));
  FreeCopy(c);
}

// A copy kept across frames: a pool record of kind 1, shown; null when the
// pool is full.
GameObject* KeepCopy(const GameObject* unit) { return KeptObject(CopyForDraw(unit)); }
// The kept copy takes the unit's current state. Its kind and hidden flag are then set again, so it
// stays a shown sprite object while the unit itself is hidden.
void RefreshCopy(GameObject* kept, const GameObject* unit) {
  CopyObject(unit, kept);
  kept->kind = KIND_SPRITE_OBJECT;
  Drawn(kept)->hidden = 0;
}

}  // namespace

// Returns false both when there is no unit (the effect is freed) and when the pool has no room
// (step stays 0). Callers just return in either case.
bool StartKeptCopy(GlowFx* g) {
  GameObject* unit = CopyUnit(g);
  if (!unit) {
    g->kind = 0;
    return false;
  }
  g->child = KeepCopy(unit);
  if (!g->child) return false;  // no room for the copy yet: tried again next frame
  Drawn(unit)->hidden = 1;
  return true;
}

void RunShimmerGlow(GameObject* o) {
  GlowFx* g = GlowOf(o);
  // The transformation kind follows whoever stands on its tile and ends on gState.transformDone;
  // every other kind works on one unit for `countdown` frames.
  const bool tileGlow = o->kind == KIND_TRANSFORMATION;
  if (tileGlow) {
    // The unit standing on the tile now; one that left keeps glowing until
    // another stands there.
    GameObject* u = GlowTileUnit(o);
    if (u && u != g->link) {
      // Before the start step nothing is hidden yet, so only the link changes.
      if (g->step != 0) {
        if (g->link) Drawn(g->link)->hidden = 0;
        Drawn(u)->hidden = 1;
      }
      g->link = u;
    }
  }
  if (g->step == 0) {
    if (!tileGlow && !CopyUnit(g)) return FreeCopyEffect(o);
    if (g->link) Drawn(g->link)->hidden = 1;
    // A countdown set by the spawner is kept; 0 gives kShimmerFrames.
    if (g->countdown == 0) g->countdown = kShimmerFrames;
    g->counter = 0;
    g->step = 1;
  } else {
    if (!tileGlow && !Drawn(g->link)->hidden) return FreeCopyEffect(o);  // shown by someone else
    if (g->link) {
      // A seeking spark every other frame.
      if (g->counter % 2 == 0) ThrowSeekingSpark(g->link);
    }
    g->counter = static_cast<s16>(g->counter + 1);
  }
  if (g->link) DrawShimmerCopy(g->link, g->counter);
  bool end;
  if (tileGlow) {
    end = gState.transformDone != 0;
  } else {
    g->countdown = static_cast<s16>(g->countdown - 1);
    end = g->countdown <= 0;
  }
  if (end) {
    if (g->link) Drawn(g->link)->hidden = 0;
    FreeCopyEffect(o);
  }
}

// Looks up the tile's unit afresh each frame. An empty tile keeps counting down without drawing,
// and a unit shown again ends the glow early.
void RunTileShimmerGlow(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    GameObject* unit = GlowTileUnit(o);
    if (!unit) return FreeCopyEffect(o);
    g->link = unit;
    // The object moves 128 above the unit, so its sparks start from there.
    g->x = unit->x, g->y = static_cast<s16>(unit->y + 128), g->z = unit->z;
    Drawn(unit)->hidden = 1;
    if (g->countdown == 0) g->countdown = kShimmerFrames;
    g->step = 1;
  } else {
    GameObject* unit = GlowTileUnit(o);
    if (unit && !Drawn(unit)->hidden) return FreeCopyEffect(o);  // shown again
    if (g->counter % 2 == 0) ThrowSeekingSpark(o);
    g->counter = static_cast<s16>(g->counter + 1);
  }
  if (GameObject* unit = GlowTileUnit(o)) DrawShimmerCopy(unit, g->counter);
  g->countdown = static_cast<s16>(g->countdown - 1);
  if (g->countdown <= 0) {
    if (GameObject* unit = GlowTileUnit(o)) Drawn(unit)->hidden = 0;
    FreeCopyEffect(o);
  }
}

void RunPatternPulse(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    if (!CopyUnit(g)) return FreeCopyEffect(o);
    Drawn(g->link)->hidden = 1;
    g->counter = 256;
    g->step = 1;
  }
  const int c = g->counter;
  // The counter runs from 256 down to 1, so the angle makes one full turn over 256 frames.
  const int angle = c == 256 ? 4096 : 16 * c;
  const int value = rsin(angle) * 255 >> 12;
  const u8 byte = static_cast<u8>(value & 0xFF);  // wraps while the sine is negative
  // The scroll is ours to choose: the pattern stands still.
  const PatternCopyParams p{172, kCopyCell, 0, 0, 2, 3, byte, byte, byte};
  DrawPatternedCopy(g->link, &p);
  // The ghost grey is (-128 - value) & 0xFF: c = 64 gives value 255, byte 255 and grey 129; c =
  // 192 gives value -255, byte 1 and grey 127.
  DrawGhost(g->link, (-128 - value) & 0xFF);
  g->counter = static_cast<s16>(c - 1);
  if (g->counter <= 0) {
    Drawn(g->link)->hidden = 0;
    FreeCopyEffect(o);
  }
}

void RunPatternAura(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    if (!CopyUnit(g)) return FreeCopyEffect(o);
    // The rings share the unit link and are given the same 512-frame length.
    LightEffect* ring = LightView(SpawnAt(o, KIND_ORBITING_RINGS));
    ring->link = g->link;
    ring->value[0] = kAuraFrames;
    Drawn(g->link)->hidden = 1;
    g->counter = 0;
    g->step = 1;
  }
  if (g->step == 2) return;  // idles until freed by kind
  const int t = g->counter;
  // Brightness is |sin(16t)| up to 255, pulsing every 128 frames, while the pattern scrolls with
  // t.
  const u8 b = static_cast<u8>(std::abs(rsin(16 * t) * 255 >> 12));
  const PatternCopyParams p{182, kCopyCell, 0, static_cast<u8>(t % 256), 2, 4, b, b, b};
  DrawPatternedCopy(g->link, &p);
  DrawUnitPlain(g->link);
  g->counter = static_cast<s16>(t + 1);
  if (g->counter >= kAuraFrames) {
    Drawn(g->link)->hidden = 0;
    g->step = 2;
  }
}

void RunGhostFadeIn(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    if (!CopyUnit(g)) return FreeCopyEffect(o);
    DrawUnitPlain(g->link);
    Drawn(g->link)->hidden = 1;
    g->counter = 0;
    g->step = 1;
    return;
  }
  if (g->step == 2) {
    Drawn(g->link)->hidden = 0;
    DrawUnitPlain(g->link);
    return FreeCopyEffect(o);
  }
  const int u = g->counter;
  // The counter steps 12 a frame, so b climbs 0, 1, 2 and on to 127, and is 128 from u = 1284, the
  // 108th frame. The following frame shows the unit.
  const int b = u > 1279 ? 128 : u / 10;
  DrawGhost(g->link, 128 - b);
  DrawUnitPlain(g->link, 0, b);
  if (u > 1279) g->step = 2;
  g->counter = static_cast<s16>(u + 12);
}

void RunGhostBurst(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    if (!StartKeptCopy(g)) return;
    // The burst point is 128 above the unit, where the streak sparks aim.
    g->x = g->link->x, g->y = static_cast<s16>(g->link->y + 128), g->z = g->link->z;
    DrawUnitPlain(g->child);
    g->step = 1;
    return;
  }
  if (g->step == 1) {
    DrawUnitPlain(g->child);
    g->level = 0;
    g->counter = 0;
    g->step = 2;
    return;
  }
  if (g->counter == 0) {
    for (int i = 0; i < 32; ++i) {
      GameObject* s = SpawnAt(o, KIND_STREAK_SPARK);
      Spark* k = ObjectView<Spark>(s);
      k->target[0] = g->x, k->target[1] = g->y, k->target[2] = g->z;
      k->variant = 0;
    }
  }
  DrawGhost(g->child, 128 - g->level);
  DrawUnitPlain(g->link, 0, g->level);
  // The level eases a quarter of the way to 128 each frame (0, 32, 56, 74 and so on) for 32
  // frames, while the ghost darkens by the same amount.
  g->level = static_cast<s16>(g->level + ((128 - g->level) >> 2));
  g->counter = static_cast<s16>(g->counter + 1);
  if (g->counter >= 32) {
    Drawn(g->link)->hidden = 0;
    g->child->kind = 0;
    FreeCopyEffect(o);
  }
}

void RunLightFade(GameObject* o) {
  GlowFx* g = GlowOf(o);
  const bool fadeIn = o->kind == KIND_LIGHT_FADE_IN;
  if (g->step == 0) {
    if (!CopyUnit(g)) return FreeCopyEffect(o);
    Drawn(g->link)->hidden = 1;
    g->level = fadeIn ? 0 : 128;
    g->step = 1;
  }
  GameObject* c = CopyForDraw(g->link);
  Drawn(c)->blend = 4;
  const u8 b = static_cast<u8>(g->level);
  // The same tinted copy is drawn four times over each frame with blend 4.
  for (int i = 0; i < 4; ++i) DrawBillboardTinted(c, 0, b, b, b);
  FreeCopy(c);
  // Runs 32 frames at 4 a step: a fade-in draws levels 0 to 124, a fade-out 128 down to 4.
  g->level = static_cast<s16>(g->level + (fadeIn ? 4 : -4));
  g->counter = static_cast<s16>(g->counter + 1);
  if (g->counter >= 32) {
    if (fadeIn) Drawn(g->link)->hidden = 0;  // a fade-out leaves it hidden
    FreeCopyEffect(o);
  }
}

void RunPulseCopy(GameObject* o) {
  GlowFx* g = GlowOf(o);
  switch (g->step) {
    case 0: {
      if (!StartKeptCopy(g)) return;
      DrawUnitPlain(g->child, 1);
      g->counter = 0;
      g->step = 1;
      return;
    }
    case 1: {
      // Step 1 runs until another effect shows the unit; no timer ends it.
      if (!Drawn(g->link)->hidden) {
        // Shown by someone else: hide again and ease to the plain colour.
        Drawn(g->link)->hidden = 1;
        g->wait = 0;
        g->step = 3;
        break;
      }
      RefreshCopy(g->child, g->link);
      // The level is 32 plus |sin(64c)| scaled to 223, so it runs from 32 to 255 and pulses every
      // 32 frames.
      g->level = static_cast<s16>(std::abs(rsin(64 * g->counter) * 223 >> 12) + 32);
      DrawUnitPlain(g->child, 1, g->level);
      g->counter = static_cast<s16>(g->counter + 1);
      return;
    }
    case 2:
      g->child->kind = 0;
      return FreeCopyEffect(o);
    default:
      break;
  }
  // Reached from step 3, and from step 1 on the frame the unit was found shown. The level eases an
  // eighth of the way to 128 for 16 frames, then is set to 128 and the unit is shown; the next
  // frame frees the copy.
  RefreshCopy(g->child, g->link);
  g->level = static_cast<s16>(g->level + ((128 - g->level) >> 3));
  DrawUnitPlain(g->child, 1, g->level);
  g->wait = static_cast<s16>(g->wait + 1);
  if (g->wait >= 16) {
    g->level = 128;
    Drawn(g->link)->hidden = 0;
    g->step = 2;
  }
}

void RunTintedFreeze(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    if (!StartKeptCopy(g)) return;
    g->step = 1;
  } else if (!Drawn(g->link)->hidden) {
    g->child->kind = 0;
    return FreeCopyEffect(o);
  }
  // No timer: the tinted copy stays until another effect shows the unit.
  DrawBillboardTinted(g->child, 0, gMapTint[0], gMapTint[1], gMapTint[2]);
}

void RunGlideCopy(GameObject* o) {
  GlowFx* g = GlowOf(o);
  if (g->step == 0) {
    if (!StartKeptCopy(g)) return;
    g->counter = 256;
    g->step = 1;
  }
  const int row = o->kind == KIND_GLIDE_COPY_B ? 1 : o->kind == KIND_GLIDE_COPY_C ? 2 : 0;
  GameObject* c = g->child;
  // Each axis moves an eighth of the remaining distance, so x at 1280 heading for 1920 becomes
  // 1360. The counter falls 4 a frame from 256, so the glide lasts 64 frames.
  c->x = static_cast<s16>(c->x + ((kGlideTargets[row][0] - c->x) >> 3));
  c->z = static_cast<s16>(c->z + ((kGlideTargets[row][1] - c->z) >> 3));
  c->y = static_cast<s16>(c->y + ((kGlideTargets[row][2] - c->y) >> 3));
  DrawUnitPlain(c);
  g->counter = static_cast<s16>(g->counter - 4);
  if (g->counter <= 0) {  // the unit stays hidden
    c->kind = 0;
    FreeCopyEffect(o);
  }
}

void RunBlendOn(GameObject* o) {
  // Both blend kinds set the unit's blend and end on the same frame.
  if (GameObject* unit = CopyUnit(GlowOf(o))) Drawn(unit)->blend = 2;
  FreeCopyEffect(o);
}

void RunBlendOff(GameObject* o) {
  if (GameObject* unit = CopyUnit(GlowOf(o))) Drawn(unit)->blend = 0;
  FreeCopyEffect(o);
}

}  // namespace KS_EDITION_NS
