/*
 * Runs the hit, defeat, vanish and unit-flash effect objects. Most do their setup on the step-0
 * call: they find the unit on the object's tile (row from z's high byte, column from x's) or a
 * linked object, then tick a counter, phase or animation on each later call until they free
 * themselves. Hit, defeat and vanish objects end with effectDone 1. The flash objects hide their
 * unit while they draw it themselves as tinted copies, and show it again before freeing. The flash
 * sparks spawn eight rising-spark objects, which RunRisingSpark moves along a sine arc.
 */
#include "logic/effects/hit_effects.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/effect_common.h"
#include "logic/effects/sprite_burst.h"
#include "logic/effects/unit_glows.h"
#include "logic/render/animation.h"
#include "logic/render/battle_camera.h"
#include "logic/render/sprite_drawers.h"
#include "logic/sound/sound_driver.h"
#include "logic/text/unit_popup.h"

namespace KS_EDITION_NS {

// Kinds 131 and 62 take their speed and link from the same words.
static_assert(offsetof(HitEffect, speed) == offsetof(UnitGlow, speed));

namespace {

constexpr int kGlowBlend = 2;
constexpr int kFullBrightness = 128;
constexpr int kFlashRise = 32;
constexpr int kBurstRise = 12;
constexpr int kBurstFall = 10;
constexpr int kOverlayHeight = 224;
constexpr int kSparkHeight = 224;
constexpr int kBeside = 32;
constexpr int kSparks = 8;
constexpr int kSparkStep = 78;
constexpr int kSparkEnd = 1023;
constexpr int kSparkPalette = 4;
constexpr int kFlashCounter = 14;
constexpr int kBurstCounter = 22;
constexpr int kSpriteBurstMap = 32;
constexpr int kDefaultVanishWait = 16;
constexpr int kFullTurnHalf = 3072;
// Kind 746 writes this into the flashed object's facing; it is none of the four facings MoveBeside
// handles.
constexpr u16 kFacingMarked = 1;  // written into an object kind 746 flashes

// Frames 67..73, two calls each, then held: the overlay (shape 3) and the
// sparks (shape 5).
constexpr s16 kOverlaySequence[] = {3, 67, 2, 68, 2, 69, 2, 70, 2, 71, 2, 72, 2, 73, 2, 0, 0};
constexpr s16 kSparkSequence[] = {5, 67, 2, 68, 2, 69, 2, 70, 2, 71, 2, 72, 2, 73, 2, 0, 0};

// Drives StepFlash: the first call only switches to rising, and the flash stays settled once it
// reaches full brightness.
enum FlashDirection : s16 { FLASH_FALLING = 0, FLASH_RISING = 1, FLASH_SETTLED = 2 };

HitEffect* HitView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<HitEffect>(o, where); }

// The row is taken from z as unsigned, so a negative z still gives a row of 0..255.
int RowOf(const GameObject* o) { return static_cast<u16>(o->z) >> 8; }
int ColumnOf(const GameObject* o) { return static_cast<u16>(o->x) >> 8; }
GameObject* UnitOnOwnTile(const GameObject* o) { return UnitAtTile(static_cast<u8>(RowOf(o)), static_cast<u8>(ColumnOf(o))); }

// Freeing clears the kind; the flash effects also use this on their own sprite pieces.
void FreeHitEffect(GameObject* o) { o->kind = 0; }
// Ends the object and sets effectDone 1, unlike FreeHitEffect.
void EndHandshake(GameObject* o) {
  o->kind = 0;
  effectDone = 1;
}

void DrawBillboardCopy(GameObject* copy) {
  if (OtToken* ot = FrameTable()) DrawBillboard(ot, copy, 0);
}
void DrawSpriteRecord(GameObject* sprite) {
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, sprite, 0);
}

void MoveTo(HitEffect* e, const GameObject* unit) {
  e->x = unit->x;
  e->y = unit->y;
  e->z = unit->z;
}

// 32 units beside a point on the side a map facing gives; other facing
// values move nothing.
void MoveBeside(s16* x, s16* z, u16 facing) {
  switch (facing) {
    case 0: *z = static_cast<s16>(*z + kBeside); break;
    case 1024: *x = static_cast<s16>(*x + kBeside); break;
    case 2048: *z = static_cast<s16>(*z - kBeside); break;
    case 3072: *x = static_cast<s16>(*x - kBeside); break;
    default: break;
  }
}

// The unit flash: an additive copy in palette 10 greyed to 128 - b, then the
// unit's own copy greyed to b.
void DrawUnitFlash(GameObject* unit, int b) {
  GameObject* glow = CopyForDraw(unit);
  Drawn(glow)->palette = GHOST_PALETTE;
  Drawn(glow)->blend = kGlowBlend;
  s32 mark = QuadMark();
  DrawBillboardCopy(glow);
  RecolourLinkedQuad(mark, static_cast<u8>(kFullBrightness - b));
  // Each copy exists only for its one draw and is freed right after.
  FreeCopy(glow);
  GameObject* plain = CopyForDraw(unit);
  mark = QuadMark();
  DrawBillboardCopy(plain);
  RecolourLinkedQuad(mark, static_cast<u8>(b));
  FreeCopy(plain);
}

// The flashes' brightness: the first update only turns it to rising, then
// +32 a call until it settles at 128 (0, 0, 32, 64, 96, 128, 128, ...).
void StepFlash(HitEffect* e) {
  if (e->rising == FLASH_FALLING) {
    e->rising = FLASH_RISING;
  } else if (e->rising == FLASH_RISING) {
    e->brightness = static_cast<s16>(e->brightness + kFlashRise);
    if (e->brightness > kFullBrightness - 1) {
      e->brightness = kFullBrightness;
      e->rising = FLASH_SETTLED;
    }
  }
}

// Set once the sprite's sequence has run out; the overlay flash ends on it.
bool SequenceEnded(GameObject* sprite) { return Drawn(sprite)->animDone != 0; }

void RunHitOrDefeat(GameObject* o, bool defeat) {
  HitEffect* e = HitView(o);
  if (e->step == 0) {
    // With no unit on the tile, the effect reports done on its first call.
    if (!UnitOnOwnTile(o)) return EndHandshake(o);
    SpawnCameraShake(0);
    if (defeat) SpawnUnitDissolve(RowOf(o), ColumnOf(o), nullptr, 0, false);
    GameObject* popup = SpawnObject();
    popup->kind = KIND_UNIT_POPUP_SECOND;
    popup->x = o->x;
    popup->z = o->z;
    // The step-0 call plus N - 1 decrements down to -1 give exactly TARGET_EFFECT_CALLS calls
    // before the effect ends.
    e->counter = TARGET_EFFECT_CALLS - 2;
    e->step = 1;
    return;
  }
  if (--e->counter == -1) EndHandshake(o);
}

}  // namespace

void RunTargetEffect(GameObject* o) { RunHitOrDefeat(o, false); }
void RunDefeatEffect(GameObject* o) { RunHitOrDefeat(o, true); }

void RunUnitVanishSignal(GameObject* o) {
  HitEffect* e = HitView(o);
  if (e->step == 0) {
    // The effect needs either a link or a unit on the tile.
    if (!e->link && !UnitOnOwnTile(o)) return EndHandshake(o);
    // A speed below 0 is the default, as the dissolve takes it.
    const s16 speed = e->speed > 0 ? e->speed : 0;
    SpawnUnitDissolve(RowOf(o), ColumnOf(o), e->link, speed, false);
    // A faster dissolve waits less: speed 48 gives 3072 / 48 = 64 calls, and a speed above 3072
    // gives 0, which ends the effect at once.
    e->counter = static_cast<s16>(speed > 0 ? kFullTurnHalf / speed : kDefaultVanishWait);
    e->step = 1;
    if (e->counter == 0) EndHandshake(o);
    return;
  }
  if (--e->counter <= 0) EndHandshake(o);
}

void RunUnitFlashOverlay(GameObject* o) {
  HitEffect* e = HitView(o);
  if (e->step == 0) {
    GameObject* unit = UnitOnOwnTile(o);
    // These flash objects free themselves without setting effectDone.
    if (!unit) return FreeHitEffect(o);
    s16 x = unit->x, z = unit->z;
    MoveBeside(&x, &z, Drawn(unit)->facing);
    // The overlay's sequence times the flash: without room for it the flash
    // is missing, and the unit is left as it was.
    e->piece = KeptObject(SpawnAnimatedSprite(x, static_cast<s16>(unit->y + kOverlayHeight), z, kOverlaySequence, 0));
    if (!e->piece) return FreeHitEffect(o);
    e->unit = unit;
    MoveTo(e, unit);
    Drawn(unit)->hidden = 1;
    e->step = 1;
  }
  DrawUnitFlash(e->unit, e->brightness);
  StepFlash(e);
  StepAnimation(e->piece);
  DrawSpriteRecord(e->piece);
  // The unit stays hidden until the overlay's sequence has ended.
  if (!SequenceEnded(e->piece)) return;
  FreeHitEffect(e->piece);
  Drawn(e->unit)->hidden = 0;
  FreeHitEffect(o);
}

void RunUnitFlashSparks(GameObject* o) {
  HitEffect* e = HitView(o);
  if (e->step == 0) {
    // For kind 746 the linked object is flashed and its link is dropped. Its facing of 1 makes the
    // rising sparks take the default case, with no side offset or random spread.
    GameObject* unit = e->kind == KIND_OBJECT_FLASH_SPARKS ? e->link : UnitOnOwnTile(o);
    if (!unit) return FreeHitEffect(o);
    if (e->kind == KIND_OBJECT_FLASH_SPARKS) {
      Drawn(unit)->facing = kFacingMarked;
      e->link = nullptr;
    }
    e->unit = unit;
    MoveTo(e, unit);
    Drawn(unit)->hidden = 1;
    // The setup call draws too, and the counter reaches -1 on its 15th decrement, so the flash is
    // drawn 15 times.
    e->counter = kFlashCounter;
    for (int i = 0; i < kSparks; ++i) {
      GameObject* spark = SpawnObject();
      HitEffect* s = HitView(spark);
      s->kind = KIND_RISING_SPARK;
      s->x = unit->x;
      s->y = static_cast<s16>(unit->y + kSparkHeight);
      s->z = unit->z;
      s->facing = Drawn(unit)->facing;
    }
    e->step = 1;
  }
  DrawUnitFlash(e->unit, e->brightness);
  StepFlash(e);
  if (--e->counter != -1) return;
  Drawn(e->unit)->hidden = 0;
  FreeHitEffect(o);
}

void RunRisingSpark(GameObject* o) {
  HitEffect* e = HitView(o);
  if (e->step == 0) {
    e->piece = KeptObject(SpawnAnimatedSprite(e->x, e->y, e->z, kSparkSequence, kSparkPalette));
    if (!e->piece) return FreeHitEffect(o);  // no room for its picture: the spark is missing
    const int a = ConsoleRand() % 4096;
    // For facings 0 and 2048 the spread is up to about 170 across x with a random -192..191 on z;
    // facings 1024 and 3072 swap the two axes.
    switch (e->facing) {
      case 0:
      case 2048:
        MoveBeside(&e->x, &e->z, e->facing);
        e->ax = static_cast<s16>(rsin(a) / 24);
        e->ay = static_cast<s16>(rcos(a) / 24);
        e->az = static_cast<s16>(192 - ConsoleRand() % 384);
        break;
      case 1024:
      case 3072:
        MoveBeside(&e->x, &e->z, e->facing);
        e->az = static_cast<s16>(rsin(a) / 24);
        e->ay = static_cast<s16>(rcos(a) / 24);
        e->ax = static_cast<s16>(192 - ConsoleRand() % 384);
        break;
      default:
        break;
    }
    // The vertical spread is made positive and tripled, up to about 510.
    e->ay = static_cast<s16>(3 * (e->ay < 0 ? -e->ay : e->ay));
    e->step = 1;
  }
  const int p = e->phase;
  const int s = rsin(p);
  GameObject* sprite = e->piece;
  sprite->x = static_cast<s16>(e->x + e->ax * s / 4096);
  sprite->z = static_cast<s16>(e->z + e->az * s / 4096);
  sprite->y = static_cast<s16>(e->y - p / 4 + e->ay * s / 4096);
  StepAnimation(sprite);
  DrawSpriteRecord(sprite);
  // The phase steps 78 from 0, and 78 * 14 = 1092 passes 1023, so the spark is drawn 14 times over
  // a quarter sine turn.
  e->phase = static_cast<s16>(p + kSparkStep);
  if (e->phase <= kSparkEnd) return;
  FreeHitEffect(sprite);
  FreeHitEffect(o);
}

void RunUnitFlashBurst(GameObject* o) {
  HitEffect* e = HitView(o);
  if (e->step == 0) {
    GameObject* unit = e->link ? e->link : UnitOnOwnTile(o);
    if (!unit) return FreeHitEffect(o);
    IssueSoundCommand(FLASH_BURST_SOUND);
    e->unit = unit;
    MoveTo(e, unit);
    Drawn(unit)->hidden = 1;
    e->counter = kBurstCounter;
    e->step = 1;
  }
  GameObject* unit = e->unit;
  const int b = e->brightness;
  GameObject* glow = CopyForDraw(unit);
  Drawn(glow)->blend = kGlowBlend;
  s32 mark = QuadMark();
  DrawBillboardCopy(glow);
  // The glow copy is tinted red by b. The plain copy is tinted (b + 127, 128 - b, 128 - b): b = 0
  // gives (127, 128, 128), and b = 128 gives (255, 0, 0).
  RecolourLinkedQuad(mark, static_cast<u8>(b), 0, 0);
  FreeCopy(glow);
  GameObject* plain = CopyForDraw(unit);
  mark = QuadMark();
  DrawBillboardCopy(plain);
  RecolourLinkedQuad(mark, static_cast<u8>(b + 127), static_cast<u8>(128 - b), static_cast<u8>(128 - b));
  FreeCopy(plain);

  // Rising adds 12 until the sum would pass 128 (120 + 12 = 132), then holds 128 and falls by 10 a
  // call down to 0.
  if (e->rising == 0) {
    e->brightness = static_cast<s16>(b + kBurstRise > kFullBrightness ? kFullBrightness : b + kBurstRise);
    if (b + kBurstRise > kFullBrightness) e->rising = 1;
  } else {
    e->brightness = static_cast<s16>(b - kBurstFall < 1 ? 0 : b - kBurstFall);
  }

  // Map 32 swaps in the drifting pieces.
  const u16 pieceKind = gState.mapNum == kSpriteBurstMap ? KIND_DRIFTING_SPRITE_BURST : KIND_SPRITE_BURST;
  // The counter runs 22 down to 0 over 23 calls: 12 even counts spawn two pieces and 11 odd counts
  // spawn one, 35 pieces in all.
  const int pieces = e->counter % 2 == 0 ? 2 : 1;
  for (int i = 0; i < pieces; ++i) {
    GameObject* piece = SpawnObject();
    piece->kind = pieceKind;
    piece->x = unit->x;
    // The pieces start 64..95 above the unit.
    piece->y = static_cast<s16>(unit->y + 64 + ConsoleRand() % 32);
    piece->z = unit->z;
  }
  if (--e->counter != -1) return;
  Drawn(unit)->hidden = 0;
  FreeHitEffect(o);
}

}  // namespace KS_EDITION_NS
