/*
 * Runs the whirlwind cast as one spawner object that sets itself up on its first frame and then
 * drives the camera for CIRCLING_CAST_FRAMES frames. Start moves the object onto the command's
 * target tile. It spawns the centre marker, one lift per listed tile and a chain of ribbon bands,
 * and records the camera's eye point. Each later frame pulls the camera in, turns it and spawns
 * sparkles at the centre. The countdown moves step2 through 1, 2 and 3, and at zero it switches to
 * step 99, which frees the object and sets effectDone once waited reaches 2.
 */
#include "logic/effects/circling_cast.h"

#include "host/start/kernel.h"
#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/lifted_units.h"
#include "logic/render/map_camera.h"
#include "logic/render/tile_height.h"
#include "logic/render/camera_pose.h"

namespace KS_EDITION_NS {

namespace circling_cast {

constexpr int kDistance = 400;
// Yaw added per frame: over the 256 running frames it sums to 4096, one full turn.
constexpr s16 kYawStep = 16;
constexpr int kBandStep = 64;

GameObject* SpawnChild(const GameObject* at, u16 kind) {
  GameObject* c = SpawnObject();
  c->kind = kind;
  c->x = at->x, c->y = at->y, c->z = at->z;
  return c;
}

bool Start(GameObject* o) {
  CirclingCast* c = ObjectView<CirclingCast>(o);
  int column = 0, row = 0;
  const GameObject* first = TargetEntry(0, &column, &row) ? UnitAtTile(static_cast<u8>(row), static_cast<u8>(column))
                                                          : nullptr;
  if (!first) return false;
  // Only the high byte, the tile index, is replaced, keeping the offset within the tile: column 5
  // with x 0x0280 gives 0x0580.
  o->x = static_cast<s16>((actionTargetColumn << 8) | (o->x & 0xFF));
  o->z = static_cast<s16>((actionTargetRow << 8) | (o->z & 0xFF));
  o->y = TileHeightAt(actionTargetRow, actionTargetColumn);
  // Everything turns round the centre: with no room for it there is no
  // whirlwind, and the wait ends at once.
  c->centre = KeptObject(SpawnChild(o, KIND_SWAY_MARKER));
  if (!c->centre) return false;
  ObjectView<SwayMarker>(c->centre)->parent = o;
  c->look[0] = first->x, c->look[1] = static_cast<s16>(first->y + 128), c->look[2] = first->z;
  for (int i = 0; TargetEntry(i, &column, &row); ++i) {
    GameObject* lift = SpawnObject();
    lift->kind = KIND_SPIRAL_LIFT;
    lift->x = static_cast<s16>((column << 8) + 128);
    lift->z = static_cast<s16>((row << 8) + 128);
    ObjectView<LiftedUnit>(lift)->centre = c->centre;
  }
  GameObject* below = c->centre;
  for (int i = 0; i < CIRCLING_CAST_BANDS; ++i) {
    // A band lost to a full pool ends the tower: the next would have no
    // band below it to follow.
    GameObject* band = KeptObject(SpawnChild(o, KIND_RIBBON_FUNNEL));
    if (!band) break;
    ObjectView<RibbonBand>(band)->targetRadius = static_cast<s16>(kBandStep * (i + 1));
    // Each band follows the one spawned before it, and the first follows the centre.
    ObjectView<RibbonBand>(band)->parent = below;
    below = band;
  }
  // A delay of 0 makes the first running frame spawn a sparkle.
  c->delay = 0;
  c->step2 = 0;
  c->countdown = CIRCLING_CAST_FRAMES;
  o->step = 1;
  return true;
}

}  // namespace circling_cast

namespace circling_cast {

void RunCirclingCameraCast(GameObject* o) {
  CirclingCast* c = ObjectView<CirclingCast>(o);
  if (o->step == 0) {
    if (!Start(o)) {
      o->kind = 0;  // nobody to watch, or no room to turn round: the wait ends at once
      effectDone = 1;
    }
    return;
  }
  if (o->step == 99) {
    if (++c->waited >= 2) {
      o->kind = 0;
      effectDone = 1;
    }
    return;
  }
  MapCamera.camZoom.vz += (kDistance - MapCamera.camZoom.vz) >> 3;
  MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy + kYawStep);
  EaseLookAt(c->look[0], c->look[1], c->look[2], 2);
  // The test uses the value before the decrement: a delay of 0 or 1 spawns on the next frame and 2
  // spawns one frame later, so with a random 0..2 sparkles come every one or two frames.
  const s16 was = c->delay;
  c->delay = static_cast<s16>(c->delay - 1);
  if (was <= 1) {
    GameObject* s = SpawnChild(c->centre, KIND_SHRINKING_ORBIT);
    ObjectView<InwardSparkle>(s)->parent = c->centre;
    c->delay = static_cast<s16>(ConsoleRand() % 3);
  }
  // The countdown is decremented before the switch, so from 256 step2 becomes 1 after 64 running
  // frames, 2 after 224 and 3 after 248, and step 99 begins after 256.
  c->countdown = static_cast<s16>(c->countdown - 1);
  switch (c->countdown) {
    case 192: c->step2 = 1; break;
    case 32: c->step2 = 2; break;
    case 8: c->step2 = 3; break;
    case 0: o->step = 99; break;
    default: break;
  }
}

}  // namespace circling_cast

void RunCirclingCameraCast(GameObject* o) { circling_cast::RunCirclingCameraCast(o); }

}  // namespace KS_EDITION_NS
