/*
 * Runs the charged strike as a chain of per-frame objects. The strike finds the unit on its tile,
 * starts a glow pulse and darkens the shared map tint. It then counts down, dropping a falling
 * bolt every eighth call, calling the camera focus near the end and brightening the tint back.
 * Finally it ends the glow and spawns the closing burst that carries the effectDone handshake.
 * Each bolt keeps sequenced sprite records whose ribbon animation times it, places its points on
 * step 0, then jitters, draws and checks the ribbon's animDone on later calls.
 */
#include "logic/effects/charged_strikes.h"

#include <cstdlib>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/bolt_relays.h"
#include "logic/effects/bursts.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/animation.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

namespace {

constexpr u16 kBoltShape = 4;
// The ribbon flickers through the bolt frames, two calls each: twice for a
// falling bolt (41 calls), three times for a descending one (61).
constexpr s16 kFallingRibbon[] = {kBoltShape, 149, 2, 150, 2, 151, 2, 152, 2, 152, 2, 153, 2, 153, 2, 154, 2,
                                  155,        2,   156, 2, 149, 2, 150, 2, 151, 2, 152, 2, 152, 2, 153, 2,
                                  153,        2,   154, 2, 155, 2, 156, 2, 0,   0};
constexpr s16 kDescendingRibbon[] = {
    kBoltShape, 149, 2, 150, 2, 151, 2, 152, 2, 152, 2, 153, 2, 153, 2, 154, 2, 155, 2, 156, 2,
    149,        2,   150, 2, 151, 2, 152, 2, 152, 2, 153, 2, 153, 2, 154, 2, 155, 2, 156, 2,
    149,        2,   150, 2, 151, 2, 152, 2, 152, 2, 153, 2, 153, 2, 154, 2, 155, 2, 156, 2, 0, 0};
// The flash climbs through frames 237 to 243 and back down, one call per frame.
constexpr s16 kBoltFlash[] = {kBoltShape, 237, 1, 238, 1, 239, 1, 240, 1, 241, 1, 242, 1, 243, 1, 243, 1,
                              242,        1,   241, 1, 240, 1, 239, 1, 238, 1, 237, 1, 0,   0};

constexpr int kBoltHalfWidth = 192;       // falling bolt quads, across x
constexpr int kSegmentHalfWidth = 256;    // bolt segments, across x
// Brightness rises 15 a call until it passes 191, which takes 13 calls and peaks at 195, still
// within a byte. It then falls 15 a call and rests at 0.
constexpr int kBrightnessStep = 15;
constexpr int kBrightnessPeak = 191;
constexpr int kDescentHeight = 1024;
constexpr u8 kNeutral = 128;

ChargedStrike* StrikeView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<ChargedStrike>(o, where); }
BoltPiece* BoltView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<BoltPiece>(o, where); }

s16 Narrow(int v) { return static_cast<s16>(v); }

// Every channel of the map tint moved by `delta`, kept in a byte.
void ShiftMapTint(int delta) {
  // Each channel is clamped, so 3 with delta -6 gives 0 and 252 with +6 gives 255, and repeated
  // shifts saturate instead of wrapping.
  for (u8& c : gMapTint) {
    const int v = c + delta;
    c = static_cast<u8>(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

// ConsoleRand % n, centred: `half` - r % (2 half).
int Jitter(int half) { return half - ConsoleRand() % (2 * half); }

// A record kept across frames, playing `sequence`; null when the pool is full.
GameObject* SpawnSequenced(const s16* sequence, s16 palette) {
  GameObject* r = KeptObject(SpawnObject());
  if (!r) return nullptr;
  r->kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(r);
  d->animData = sequence;
  d->shape = kBoltShape;
  d->palette = palette;
  return r;
}

void SetBoltCorner(SpriteDrawFields* d, int i, int x, int y, int z) {
  // Corners are stored in x, z, y order, so the arguments are reordered here.
  d->corners[3 * i] = Narrow(x);
  d->corners[3 * i + 1] = Narrow(z);
  d->corners[3 * i + 2] = Narrow(y);
}

// The record's anchor at the centre of its four corners: the depth of a
// corner quad drawn by its anchor.
void AnchorAtCentre(GameObject* r) {
  SpriteDrawFields* d = Drawn(r);
  int x = 0, y = 0, z = 0;
  for (int i = 0; i < 4; ++i) x += d->corners[3 * i], z += d->corners[3 * i + 1], y += d->corners[3 * i + 2];
  r->x = Narrow(x / 4);
  r->y = Narrow(y / 4);
  r->z = Narrow(z / 4);
}

// ---- the charged strike ------------------------------------------------

void StartCharge(GameObject* o) {
  ChargedStrike* s = StrikeView(o);
  GameObject* unit = UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8));
  if (!unit) {
    o->kind = 0;
    effectDone = 1;  // nothing to strike: the wait ends here
    return;
  }
  o->x = unit->x;
  o->y = unit->y;
  o->z = unit->z;
  s->unit = unit;
  // Any running camera focus is killed; a fresh one follows the unit near the charge's end.
  KillKind(KIND_CAMERA_FOCUS);
  GameObject* glow = SpawnAt(o, KIND_UNIT_GLOW_PULSE);
  ObjectView<BurstEffect>(glow)->palette = 4;
  s->glow = KeptObject(glow);
  s->counter = CHARGE_FRAMES;
  // The first darkening step comes in this start call, before the charge's own steps.
  ShiftMapTint(-CHARGE_TINT_STEP);
  s->subStep = 1;
}

void Charge(GameObject* o) {
  ChargedStrike* s = StrikeView(o);
  // c runs from 149 down to 1. The tint darkens for c 149 to 136 and lightens for c 14 to 1. A
  // bolt falls for each multiple of 8 from 144 to 8, 18 bolts in all, and the focus spawns when c
  // is 11.
  const int c = s->counter;
  s->counter = Narrow(c - 1);
  if (c >= CHARGE_FRAMES - 13) ShiftMapTint(-CHARGE_TINT_STEP);
  if (c < 15) ShiftMapTint(CHARGE_TINT_STEP);
  if (c % CHARGE_BOLT_EVERY == 0) SpawnAt(o, KIND_FALLING_BOLT);
  if (s->counter == 10) {
    GameObject* focus = SpawnAt(o, KIND_CAMERA_FOCUS);
    ObjectView<CameraMover>(focus)->followed = s->unit;
  }
  if (s->counter == 0) {
    // The kind check keeps the end step from landing on a record that no longer holds a pulse.
    if (s->glow && s->glow->kind == KIND_UNIT_GLOW_PULSE)
      s->glow->step = STEP_END;  // the glow shows the unit and frees itself
    s->subStep = 2;
  }
}

void Strike(GameObject* o) {
  ChargedStrike* s = StrikeView(o);
  // The burst ends the handshake; one lost to a full pool ends it here.
  GameObject* burst = SpawnHandshakeChild(o, static_cast<u16>(KIND_BURST_HIT_B + s->defeat), &effectDone, 1u);
  ObjectView<BurstEffect>(burst)->palette = 4;
  o->kind = 0;
  // Every tint channel is reset to 128, whatever the darkening and brightening left.
  for (u8& c : gMapTint) c = kNeutral;
}

// ---- the falling bolt ----------------------------------------------------

// The joints the bolt keeps from its first call: the first two at heights
// and offsets scaled by sines of a sixth and a third of a quarter turn, the
// third at the top (only the per-call jitter moves it).
void PlaceFallingJoints(BoltPiece* b) {
  const int factors[4] = {rsin(342), rsin(682), rcos(682), rcos(342)};
  const bool low = ConsoleRand() & 1;
  SVECTOR& e = b->points[3];
  b->points[0].vy = Narrow(e.vy * factors[low ? 2 : 0] / 4096);
  b->points[1].vy = Narrow(e.vy * factors[low ? 3 : 1] / 4096);
  b->points[0].vx = 0;
  b->points[1].vx = Narrow(-(b->topX - e.vx) * factors[ConsoleRand() % 4] / 4096);
  b->points[0].vz = Narrow(-(b->topZ - e.vz) * factors[ConsoleRand() % 4] / 4096);
  b->points[1].vz = Narrow(-(b->topZ - e.vz) * factors[ConsoleRand() % 4] / 4096);
  b->points[2] = SVECTOR{};
}

void FreeBolt(GameObject* o);

void StartFallingBolt(GameObject* o) {
  BoltPiece* b = BoltView(o);
  SVECTOR& e = b->points[3];
  e.vx = Narrow(64 - ConsoleRand() % 128);
  e.vz = Narrow(64 - ConsoleRand() % 128);
  b->topX = Narrow(512 - ConsoleRand() % 1024);
  b->topZ = Narrow(512 - ConsoleRand() % 1024);
  // rsin of an angle plus a quarter turn is its cosine. A top straight above (|x|+|z| of 0) gives
  // rsin(1024)/64 = 64, and c falls toward 0 as the top moves out to 1024. The bolt moves by 768 -
  // c and E by c - 768, which keeps E at the target's height.
  const int c = rsin(2 * ((std::abs(b->topX) + std::abs(b->topZ)) / 2) + 1024) / 64;
  o->y = Narrow(o->y + 768 - c);
  e.vy = Narrow(c - 768);
  PlaceFallingJoints(b);
  // One random effect palette is shared by the ribbon and the flash.
  b->palette = EffectPalettes[ConsoleRand() % 4];
  b->ribbon = SpawnSequenced(kFallingRibbon, b->palette);
  b->flash = SpawnSequenced(kBoltFlash, b->palette);
  if (!b->ribbon || !b->flash) return FreeBolt(o);  // no room for its pictures: the bolt is missing
  b->flash->x = Narrow(o->x + b->topX);
  b->flash->y = o->y;
  b->flash->z = Narrow(o->z + b->topZ);
  b->brightness = 0;
  b->falling = 0;
  o->step = 1;
}

void DrawBoltFlash(BoltPiece* b, OtToken* ot) {
  SpriteDrawFields* f = Drawn(b->flash);
  // The flash is drawn twice at the bolt's brightness: first with blend 2 in its own palette, then
  // with blend 3 in the ghost palette. The palette is restored afterwards, so the next call starts
  // from the bolt's own palette.
  const u8 grey = static_cast<u8>(b->brightness);
  f->blend = 2;
  s32 mark = QuadMark();
  DrawSpriteIfShown(ot, b->flash, 0);
  RecolourLinkedQuad(mark, grey);
  f->palette = GHOST_PALETTE;
  f->blend = 3;
  mark = QuadMark();
  DrawSpriteIfShown(ot, b->flash, 0);
  RecolourLinkedQuad(mark, grey);
  f->palette = b->palette;
}

// One quad of a falling bolt from offset A (upper) to B (lower), ±192 in x.
void DrawFallingQuad(GameObject* o, GameObject* r, const SVECTOR& a, const SVECTOR& b, u8 grey, bool jitterLow,
                     OtToken* ot) {
  SpriteDrawFields* d = Drawn(r);
  const int ax = o->x + a.vx, ay = o->y + a.vy, az = o->z + a.vz;
  const int bx = o->x + b.vx, by = o->y + b.vy, bz = o->z + b.vz;
  SetBoltCorner(d, 0, ax - kBoltHalfWidth, ay, az);
  SetBoltCorner(d, 1, ax + kBoltHalfWidth, ay, az);
  int lowX[2] = {bx - kBoltHalfWidth, bx + kBoltHalfWidth};
  int lowZ[2] = {bz, bz};
  // Only the lower edge is jittered, each corner on its own, so the tip frays while its top still
  // meets the quad above.
  if (jitterLow)
    for (int k = 0; k < 2; ++k) {
      lowX[k] += Jitter(16);
      lowZ[k] += Jitter(16);
    }
  SetBoltCorner(d, 2, lowX[0], by, lowZ[0]);
  SetBoltCorner(d, 3, lowX[1], by, lowZ[1]);
  AnchorAtCentre(r);
  const s32 mark = QuadMark();
  DrawCornerQuadIfShown(ot, r);
  RecolourLinkedQuad(mark, grey);
}

void DrawFallingBolt(GameObject* o, OtToken* ot) {
  BoltPiece* b = BoltView(o);
  GameObject* r = b->ribbon;
  Drawn(r)->blend = 2;
  const u8 grey = static_cast<u8>(b->brightness);
  // The echo is a third as bright, so a brightness of 195 draws it at 65.
  const u8 echoGrey = static_cast<u8>(b->brightness / 3);
  const SVECTOR top{b->topX, 0, b->topZ, 0};
  const SVECTOR path[5] = {top, b->points[0], b->points[1], b->points[2], b->points[3]};
  // An echo mirrors x and z at half distance and keeps y: (100, -300, 40) becomes (-50, -300,
  // -20).
  auto echo = [](const SVECTOR& p) { return SVECTOR{Narrow(-p.vx / 2), p.vy, Narrow(-p.vz / 2), 0}; };
  // The one ribbon record is reshaped for each of the eight quads, and each quad is drawn before
  // the next rewrite.
  for (int k = 0; k < 4; ++k) {
    DrawFallingQuad(o, r, path[k], path[k + 1], grey, false, ot);
    // The first echo starts at the bolt's position rather than at the mirrored top, and only the
    // last echo frays.
    const SVECTOR upper = k == 0 ? SVECTOR{} : echo(path[k]);
    DrawFallingQuad(o, r, upper, echo(path[k + 1]), echoGrey, k == 3, ot);
  }
}

void StepBrightness(BoltPiece* b) {
  if (b->falling == 0) {
    b->brightness = Narrow(b->brightness + kBrightnessStep);
    if (b->brightness > kBrightnessPeak) b->falling = 1;
  } else {
    b->brightness = Narrow(b->brightness - kBrightnessStep);
    if (b->brightness < 0) b->brightness = 0;
  }
}

void FreeBolt(GameObject* o) {
  BoltPiece* b = BoltView(o);
  // Absent pictures are skipped, so this also frees a bolt that could not spawn them.
  if (b->flash) b->flash->kind = 0;
  if (b->ribbon) b->ribbon->kind = 0;
  o->kind = 0;
}

}  // namespace

// ---- the segment drawer ---------------------------------------------------

void DrawBoltSegment(const GameObject* bolt, const GameObject* record, const SVECTOR& a, const SVECTOR& b,
                     bool end) {
  OtToken* ot = FrameTable();
  if (!ot) return;
  // A blank record on the stack takes the ribbon's sprite and palette, so the passes can rewrite
  // blend, depth bias and corners without touching the ribbon.
  GameObject rec{};
  rec.kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(&rec);
  const SpriteDrawFields* src = ObjectView<SpriteDrawFields>(record);
  d->spriteId = src->spriteId;
  d->palette = src->palette;
  const int px = bolt->x, py = bolt->y, pz = bolt->z;
  // Mirror: 0 as given, 1 negated and halved, 2 negated.
  auto offset = [](int v, int mirror) { return mirror == 0 ? v : mirror == 1 ? -v / 2 : -v; };
  struct Pass {
    int mirror;
    u8 blend;
    bool biased;
  };
  constexpr Pass kPasses[3] = {{0, 0, false}, {1, 4, false}, {2, 1, true}};
  for (const Pass& pass : kPasses) {
    if (pass.biased && src->hidden) continue;
    d->blend = pass.blend;
    d->depthBias = pass.biased ? src->depthBias : 0;
    const int ax = px + offset(a.vx, pass.mirror), az = pz + offset(a.vz, pass.mirror);
    SetBoltCorner(d, 0, ax - kSegmentHalfWidth, py + a.vy, az);
    SetBoltCorner(d, 1, ax + kSegmentHalfWidth, py + a.vy, az);
    if (end) {
      for (int k = 0; k < 2; ++k) {
        // With end, B is not mirrored, so all three passes finish at the same point. The tip
        // corners sit at 272 and -240 from it, each less its own r % 32.
        const int x = px + b.vx + (k == 0 ? 272 : -240) - ConsoleRand() % 32;
        const int z = pz + b.vz + Jitter(16);
        SetBoltCorner(d, 2 + k, x, py + b.vy, z);
      }
    } else {
      const int bx = px + offset(b.vx, pass.mirror), bz = pz + offset(b.vz, pass.mirror);
      SetBoltCorner(d, 2, bx - kSegmentHalfWidth, py + b.vy, bz);
      SetBoltCorner(d, 3, bx + kSegmentHalfWidth, py + b.vy, bz);
    }
    DrawCornerQuadAveraged(ot, &rec);
  }
}

// ---- handlers ---------------------------------------------------------------

void RunChargedStrike(GameObject* o) {
  // The handler runs only while step stays 0; the phase is kept in subStep.
  if (o->step != 0) return;
  ChargedStrike* s = StrikeView(o);
  switch (s->subStep) {
    case 0: StartCharge(o); break;
    case 1: Charge(o); break;
    default: Strike(o); return;
  }
  // A start that found no unit has already freed the object, so the camera is left alone.
  if (o->kind == 0) return;
  // The start call and the 149 charge calls each creep the camera (distance +1, pitch +2, yaw
  // +16), turning the yaw 2400 in all.
  MapCamera.camZoom.vz += 1;
  MapCamera.camRot.vx = Narrow(MapCamera.camRot.vx + 2);
  MapCamera.camRot.vy = Narrow(MapCamera.camRot.vy + 16);
}

void RunChargeDefeatRelay(GameObject* o) {
  GameObject* strike = SpawnHandshakeChild(o, KIND_CHARGED_STRIKE, &effectDone, 1u);
  // A defeat value of 2 later turns the closing burst from kind 136 into 138.
  StrikeView(strike)->defeat = DEFEAT_FLAG;
  o->kind = 0;
}

void RunFallingBolt(GameObject* o) {
  if (o->step == 0) {
    StartFallingBolt(o);
    return;
  }
  BoltPiece* b = BoltView(o);
  OtToken* ot = FrameTable();
  // Animations step even without a frame table, so the bolt lasts the same number of calls whether
  // or not it is drawn.
  StepAnimation(b->flash);
  if (ot) DrawBoltFlash(b, ot);
  // Only the three joints drift, by up to 24 sideways and 4 in height per call, and the drift
  // builds up; the top and E stay fixed.
  for (int k = 0; k < 3; ++k) {
    b->points[k].vx = Narrow(b->points[k].vx + Jitter(24));
    b->points[k].vy = Narrow(b->points[k].vy + Jitter(4));
    b->points[k].vz = Narrow(b->points[k].vz + Jitter(24));
  }
  StepAnimation(b->ribbon);
  if (ot) DrawFallingBolt(o, ot);
  StepBrightness(b);
  if (Drawn(b->ribbon)->animDone != 0) FreeBolt(o);
}

void RunStrikeRelay(GameObject* o) {
  // With no unit on the tile, the relay keeps its own position but still hands on the wait.
  GameObject* unit = UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8));
  if (unit) {
    o->x = unit->x;
    o->y = unit->y;
    o->z = unit->z;
  }
  GameObject* relay = SpawnHandshakeChild(o, KIND_BOLT_THEN_BURST, &effectDone, 1u);
  BoltRelay* r = ObjectView<BoltRelay>(relay);
  r->countdown = 4;
  r->offset = o->kind == KIND_STRIKE_RELAY_DEFEAT ? DEFEAT_FLAG : 0;
  o->kind = 0;
}

void RunDescendingBolt(GameObject* o) {
  BoltPiece* b = BoltView(o);
  if (o->step == 0) {
    // The bolt is raised by 1024 and E is set to -1024, so the end stays at the spawn height.
    o->y = Narrow(o->y + kDescentHeight);
    SVECTOR& e = b->points[3];
    e.vx = Narrow(128 - ConsoleRand() % 256);
    e.vy = -kDescentHeight;
    e.vz = Narrow(128 - ConsoleRand() % 256);
    // Before any jitter the joints lie evenly on the line to E: for E.vx 100 they sit at 25, 50
    // and 75 in x, and at -256, -512 and -768 in height.
    for (int k = 1; k <= 3; ++k)
      b->points[k - 1] = SVECTOR{Narrow(k * (e.vx / 4)), Narrow(-256 * k), Narrow(k * (e.vz / 4)), 0};
    if (b->palette == 0) b->palette = 3;
    b->ribbon = SpawnSequenced(kDescendingRibbon, b->palette);
    b->flash = nullptr;
    if (!b->ribbon) return FreeBolt(o);  // no room for its picture: the bolt is missing
    o->step = 1;
    return;
  }
  for (int k = 0; k < 3; ++k) {
    b->points[k].vx = Narrow(b->points[k].vx + Jitter(64));
    b->points[k].vy = Narrow(b->points[k].vy + Jitter(8));
    b->points[k].vz = Narrow(b->points[k].vz + Jitter(64));
  }
  StepAnimation(b->ribbon);
  const SVECTOR origin{};
  const SVECTOR path[5] = {origin, b->points[0], b->points[1], b->points[2], b->points[3]};
  // Four segments run from the bolt's position through the joints to E, and only the last has the
  // frayed end.
  for (int k = 0; k < 4; ++k) DrawBoltSegment(o, b->ribbon, path[k], path[k + 1], k == 3);
  if (Drawn(b->ribbon)->animDone != 0) FreeBolt(o);
}

}  // namespace KS_EDITION_NS
