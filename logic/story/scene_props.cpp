/*
 * Runs the per-frame handlers of the scene props, and each Run function at the end forwards one
 * kind to its handler in scene_props. Linked kinds take their position from AnchorOf, so they
 * stand on the linked sprite or, without a link, at their own position. The prism draws itself
 * each frame through a sprite record taken from the object pool and freed again before returning.
 * The map event stage byte, cleared on the prism's first frame, starts its glow once it turns
 * non-zero. The tint fade steps the shared gMapTint until a limit and then frees itself, and
 * standing props run a one-time set-up before picking a camera-dependent view.
 */
#include "logic/story/scene_props.h"

#include "host/gpu/libgpu.h"
#include "host/gte/gte.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/effects/debris_puffs.h"
#include "logic/effects/effect_common.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprites.h"
#include "logic/story/ambient_emitters.h"
#include "logic/story/map_objects.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace scene_props {

constexpr int kPrismRadiusShift = 5;  // rsin / 32: 128 world units
// 682 is about a sixth of the 4096-unit circle, so six steps reach 4092; vertex 6 copies vertex 0
// rather than being computed, which closes the ring exactly.
constexpr int kPrismSideAngle = 682;
// Heights above the prism's base y: the side walls end at 320 and the cap faces meet at 384.
constexpr int kPrismWall = 320, kPrismTip = 384;
// Added to rotation once per draw, so a full 4096 turn takes 128 frames.
constexpr int kPrismTurn = 32;
constexpr s16 kPrismSprite = 346, kPrismPalette = 14;
constexpr u8 kPrismBlend = 2;
constexpr s16 kModeRaise = 10, kModeLower = 20;
constexpr s16 kPropSprite = 88, kPropPalette = 58;
constexpr int kPropSize = 48;
// Left U of the two views; 144 + 48 = 192, so the cells sit side by side, each kPropSize wide.
constexpr u8 kPropU[2] = {144, 192};
// Added to the swirl anchor's z, not its y.
constexpr s16 kRingsLift = 128;

SceneProp* PropOf(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<SceneProp>(o, where); }

// The linked object, or the object itself when it has no link.
const GameObject* AnchorOf(GameObject* o) {
  const GameObject* l = PropOf(o)->link;
  return l ? l : o;
}

// Writes corner i as three s16 in x, z, y order, truncating each value to 16 bits.
void SetPropCorner(GameObject* r, int i, int x, int y, int z) {
  s16* c = Drawn(r)->corners + 3 * i;
  c[0] = static_cast<s16>(x);
  c[1] = static_cast<s16>(z);
  c[2] = static_cast<s16>(y);
}

// ---- 253 ------------------------------------------------------------------

void DropObstacle(GameObject* o) {
  // One-shot: the handler object is freed at once by clearing its kind. With a full pool SpawnAt
  // fills the dummy, so no post appears, but the handler is still freed.
  SpawnAt(AnchorOf(o), KIND_OBSTACLE_POST);
  o->kind = 0;
}

// ---- 530 ------------------------------------------------------------------

void DrawPrism(GameObject* o) {
  SceneProp* p = PropOf(o);
  OtToken* ot = FrameTable();
  GameObject* r = SpawnObject();
  if (!ot || IsDummyObject(r)) return;  // no frame, or no record to draw through
  r->kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(r);
  d->spriteId = kPrismSprite;
  d->blend = kPrismBlend;
  d->palette = kPrismPalette;
  r->x = p->x;
  r->y = p->y;
  r->z = p->z;
  int vx[7], vz[7];
  for (int i = 0; i < 6; ++i) {
    const int a = p->rotation + kPrismSideAngle * i;
    vx[i] = p->x + rsin(a) / (1 << kPrismRadiusShift);
    vz[i] = p->z + rcos(a) / (1 << kPrismRadiusShift);
  }
  vx[6] = vx[0];
  vz[6] = vz[0];
  int b = 0;
  if (p->phase == 1) {
    // counter is read as degrees and turned into a 12-bit angle. Counter 30 gives 341, a sine of
    // about 2048 and b 128. Counter 90 gives 1024 and 4096, which would be 256 after the shift, so
    // b is capped at 255 to fit the u8.
    const int s = rsin(p->counter * 4096 / 360);
    b = s == 4096 ? 255 : s / 16;
  }
  const int top = p->y + kPrismWall, tip = p->y + kPrismTip;
  for (int face = 0; face < PRISM_FACES; ++face) {
    const int i = face % 6;
    // Faces 0..5 are the walls, from top down to base y. Faces 6..11 are the cap, with corners 0
    // and 1 both at the tip, so each quad draws as a triangle.
    if (face < 6) {
      SetPropCorner(r, 0, vx[i], top, vz[i]);
      SetPropCorner(r, 1, vx[i + 1], top, vz[i + 1]);
      SetPropCorner(r, 2, vx[i], p->y, vz[i]);
      SetPropCorner(r, 3, vx[i + 1], p->y, vz[i + 1]);
    } else {
      SetPropCorner(r, 0, p->x, tip, p->z);
      SetPropCorner(r, 1, p->x, tip, p->z);
      SetPropCorner(r, 2, vx[i], top, vz[i]);
      SetPropCorner(r, 3, vx[i + 1], top, vz[i + 1]);
    }
    // The mark taken before drawing tells RecolourLinkedQuad which quads this face added.
    const s32 mark = QuadMark();
    DrawCornerQuadAveraged(ot, r);
    if (p->phase == 1) RecolourLinkedQuad(mark, static_cast<u8>(b));
  }
  p->rotation = static_cast<s16>(p->rotation + kPrismTurn);
  // Clearing the kind returns the record to the pool, and the next frame takes one again.
  r->kind = 0;
}

void TurnPrism(GameObject* o) {
  SceneProp* p = PropOf(o);
  // Runs on the first frame only. The anchor's position is copied once, so later moves of the link
  // are not followed.
  if (p->step == 0) {
    gState.mapEventBytes[MAP_EVENT_STAGE] = 0;
    const GameObject* a = AnchorOf(o);
    p->x = a->x;
    p->y = a->y;
    p->z = a->z;
    p->step = 1;
  } else if (p->phase == 0) {
    // Draws unlit until the stage byte turns non-zero. The glow starts at PRISM_GLOW_START, not at
    // 0.
    if (gState.mapEventBytes[MAP_EVENT_STAGE] != 0) {
      p->counter = PRISM_GLOW_START;
      p->phase = 1;
    }
  } else {
    // At 180 the sine reaches 0, and the object is freed after that frame's drawing.
    p->counter = static_cast<s16>(p->counter + 1);
  }
  DrawPrism(o);
  // Freed only now: a slot freed before the drawing would be the record's.
  if (p->phase == 1 && p->counter > PRISM_GLOW_END) o->kind = 0;
}

// ---- 535, 536 -------------------------------------------------------------

void FadeMapTint(GameObject* o) {
  SceneProp* p = PropOf(o);
  if (p->step == 0) {
    p->step = 1;
    p->mode = p->kind == KIND_MAP_TINT_RAISE ? kModeRaise : kModeLower;
  }
  // Only red is read, and all three channels get the same level.
  const int red = gMapTint[0];
  int level;
  if (p->mode == kModeRaise) {
    // When raising, red 127 gives 129, which is clamped to 128, and the fade object is freed.
    level = red + MAP_TINT_STEP;
    if (level >= MAP_TINT_NORMAL) {
      level = MAP_TINT_NORMAL;
      o->kind = 0;
    }
  } else {
    level = red - MAP_TINT_STEP;
    // The test uses red, not the result. Red 2 drops straight to 0 and frees the object, while red
    // 3 gives 1 and another frame follows.
    if (red <= MAP_TINT_STEP) {
      level = 0;
      o->kind = 0;
    }
  }
  gMapTint[0] = gMapTint[1] = gMapTint[2] = static_cast<u8>(level);
}

// ---- 540..545 -------------------------------------------------------------

void EmitDebris(GameObject* o) {
  // One burst for each frame the emitter lives, and nothing here frees the emitter.
  GameObject* d = SpawnObject();
  if (IsDummyObject(d)) return;  // the pool is full: no burst this frame
  const GameObject* a = AnchorOf(o);
  d->kind = KIND_DEBRIS_BURST;
  d->x = a->x;
  d->y = a->y;
  d->z = a->z;
}

// ---- 256, 258 -------------------------------------------------------------

void SetUpProp(GameObject* o) {
  SceneProp* p = PropOf(o);
  // The height cell is marked only inside these bounds, so an off-map prop skips it.
  const int row = TileOf(p->z), column = TileOf(p->x);
  if (row >= 0 && row < TILE_MAP_LAST_ROW && column >= 0 && column < TILE_MAP_COLUMNS - 1)
    HeightCell(row, column)[1] = TERRAIN_UNDER_PROP;
  if (p->kind == KIND_STANDING_PROP_SWIRL) {
    // The anchor sits 128 higher in z, and the rings are linked to it.
    GameObject* anchor = SpawnAt(o, KIND_SPRITE_OBJECT);
    anchor->z = static_cast<s16>(anchor->z + kRingsLift);
    ObjectView<LinkedEffect>(SpawnAt(anchor, KIND_SWIRL_RINGS))->link = anchor;
  } else {
    // The plain variant reads the texture's lower row of cells, 48 down.
    p->offsetV = kPropSize;
  }
  // libgpu texture page: 4-bit colour, semi-transparency rate 0, VRAM x 964, y 256.
  p->tpage = GetTPage(0, 0, 964, 256);
  SpriteDrawFields* d = Drawn(o);
  d->spriteId = kPropSprite;
  d->palette = kPropPalette;
  d->shape = 0;
  p->step = 1;
}

void DrawProp(GameObject* o) {
  SceneProp* p = PropOf(o);
  if (p->step == 0) SetUpProp(o);
  // Camera yaw quadrant, 1024 units each: quadrants 0 and 1 show view 1, quadrants 1 and 2 are
  // mirrored. Yaw 1500 gives q 1, which is view 1 mirrored.
  const int q = (MapCamera.camRot.vy >> 10) & 3;
  p->frame = q < 2 ? 1 : 0;
  Drawn(o)->mirror = q == 1 || q == 2 ? 1 : 0;
  OtToken* ot = FrameTable();
  if (!ot) return;
  const s32 mark = QuadMark();
  DrawSpriteIfShown(ot, o, 1);
  // No quad was queued, so there is nothing to retexture.
  if (gPrimCount <= mark) return;
  // The sprite's quad is the last one queued, and its tpage and UVs are replaced by a 48 by 48
  // cell.
  POLY_FT4& quad = gPrimBuffer->prims[gPrimCount - 1];
  const u8 u = kPropU[p->frame], v = static_cast<u8>(p->offsetV);
  quad.tpage = p->tpage;
  quad.u0 = u;
  quad.v0 = v;
  quad.u1 = static_cast<u8>(u + kPropSize);
  quad.v1 = v;
  quad.u2 = u;
  quad.v2 = static_cast<u8>(v + kPropSize);
  quad.u3 = static_cast<u8>(u + kPropSize);
  quad.v3 = static_cast<u8>(v + kPropSize);
}

}  // namespace scene_props

void RunObstacleDrop(GameObject* o) { scene_props::DropObstacle(o); }
void RunSpinningPrism(GameObject* o) { scene_props::TurnPrism(o); }
void RunMapTintFade(GameObject* o) { scene_props::FadeMapTint(o); }
void RunDebrisEmitter(GameObject* o) { scene_props::EmitDebris(o); }
void RunStandingProp(GameObject* o) { scene_props::DrawProp(o); }

}  // namespace KS_EDITION_NS
