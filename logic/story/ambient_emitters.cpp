/*
 * Per-frame handlers for ambient effect objects. Each handler does its setup on step 0 and then
 * moves the step on. Sources such as the puff source and rain emitter spawn short-lived pieces
 * with SpawnAt or SpawnObject. The pieces draw a four-corner quad into the current frame's
 * ordering table, then free themselves by setting kind to 0. Corners and counters live in the
 * AmbientPiece view of the object.
 */
#include "logic/story/ambient_emitters.h"

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/core/object_views.h"
#include "logic/render/animation.h"
#include "logic/render/map_view.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kPuffLift = 64;  // a puff source stands this far above its tile's mesh level
constexpr s16 kPuffRise = 6;
constexpr s16 kPuffSprite = 131, kSplashSprite = 134, kDropSprite = 346;
constexpr u16 kScratchShape = 7;
constexpr int kRainWidth = 6144, kRainDepth = 3072, kRainHeight = 1536;
constexpr int kWaterTerrain = 4;
constexpr int kSwirlRadius = 512;
constexpr int kSwirlStep = 18;
constexpr s16 kSwirlPalettes[4] = {3, 4, 8, 9};
// Shape 4; sprites 331..334 two frames each; then loop.
constexpr s16 kLoopFrames[] = {4, 331, 2, 332, 2, 333, 2, 334, 2, 0, 1};

AmbientPiece* Piece(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<AmbientPiece>(o, where); }
// Returns null when no primitive buffer is set, and the draw helpers receive that null as their
// ordering table.
OtToken* FrameOt() { return gPrimBuffer ? gPrimBuffer->ot : nullptr; }
int Rand(int n) { return ConsoleRand() % n; }

void SetCorner(AmbientPiece* p, int i, int x, int z, int y) {
  p->corners[3 * i] = static_cast<s16>(x);
  p->corners[3 * i + 1] = static_cast<s16>(z);
  p->corners[3 * i + 2] = static_cast<s16>(y);
}

// A flat square around x, z at y that grows 2 units a side each frame and
// fades from grey 128 by 4 a frame; gone after PIECE_FRAMES draws.
void DrawFadingSquare(GameObject* o) {
  AmbientPiece* p = Piece(o);
  const int n = p->pieceAge;
  // The half-side s and the grey both follow the age n. At n = 0, s = 32 and grey is 128; at the
  // last draw, n = 31, s = 94 and grey is 4.
  const int s = 2 * n + 32;
  SetCorner(p, 0, p->x - s, p->z - s, p->y);
  SetCorner(p, 1, p->x - s, p->z + s, p->y);
  SetCorner(p, 2, p->x + s, p->z - s, p->y);
  SetCorner(p, 3, p->x + s, p->z + s, p->y);
  const s32 before = gPrimCount;
  DrawCornerQuadAveraged(FrameOt(), o);
  // The grey is written only if the draw added a primitive, and then only to the last one, which
  // is this square.
  if (gPrimCount > before) {
    POLY_FT4& q = gPrimBuffer->prims[gPrimCount - 1];
    q.r0 = q.g0 = q.b0 = static_cast<u8>(128 - 4 * n);
  }
  p->pieceAge = static_cast<s16>(n + 1);
  if (p->pieceAge >= PIECE_FRAMES) o->kind = 0;
}

bool WaterInView(int row, int column) {
  if (IsTileOutsideViewWindow(row, column)) return false;
  // The view window lies on the grids; a window set wider than them finds no water.
  if (row < 0 || row >= TILE_MAP_LAST_ROW || column < 0 || column >= TILE_MAP_COLUMNS - 1) return false;
  return HeightCell(row, column)[1] == kWaterTerrain;
}

}  // namespace

void RunPuffSource(GameObject* o) {
  if (o->step == 0) {
    // The height is fixed once from the mesh level at the source's tile. With tick set to 1, the
    // first puff comes 27 frames later, when ++tick reaches 28. After that tick restarts at 0,
    // giving 28 frames between puffs.
    o->y = static_cast<s16>(TileLevelHeightAt(TileOf(o->z), TileOf(o->x)) + kPuffLift);
    o->tick = 1;
    o->step = 1;
    return;
  }
  if (++o->tick < PUFF_INTERVAL) return;
  Piece(SpawnAt(o, KIND_RISING_PUFF))->riseSpeed = kPuffRise;
  o->tick = 0;
}

void RunRisingPuff(GameObject* o) {
  AmbientPiece* p = Piece(o);
  if (o->step == 0) {
    p->spriteId = kPuffSprite;
    p->shape = kScratchShape;
    p->palette = 5;
    p->blend = 2;
    o->step = 1;
  }
  o->y = static_cast<s16>(o->y + p->riseSpeed);
  DrawFadingSquare(o);
}

void RunRainEmitter(GameObject* o) {
  AmbientPiece* p = Piece(o);
  if (o->step == 0) {
    p->lightRain = o->kind == KIND_LIGHT_RAIN ? 1 : 0;
    o->step = 1;
  }
  // The countdown is added to rather than reset, so any overshoot below 0 carries over. Starting
  // from 0, the first frame reaches -1 and showers. With light rain and Rand(4) = 1 the count
  // becomes -1 + 3 = 2, and the next shower falls two frames later.
  p->spawnInterval = static_cast<s16>(p->spawnInterval - 1);
  if (p->spawnInterval > 0) return;
  // A full pool hands out its dummy object: the shower's draws stay the same.
  for (int i = 0; i < RAIN_DROPS; ++i) {
    GameObject* drop = SpawnObject();
    drop->kind = KIND_RAIN_DROP;
    // Drops are spread over x 0..6143 and z 0..3071, and start between 1536 and 1791 high.
    drop->x = static_cast<s16>(Rand(kRainWidth));
    drop->z = static_cast<s16>(Rand(kRainDepth));
    drop->y = static_cast<s16>(Rand(256) + kRainHeight);
  }
  p->spawnInterval = static_cast<s16>(p->spawnInterval + (p->lightRain ? 2 + Rand(4) : 1 + Rand(2)));
}

void RunRainDrop(GameObject* o) {
  AmbientPiece* p = Piece(o);
  switch (o->step) {
    case 0: {
      p->spriteId = kDropSprite;
      p->palette = 4;
      p->blend = 4;
      // The drop is an upright streak 8 units wide whose top stands 256..319 above its foot. It
      // falls 128..191 units a frame, and its tile's height is read once and kept as the floor.
      const int top = o->y + 256 + Rand(64);
      SetCorner(p, 0, o->x + 4, o->z, top);
      SetCorner(p, 1, o->x + 4, o->z, o->y);
      SetCorner(p, 2, o->x - 4, o->z, top);
      SetCorner(p, 3, o->x - 4, o->z, o->y);
      p->riseSpeed = static_cast<s16>(-Rand(64) - 128);
      p->dropFloorY = TileHeightAt(TileOf(o->z), TileOf(o->x));
      o->step = 1;
      return;
    }
    case 1:
      for (int i = 0; i < 4; ++i) p->corners[3 * i + 2] = static_cast<s16>(p->corners[3 * i + 2] + p->riseSpeed);
      DrawCornerQuadIfShown(FrameOt(), o);
      o->y = static_cast<s16>(o->y + p->riseSpeed);
      // Once at or below the floor the drop is no longer drawn. The next frame it spawns a splash
      // if its tile has terrain 4 inside the view window, and frees itself either way.
      if (o->y <= p->dropFloorY) o->step = 2;
      return;
    default:
      if (WaterInView(TileOf(o->z), TileOf(o->x))) SpawnAt(o, KIND_RAIN_SPLASH);
      o->kind = 0;
      return;
  }
}

void RunRainSplash(GameObject* o) {
  AmbientPiece* p = Piece(o);
  if (o->step == 0) {
    p->spriteId = kSplashSprite;
    p->palette = 5;
    p->blend = 2;
    p->depthBias = 8;
    o->y = static_cast<s16>(TileHeightAt(TileOf(o->z), TileOf(o->x)) + 4);
    o->step = 1;
  }
  o->y = static_cast<s16>(o->y + p->riseSpeed);
  DrawFadingSquare(o);
}

void RunSwirlRings(GameObject* o) {
  AmbientPiece* p = Piece(o);
  if (o->step == 0) {
    // Without an anchor the rings circle the object's own place.
    GameObject*& anchor = ObjectView<LinkedEffect>(o)->link;
    if (anchor) {
      o->x = anchor->x;
      o->z = anchor->z;
    }
    anchor = nullptr;
    p->swirlBaseY = o->y = TileHeightAt(TileOf(o->z), TileOf(o->x));
    p->spriteId = kSplashSprite;
    p->shape = kScratchShape;
    p->blend = 4;
    o->step = 1;
  }
  // The radius closes 1/16 of its gap to 512 each frame: from 0 it goes 32, 62, 90 and so on.
  // Because the shift truncates, it comes to rest at 497.
  p->swirlRadius = static_cast<s16>(p->swirlRadius + ((kSwirlRadius - p->swirlRadius) >> 4));
  p->palette = kSwirlPalettes[(p->swirlPhase >> 4) & 3];
  for (int k = 0; k < 4; ++k) {
    // The four rings sit 256 phase units apart, each wrapped back into 0..1023. rcos and rsin
    // return 4096 for 1.0, so at a = 0 the offset is the full radius and the height is the base.
    // The height swing uses the fixed 512, not the growing radius.
    int a = p->swirlPhase + 256 * k;
    if (a >= SWIRL_CYCLE) a -= SWIRL_CYCLE;
    const int off = (rcos(a) * p->swirlRadius) >> 12;
    o->y = static_cast<s16>(p->swirlBaseY + ((rsin(a) * kSwirlRadius) >> 12));
    SetCorner(p, 0, o->x + off, o->z, o->y);
    SetCorner(p, 1, o->x, o->z + off, o->y);
    SetCorner(p, 2, o->x, o->z - off, o->y);
    SetCorner(p, 3, o->x - off, o->z, o->y);
    DrawCornerQuadIfShown(FrameOt(), o);
  }
  p->swirlPhase = static_cast<s16>(p->swirlPhase + kSwirlStep);
  // At the top the phase restarts at 0 instead of keeping the remainder, so 1008 + 18 = 1026
  // becomes 0.
  if (p->swirlPhase >= SWIRL_CYCLE) p->swirlPhase = 0;
}

void RunAnchoredLoopSprite(GameObject* o) {
  AmbientPiece* p = Piece(o);
  if (o->step == 0) {
    const GameObject* anchor = ObjectView<LinkedEffect>(o)->link;
    if (!anchor) anchor = o;
    GameObject* s = SpawnObject();
    // On a full pool SpawnObject hands back the dummy object. The sprite then stays null, and
    // every later frame returns early.
    if (!IsDummyObject(s)) {
      s->kind = KIND_SPRITE_OBJECT;
      s->x = anchor->x;
      s->z = anchor->z;
      Drawn(s)->animData = kLoopFrames;
      p->sprite = s;
    }
    o->step = 1;
  }
  if (!p->sprite) return;  // no slot was free for the sprite
  StepAnimation(p->sprite);
  DrawSpriteIfShown(FrameOt(), p->sprite, 1);
}

}  // namespace KS_EDITION_NS
