/*
 * Relays move onto the unit on their tile and hand the effectDone wait to a kind 148 child, which
 * drops a descending bolt, waits, and hands the wait on to a burst. The octahedron takes six
 * vertices from its spin, fold and phase and draws its eight faces twice, the second copy turned a
 * little further, while it unfolds, spins and folds away.
 */
#include "logic/effects/bolt_relays.h"

#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/bursts.h"
#include "logic/effects/charged_strikes.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

namespace {

constexpr s16 kOctaSprite = 162;
constexpr s16 kOctaPalette = 8;
constexpr u8 kOctaBlend = 4;
constexpr int kOctaLift = 128;
constexpr int kOctaFoldStep = 32;
constexpr int kOctaSpinFrames = 90;
constexpr int kOctaSpinStep = 64;
constexpr int kOctaEchoAngle = 32;
// Each face is a triangle of vertex indices; DrawOctahedron passes it as a quad whose first corner
// is repeated.
constexpr int kOctaFaces[OCTA_FACES][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1},
                                           {5, 1, 2}, {5, 2, 3}, {5, 3, 4}, {5, 4, 1}};

s16 OctaNarrow(int v) { return static_cast<s16>(v); }

// The unit on the object's tile, or null; the object moves to it.
GameObject* MoveToTileUnit(GameObject* o) {
  GameObject* unit = UnitAtTile(static_cast<u8>(o->z >> 8), static_cast<u8>(o->x >> 8));
  if (unit) {
    o->x = unit->x;
    o->y = unit->y;
    o->z = unit->z;
  }
  return unit;
}

void DrawOctahedron(const GameObject* o, int spin, OtToken* ot) {
  const Octahedron* v = ObjectView<Octahedron>(o);
  SVECTOR vertex[OCTA_VERTICES];
  OctahedronVertices(spin, v->fold, v->phase, vertex);
  GameObject rec{};
  rec.kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(&rec);
  d->spriteId = kOctaSprite;
  d->palette = kOctaPalette;
  d->blend = kOctaBlend;
  for (const auto& face : kOctaFaces) {
    const int corner[4] = {face[0], face[0], face[1], face[2]};
    for (int i = 0; i < 4; ++i) {
      const SVECTOR& p = vertex[corner[i]];
      d->corners[3 * i] = OctaNarrow(o->x + p.vx);
      d->corners[3 * i + 1] = OctaNarrow(o->z + p.vz);
      d->corners[3 * i + 2] = OctaNarrow(o->y + p.vy);
    }
    DrawCornerQuadAveraged(ot, &rec);
  }
}

}  // namespace

// Equator points sit a quarter turn apart, an eighth turn (512) past a, with a radius of up to
// 256. Phase 0 scales them by sin w and puts the tips at 256 - 256 cos w, so at w 0 all six meet
// at the centre and at w 1024 the shape is whole; phase 2 shrinks the equator by cos w onto the
// vertical axis.
void OctahedronVertices(int a, int w, int phase, SVECTOR out[OCTA_VERTICES]) {
  int top = 256;
  for (int k = 0; k < 4; ++k) {
    const int g = a + 512 + 1024 * k;
    int x = rsin(g), z = rcos(g);
    switch (phase) {
      case 0:
        x = ((x >> 4) * rsin(w)) >> 12;
        z = ((z >> 4) * rsin(w)) >> 12;
        break;
      case 1:
        x /= 16;
        z /= 16;
        break;
      default:
        x = ((x >> 4) * rcos(w)) >> 12;
        z = ((z >> 4) * rcos(w)) >> 12;
        break;
    }
    out[1 + k] = SVECTOR{OctaNarrow(x), 0, OctaNarrow(z), 0};
  }
  if (phase == 0) top = 256 - ((256 * rcos(w)) >> 12);
  out[0] = SVECTOR{0, OctaNarrow(top), 0, 0};
  out[5] = SVECTOR{0, OctaNarrow(-top), 0, 0};
}

void RunBoltBurstRelay(GameObject* o) {
  MoveToTileUnit(o);  // an empty tile: the relay's own position
  GameObject* relay = SpawnHandshakeChild(o, KIND_BOLT_THEN_BURST, &effectDone, 1u);
  ObjectView<BoltRelay>(relay)->offset = o->kind == KIND_BOLT_BURST_RELAY_DEFEAT ? DEFEAT_FLAG : 0;
  o->kind = 0;
}

void RunBoltThenBurst(GameObject* o) {
  BoltRelay* r = ObjectView<BoltRelay>(o);
  if (o->step == 0) {
    // A countdown still 0 on the first call means the spawner gave no palette.
    if (r->countdown == 0) r->palette = 3;
    GameObject* bolt = SpawnAt(o, KIND_DESCENDING_BOLT);
    ObjectView<BoltPiece>(bolt)->palette = r->palette;
    r->countdown = BOLT_BURST_DELAY;
    o->step = 1;
    return;
  }
  // From 24 the countdown reaches -1 on the 25th call after the bolt, which starts the burst.
  r->countdown = OctaNarrow(r->countdown - 1);
  if (r->countdown != -1) return;
  // The burst ends the handshake; one lost to a full pool ends it here.
  GameObject* burst = SpawnHandshakeChild(o, static_cast<u16>(KIND_BURST_HIT_B + r->offset), &effectDone, 1u);
  ObjectView<BurstEffect>(burst)->palette = r->palette;
  o->kind = 0;
}

void RunSpinningOctahedron(GameObject* o) {
  Octahedron* v = ObjectView<Octahedron>(o);
  if (o->step == 0) {
    if (MoveToTileUnit(o)) o->y = OctaNarrow(o->y + kOctaLift);
    v->phase = 0;
    v->fold = 0;
    v->spin = 0;
    v->spinCount = 0;
    o->step = 1;
  } else if (o->step != 1) {
    return;  // frozen
  }
  if (OtToken* ot = FrameTable()) {
    DrawOctahedron(o, v->spin, ot);
    DrawOctahedron(o, v->spin + kOctaEchoAngle, ot);
  }
  v->spin = OctaNarrow(v->spin + kOctaSpinStep);
  // The fold rises 32 a call, so unfolding takes 32 calls, spinning 90 and folding 32 more, ending
  // at fold 1024: 154 drawing calls in all.
  switch (v->phase) {
    case 0:
      v->fold = OctaNarrow(v->fold + kOctaFoldStep);
      if (v->fold >= 1024) v->phase = 1, v->fold = 0;
      break;
    case 1:
      if (++v->spinCount >= kOctaSpinFrames) v->phase = 2;
      break;
    default:
      v->fold = OctaNarrow(v->fold + kOctaFoldStep);
      if (v->fold > 1023) o->kind = 0;
      break;
  }
}

}  // namespace KS_EDITION_NS
