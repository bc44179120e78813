/*
 * Flies a projectile from the shooter's tile to its target. On step 0 it takes a kept sprite,
 * picks the picture by the shooter's unit type, solves the arc into the shared ProjectileFlight
 * through ProjectileStep mode 0, and records the midpoint and half-distance. On each later frame
 * it spawns the trail, advances the flight one frame and zooms the camera out toward mid-flight.
 * The camera follows the sprite, and shape 7 is rebuilt to point along the motion. On the last
 * frame it signals effectDone and frees itself and the sprite.
 */
#include "logic/render/projectile.h"

#include <cstdlib>

#include "host/gte/gte.h"
#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/arc_line.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

// A single global: every projectile reads and writes this one flight state.
ProjectileFlightState ProjectileFlight;

namespace {

constexpr int kPictureShape = 7;

// The unit standing on a tile, through its TileUnitMap cell; null for none.
const BattleUnit* UnitOnTile(int row, int column) {
  if (row < -1 || row > TILE_MAP_LAST_ROW || column < 0 || column >= TILE_MAP_COLUMNS) return nullptr;
  // Cells are two bytes wide, and the first byte holds the unit id.
  const u8 id = gTileUnitMap[row * TILE_UNIT_ROW_BYTES + column * 2];
  if (id == 0 || id >= BATTLE_UNIT_COUNT || gBattleUnits[id].id == 0) return nullptr;
  return &gBattleUnits[id];
}

// Only the default picture uses shape 7, which BuildProjectileShape rewrites each frame; the
// others use shape 4.
void PictureOf(int unitType, SpriteObject* s) {
  switch (unitType) {
    case 111: s->spriteId = 335; s->shape = 4; break;
    case 63: case 75: case 127: case 129: s->spriteId = 91; s->shape = 4; break;
    default: s->spriteId = 212; s->shape = kPictureShape; break;
  }
}

// The effect left behind each frame, by the shooter's unit type; 0 none.
u16 TrailKind(int unitType) {
  switch (unitType) {
    case 39: case 45: case 48: case 90: case 91: return 735;
    case 63: case 75: return 764;
    case 127: case 129: return 765;
    case 42: return 766;
    case 15: case 18: case 21: case 24: return 767;
    default: return 0;
  }
}

}  // namespace

ProjectileArc SolveProjectileArc(s32 s, s32 y0, s32 e, s32 y1, s32 gravity, s32 measure) {
  // A gravity under one unit would divide by zero.
  const int g = gravity >> 8 > 0 ? gravity >> 8 : 1;
  // m, g, v, t and q are in whole world units, after dropping the 1/256 fraction.
  const int m = measure >> 8;
  const int v = -(SquareRoot12(((std::abs(m) * g) >> 8) << 5) >> 4);
  // v is zero or negative, so t counts (negatively) the frames spent rising.
  const int t = v / g;
  const int q = ((y1 >> 8) - m - (y0 >> 8)) / g;
  // n adds the frames for the vertical drop from q to the rising frames, and becomes the flight
  // length.
  int n = (SquareRoot12(-(q << 13)) >> 12) - t;
  // A level shot of no length would take no frame and divide by zero.
  if (n < 1) n = 1;
  // The step truncates: a 10-unit span over 4 frames gives 2 units, that is 512. Negating v makes
  // the start speed upward.
  return {(((e >> 8) - (s >> 8)) / n) << 8, -(v << 8), n};
}

int ProjectileStep(GameObject* sprite, int targetX, int targetZ, s32 measure, int mode) {
  ProjectileFlightState& f = ProjectileFlight;
  SpriteObject* s = ObjectView<SpriteObject>(sprite);
  if (mode == 0) {
    // The row comes from z and the column from x.
    const int row = TileOf(static_cast<s16>(targetZ));
    const int column = TileOf(static_cast<s16>(targetX));
    // 128 units above the tile's first vertex; where no mesh tile exists,
    // 128 units above its height.
    if (const MapTile* tile = MapTileAt(row, column))
      f.targetY = (16 - tile->vertices[0].vy) << 11;
    else
      f.targetY = (128 + TileHeightAt(row, column)) << 8;
    // Positions are kept in 1/256 world units. For example, x 100 becomes 25600.
    f.x = s->x << 8;
    f.y = s->y << 8;
    f.z = s->z << 8;
    f.targetX = targetX << 8;
    f.targetZ = targetZ << 8;
    ProjectileArc arc{};
    // Only one horizontal axis moves: x whenever the x values differ, otherwise z. A shot that
    // differs in both moves along x only.
    if (s->x != targetX) {
      arc = SolveProjectileArc(f.x, f.y, f.targetX, f.targetY, PROJECTILE_GRAVITY, measure);
      f.stepX = arc.step;
      f.stepZ = 0;
    } else {
      arc = SolveProjectileArc(f.z, f.y, f.targetZ, f.targetY, PROJECTILE_GRAVITY, measure);
      f.stepX = 0;
      f.stepZ = arc.step;
    }
    f.verticalSpeed = arc.verticalSpeed;
    f.frames = arc.frames;
    f.frame = 0;
    return 0;
  }
  // Position moves by the old speed before gravity lowers it, so the first frame rises by the full
  // start speed.
  f.y += f.verticalSpeed;
  f.verticalSpeed -= PROJECTILE_GRAVITY;
  // The quarter speeds are stored on the sprite for RunProjectile's ratan2 heading.
  s->speedY = static_cast<s16>(f.verticalSpeed >> 2);
  s->speedX = static_cast<s16>((f.stepZ != 0 ? f.stepZ : f.stepX) >> 2);
  f.x += f.stepX;
  f.z += f.stepZ;
  s->x = static_cast<s16>(f.x >> 8);
  s->y = static_cast<s16>(f.y >> 8);
  s->z = static_cast<s16>(f.z >> 8);
  // With frames 1, the first mode-1 call already answers 1.
  return ++f.frame >= f.frames ? 1 : 0;
}

void BuildProjectileShape(int ax, int ay, int az) {
  static const SVECTOR kCorners[4] = {{-15, -6, 0, 0}, {15, -6, 0, 0}, {-15, 6, 0, 0}, {15, 6, 0, 0}};
  // The current GTE matrices are pushed and later popped, so other drawing keeps its transform.
  PushMatrix();
  const SVECTOR angles{static_cast<s16>(ax), static_cast<s16>(ay), static_cast<s16>(az), 0};
  MATRIX m{};
  RotMatrix(&angles, &m);
  // Zero translation leaves the corners centred on the sprite's own position.
  m.t[0] = m.t[1] = m.t[2] = 0;
  SetRotMatrix(&m);
  SetTransMatrix(&m);
  SpriteShape& shape = *SpriteShapes[kPictureShape];
  for (int i = 0; i < 4; ++i) {
    VECTOR out{};
    long flag = 0;
    RotTrans(&kCorners[i], &out, &flag);
    shape.corners[i] = {static_cast<s16>(out.vx), static_cast<s16>(out.vy), static_cast<s16>(out.vz), 0};
  }
  PopMatrix();
}

void RunProjectile(GameObject* o) {
  Projectile* p = ObjectView<Projectile>(o);
  // The projectile is spawned on the shooter's tile, so its own x and z find the shooter.
  const BattleUnit* shooter = UnitOnTile(TileOf(o->z), TileOf(o->x));
  const int unitType = shooter ? shooter->unitType : 0;
  GameObject* target = p->kind == KIND_PROJECTILE_AT_UNIT
                           ? UnitAtTile(static_cast<u8>(actionTargetRow), static_cast<u8>(actionTargetColumn))
                           : nullptr;
  if (!target) {
    // A tile target (or a unit that is gone): the centre of the tile, in a
    // record of the projectile's own.
    static GameObject tileTarget;
    target = &tileTarget;
    // The high byte is the tile and 0x80 is its middle: column 3 gives 0x380, that is 896.
    target->x = static_cast<s16>((actionTargetColumn << 8) | 0x80);
    target->z = static_cast<s16>((actionTargetRow << 8) | 0x80);
    target->y = TileHeightAt(actionTargetRow, actionTargetColumn);
  }
  // The drawn projectile is kept across frames; when a full pool had no room
  // for it the flight (whose state is ProjectileFlight's) goes on unseen,
  // through a record of this call that stands where the flight is.
  GameObject stand{};
  stand.kind = KIND_SPRITE_OBJECT;
  if (p->step == 0) {
    // On step 0 the position is the shooter's; afterwards it is the flight's.
    stand.x = o->x, stand.y = o->y, stand.z = o->z;
  } else {
    stand.x = static_cast<s16>(ProjectileFlight.x >> 8);
    stand.y = static_cast<s16>(ProjectileFlight.y >> 8);
    stand.z = static_cast<s16>(ProjectileFlight.z >> 8);
  }
  if (p->step == 0) {
    p->sprite = KeptObject(SpawnAt(o, KIND_SPRITE_OBJECT));
    GameObject* sprite = p->sprite ? p->sprite : &stand;
    PictureOf(unitType, ObjectView<SpriteObject>(sprite));
    const s32 measure = MeasureTileLine(TileOf(o->x), TileOf(o->z), TileOf(target->x), TileOf(target->z));
    // Mode 0 fills ProjectileFlight; the mode-1 call below moves the sprite on this same first
    // frame.
    ProjectileStep(sprite, target->x, target->z, measure, 0);
    const int dx = target->x - o->x;
    const int dz = target->z - o->z;
    p->midX = static_cast<s16>(o->x + dx / 2);
    p->midZ = static_cast<s16>(o->z + dz / 2);
    p->halfDistance = static_cast<s16>(std::abs(dx / 2) + std::abs(dz / 2));
    p->halfDz = static_cast<s16>(std::abs(dz / 2));
    // Equal x means the flight runs along z, which gets a quarter-turn yaw and a half-turn roll.
    const bool alongZ = target->x == o->x;
    p->yawOffset = alongZ ? 1024 : 0;
    p->rollOffset = alongZ ? 2048 : 0;
    ProjectileStep(sprite, 0, 0, 0, 1);
    p->step = 1;
  } else {
    GameObject* sprite = p->sprite ? p->sprite : &stand;
    // The trail is spawned at the sprite's position before this frame's move.
    if (const u16 trail = TrailKind(unitType)) SpawnAt(sprite, trail);
    if (ProjectileStep(sprite, 0, 0, 0, 1)) {
      if (p->sprite) p->sprite->kind = 0;
      o->kind = 0;
      effectDone = 1;
      gState.unitSignal = 1;
      MapCamera.camZoom.vz = 250;
      MapCamera.camRot.vx = 384;
      return;
    }
    const GameObject* s = sprite;
    // d is 0 at both ends and halfDistance at the midpoint. With halfDistance 512 the distance
    // peaks near 250 + 384 = 634.
    const int d = p->halfDistance - (std::abs(s->x - p->midX) + std::abs(s->z - p->midZ));
    MapCamera.camZoom.vz = 250 + (d >> 1) + (d >> 2);
  }
  SpriteObject* s = ObjectView<SpriteObject>(p->sprite ? p->sprite : &stand);
  // The camera position is world position divided by 8, with x and z negated.
  MapCamera.camPos.vx = static_cast<s16>(-(s->x >> 3));
  MapCamera.camPos.vy = static_cast<s16>(s->y >> 3);
  MapCamera.camPos.vz = static_cast<s16>(-(s->z >> 3));
  const int a = ratan2(s->speedY, s->speedX);
  // The heading from the sprite's speeds becomes the picture's roll. It is mirrored as 4096 − a
  // for x flights and offset by 2048 for z flights.
  p->roll = static_cast<s16>(p->rollOffset + (p->yawOffset != 0 ? a : 4096 - a));
  const SVECTOR& rot = MapCamera.camRot;
  // The camera's angles are added so the shape is turned relative to the view.
  BuildProjectileShape(rot.vx, p->yawOffset + rot.vy, p->roll + rot.vz);
  if (gPrimBuffer && p->sprite) DrawSpriteIfShown(gPrimBuffer->ot, p->sprite, 0);
}

}  // namespace KS_EDITION_NS
