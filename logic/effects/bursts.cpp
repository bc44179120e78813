/*
 * Plays the bursts on a unit, their rising motes and a glow pulse. A burst hides the unit, draws
 * two tinted copies whose brightness swings, and spawns a column emitter that starts one mote a
 * call; hit kinds end after the flash, defeat kinds dissolve the copies away, and either end sets
 * effectDone. Each mote circles at a random angle and height, stretching its shape with a sine,
 * until its animation ends. The glow pulse runs until its step is set to STEP_END.
 */
#include "logic/effects/bursts.h"

#include <cstdlib>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/animation.h"
#include "logic/render/sprites.h"
#include "logic/stage/scene_helpers.h"
#include "logic/text/unit_popup.h"

namespace KS_EDITION_NS {

namespace {

constexpr s16 kFlashStep = 12;
constexpr int kDissolveEnd = 3072;
constexpr s16 kGlowPalette = 3;
constexpr s16 kGlowPulseStep = 16;

// The motes' sequences are our own choice of the sprite ids they name.
constexpr s16 kMoteSequenceA[] = {SHAPE_EFFECT, 105, 1, 106, 1, 107, 1, 108, 1, 109, 1, 110, 1, 111, 1, 112, 1, 0, 0};
constexpr s16 kMoteSequenceB[] = {SHAPE_EFFECT, 149, 2, 150, 2, 151, 2, 152, 2, 153, 2, 154, 2, 155, 2, 156, 2, 0, 0};
constexpr s16 kMoteSequenceC[] = {SHAPE_EFFECT, 89, 2, 90, 2, 91, 2, 92, 2, 93, 2, 94, 2,
                                  95,           2,  96, 2, 97, 2, 98, 2, 99, 2, 0,  0};

struct MoteStyle {
  u16 kind;
  int heightSpread;  // height offsets -208 .. -208 + spread - 1
  int top;           // the shape's top at rest
  const s16* sequence;
};
constexpr MoteStyle kMoteStyles[] = {
    {KIND_COLUMN_MOTE_A, 70, -32, kMoteSequenceA},
    {KIND_COLUMN_MOTE_C, 96, -24, kMoteSequenceC},
    {KIND_COLUMN_MOTE_B, 32, -24, kMoteSequenceB},
};

// An unknown kind falls back to the first style.
const MoteStyle& MoteStyleOf(u16 kind) {
  for (const MoteStyle& s : kMoteStyles)
    if (s.kind == kind) return s;
  return kMoteStyles[0];
}

u16 MoteKindOf(u16 emitterKind) {
  switch (emitterKind) {
    case KIND_COLUMN_EMITTER_B: return KIND_COLUMN_MOTE_B;
    case KIND_COLUMN_EMITTER_C: return KIND_COLUMN_MOTE_C;
    default: return KIND_COLUMN_MOTE_A;
  }
}

BurstEffect* BurstView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<BurstEffect>(o, where); }

// Falls by `step` to 0, then rises by it to 128, and so on.
void SwingBrightness(BurstEffect* b, int step) {
  if (b->rising == 0) {
    b->brightness = static_cast<s16>(b->brightness - step);
    if (b->brightness <= 0) b->brightness = 0, b->rising = 1;
  } else {
    b->brightness = static_cast<s16>(b->brightness + step);
    if (b->brightness >= 128) b->brightness = 128, b->rising = 0;
  }
}

// The unit drawn twice in the burst's palette, the first copy additive, both
// in the brightness grey.
void DrawFlashCopies(BurstEffect* b) {
  GameObject* first = CopyForDraw(b->unit);
  GameObject* second = CopyForDraw(b->unit);
  Drawn(first)->palette = b->palette;
  Drawn(second)->palette = b->palette;
  Drawn(first)->blend = 2;
  const u8 grey = static_cast<u8>(b->brightness);
  DrawBillboardTinted(first, 0, grey, grey, grey);
  DrawBillboardTinted(second, 0, grey, grey, grey);
  FreeCopy(first);
  FreeCopy(second);
}

void EndBurst(GameObject* o) {
  o->kind = 0;
  effectDone = 1;
}

void StartBurst(GameObject* o) {
  BurstEffect* b = BurstView(o);
  const BurstStyle* style = BurstStyleOf(o->kind);
  GameObject* unit = UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8));
  if (!unit || !style) {
    EndBurst(o);  // nothing to flash: the wait for it ends at once
    return;
  }
  b->unit = unit;
  // Hidden so that only the tinted copies show while the burst runs.
  Drawn(unit)->hidden = 1;
  b->brightness = 128;
  b->rising = 0;
  // A palette of 0 from the spawner takes the style's.
  if (b->palette == 0) b->palette = style->palette;
  GameObject* e = SpawnObject();
  e->kind = style->emitterKind;
  e->x = unit->x;
  e->y = static_cast<s16>(unit->y + BURST_EMITTER_HEIGHT);
  e->z = unit->z;
  ColumnMote* m = ObjectView<ColumnMote>(e);
  m->count = BURST_MOTES;
  m->radius = style->moteRadius;
  m->blend = 2;
  m->size = style->moteSize;
  m->phaseStep = style->motePhaseStep;
  m->delay = 0;
  m->palette = b->palette;
  o->step = 1;
}

void Flash(GameObject* o) {
  BurstEffect* b = BurstView(o);
  DrawFlashCopies(b);
  SwingBrightness(b, kFlashStep);
  b->counter = static_cast<s16>(b->counter + 1);
  const bool hit = IsBurstHitKind(o->kind);
  // For hit kinds the real unit shows again here; defeat kinds keep it hidden to their end.
  if (b->counter == BURST_POPUP_FRAME) {
    SpawnAt(o, KIND_UNIT_POPUP_SECOND);
    if (hit) Drawn(b->unit)->hidden = 0;  // the real unit shows under the copies
  }
  // Defeat kinds restart the counter here, as Dissolve reuses it for the amount.
  if (b->counter == BURST_FLASH_FRAMES) {
    b->counter = 0;
    if (hit)
      EndBurst(o);
    else
      o->step = 2;
  }
}

void Dissolve(GameObject* o) {
  BurstEffect* b = BurstView(o);
  const bool fast = o->kind == KIND_BURST_DEFEAT_A;
  // The shapes are dissolved only around this draw and restored right after it.
  const UnitShapeSet saved = SaveUnitShapes();
  DissolveUnitShapes(b->counter);
  DrawFlashCopies(b);
  RestoreUnitShapes(saved);
  SwingBrightness(b, fast ? 12 : 8);
  // The counter rises 224 a call for defeat kind A and 192 otherwise, so it passes 3072 after 14
  // or 17 calls.
  b->counter = static_cast<s16>(b->counter + (fast ? 224 : 192));
  if (b->counter > kDissolveEnd) EndBurst(o);  // the unit stays hidden
}

}  // namespace

// Kinds D share style B's row; any other kind gets null, which StartBurst ends at once.
const BurstStyle* BurstStyleOf(u16 kind) {
  switch (kind) {
    case KIND_BURST_HIT_A: case KIND_BURST_DEFEAT_A: return &BurstStyleTable[0];
    case KIND_BURST_HIT_B: case KIND_BURST_DEFEAT_B: case KIND_BURST_HIT_D: case KIND_BURST_DEFEAT_D:
      return &BurstStyleTable[1];
    case KIND_BURST_HIT_C: case KIND_BURST_DEFEAT_C: return &BurstStyleTable[2];
    default: return nullptr;
  }
}

bool IsBurstHitKind(u16 kind) {
  return kind == KIND_BURST_HIT_A || kind == KIND_BURST_HIT_B || kind == KIND_BURST_HIT_C || kind == KIND_BURST_HIT_D;
}

void RunBurstEffect(GameObject* o) {
  switch (o->step) {
    case 0: StartBurst(o); break;
    case 1: Flash(o); break;
    default: Dissolve(o); break;
  }
}

void RunColumnEmitter(GameObject* o) {
  ColumnMote* e = ObjectView<ColumnMote>(o);
  if (o->step == 1) {
    o->kind = 0;
    return;
  }
  // One mote a call with the emitter's settings; once count falls below 1, the next call removes
  // the emitter.
  GameObject* mote = SpawnAt(o, MoteKindOf(o->kind));
  ColumnMote* m = ObjectView<ColumnMote>(mote);
  m->radius = e->radius;
  m->palette = e->palette;
  m->blend = e->blend;
  m->size = e->size;
  m->phaseStep = e->phaseStep;
  m->delay = e->delay;
  e->count = static_cast<s16>(e->count - 1);
  if (e->count < 1) o->step = 1;
}

void RunColumnMote(GameObject* o) {
  ColumnMote* m = ObjectView<ColumnMote>(o);
  const MoteStyle& style = MoteStyleOf(o->kind);
  SetEffectShape(-12, style.top, 12, 0);
  if (o->step == 0) {
    m->angle = static_cast<s16>(ConsoleRand() % 4096);
    // Subtracting the emitter's lift brings a mote started at the emitter's height back to
    // 0..spread - 1 above the unit.
    m->heightOffset = static_cast<s16>(ConsoleRand() % style.heightSpread - BURST_EMITTER_HEIGHT);
    GameObject* sprite = KeptObject(SpawnObject());
    if (!sprite) {
      o->kind = 0;  // no room for its picture: the mote is simply missing
      return;
    }
    sprite->kind = KIND_SPRITE_OBJECT;
    SpriteDrawFields* d = Drawn(sprite);
    d->animData = style.sequence;
    // Kind A motes ignore the emitter's palette and blend, using palette 0, additive.
    const bool own = o->kind != KIND_COLUMN_MOTE_A;
    d->palette = own ? m->palette : 0;
    d->blend = static_cast<u8>(own ? m->blend : 2);
    m->sprite = sprite;
    o->step = 1;
  }
  // Delay falls before the test: 0 or 1 starts at once, 2 waits one call, so a mote waits delay -
  // 1 calls.
  m->delay = static_cast<s16>(m->delay - 1);
  if (m->delay > 0) return;

  // s runs 0..4096: kind C grows from 6 tall and 6 wide toward `size` tall and about `size` wide,
  // so size 30 at the peak gives top -30 and half-width 15; the others keep width 24 and grow from
  // base to `size` tall.
  const int s = std::abs(rsin(m->phase));
  if (o->kind == KIND_COLUMN_MOTE_C) {
    const int top = -6 - s * (m->size - 6) / 4096;
    const int w = s * (m->size / 2 - 3) / 4096;
    SetEffectShape(-3 - w, top, 3 + w, 0);
  } else {
    const int base = o->kind == KIND_COLUMN_MOTE_B ? 12 : 16;
    SetEffectShape(-12, -base - s * (m->size - base) / 4096, 12, 0);
  }
  m->phase = static_cast<s16>(m->phase + m->phaseStep);

  GameObject* sprite = m->sprite;
  // The sprite circles the mote's own position at `radius`, at the angle picked on its first call.
  sprite->x = static_cast<s16>(m->x + m->radius * rcos(m->angle) / 4096);
  sprite->z = static_cast<s16>(m->z + m->radius * rsin(m->angle) / 4096);
  sprite->y = static_cast<s16>(m->y + m->heightOffset);
  StepAnimation(sprite);
  if (OtToken* ot = FrameTable()) DrawSpriteIfShown(ot, sprite, 0);
  // A finished animation removes both the sprite and the mote.
  if (Drawn(sprite)->animDone != 0) {
    sprite->kind = 0;
    o->kind = 0;
  }
}

void RunUnitGlowPulse(GameObject* o) {
  BurstEffect* b = BurstView(o);
  if (o->step == 0) {
    GameObject* unit = UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8));
    if (!unit) {
      o->kind = 0;  // nothing to pulse
      return;
    }
    b->unit = unit;
    Drawn(unit)->hidden = 1;
    b->brightness = 128;
    b->rising = 0;
    if (b->palette == 0) b->palette = kGlowPalette;
    if (b->pulseStep == 0) b->pulseStep = kGlowPulseStep;
    o->step = 1;
    return;
  }
  // Nothing here sets STEP_END; ending shows the unit again.
  if (o->step == STEP_END || !b->unit) {
    if (b->unit) Drawn(b->unit)->hidden = 0;
    o->kind = 0;
    return;
  }
  GameObject* glow = CopyForDraw(b->unit);
  GameObject* own = CopyForDraw(b->unit);
  Drawn(glow)->palette = b->palette;
  Drawn(glow)->blend = 2;
  const u8 grey = static_cast<u8>(b->brightness);
  // The palette copy is additive at 128 - brightness while the plain copy takes the brightness, so
  // the two cross-fade; with step 16 each swing takes 8 calls.
  const u8 inverse = static_cast<u8>(128 - b->brightness);
  DrawBillboardTinted(glow, 0, inverse, inverse, inverse);
  DrawBillboardTinted(own, 0, grey, grey, grey);
  FreeCopy(glow);
  FreeCopy(own);
  SwingBrightness(b, b->pulseStep);
}

}  // namespace KS_EDITION_NS
