/*
 * Lets the player pick a unit's facing with the pad. RunFacingSelector seeds the choice from the
 * unit's sprite, and SteerFacingChoice maps the pad directions, taken relative to the camera
 * quadrant, into gState.unitSignal. DrawFacingArrows draws four pulsing arrows, the chosen one
 * larger. Cross ends the choice with actionDone 2, circle with 1.
 */
#include "logic/render/facing_selector.h"

#include <cstring>

#include "host/gte/gte.h"
#include "host/start/pad.h"
#include "logic/stage/battle_words.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kDirections[4] = {0, 1024, 2048, 3072};

// Angle 0 points along +z: with radius 512, rcos(3072) is 0 and rcos(0) is 4096, so the corner is
// (x, z + 512).
void Corner(const GameObject* p, int angle, int radius, s16* out) {
  out[0] = static_cast<s16>(p->x + ((radius * rcos((angle + 3072) & 0xFFF)) >> 12));
  out[1] = static_cast<s16>(p->z + ((radius * rcos(angle & 0xFFF)) >> 12));
  out[2] = p->y;
}

}  // namespace

void DrawFacingArrow(const GameObject* selector, GameObject* scratch, int direction, int selected,
                     const ArrowRadii& radii) {
  SpriteDrawFields* d = Drawn(scratch);
  // Each arrow is a quad: two corners at the far radius, tip either side of the direction, and two
  // at the near radius, base either side.
  const int tip = selected ? 128 : 96;
  const int base = selected ? 384 : 192;
  const int far = selected ? radii.farSelected : radii.farOther;
  const int near = selected ? radii.nearSelected : radii.nearOther;
  Corner(selector, direction - tip, far, &d->corners[0]);
  Corner(selector, direction + tip, far, &d->corners[3]);
  Corner(selector, direction - base, near, &d->corners[6]);
  Corner(selector, direction + base, near, &d->corners[9]);
  d->spriteId = static_cast<s16>(selected ? 52 : 53);
  d->x = d->corners[6];
  d->z = d->corners[7];
  d->y = selector->y;
  d->depthBias = 10;
  if (gPrimBuffer) DrawCornerQuadBiasedIfShown(gPrimBuffer->ot, scratch);
}

void SteerFacingChoice() {
  const int q = CameraQuadrant(MapCamera.camRot.vy);
  // Up means the camera quadrant's forward facing. Quadrant 1 gives base 3072, so right is 0, down
  // 1024 and left 2048 after masking. When several directions are pressed, the last test wins.
  const int base = (-1024 * q) & 0xFFF;
  int facing = static_cast<int>(gState.unitSignal);
  if (gPadPressed & PAD_UP) facing = base;
  if (gPadPressed & PAD_RIGHT) facing = base + 1024;
  if (gPadPressed & PAD_DOWN) facing = base + 2048;
  if (gPadPressed & PAD_LEFT) facing = base + 3072;
  gState.unitSignal = static_cast<u32>(facing & 0xFFF);
}

void DrawFacingArrows(const GameObject* selector, u16* pulsePhase) {
  *pulsePhase = static_cast<u16>(*pulsePhase + 512);
  // The phase advances 512 a frame, one pulse every 8 frames. Each radius swings around its centre
  // by its own amplitude, e.g. 512 ± 130.
  const int r = rcos(*pulsePhase & 0xFFF);
  const ArrowRadii radii{512 + ((r * 130) >> 12), 192 + ((r * 50) >> 12), 384 + ((r * 50) >> 12),
                         192 + ((r * 25) >> 12)};
  GameObject* scratch = SpawnObject();  // a zeroed record; its slot stays free
  for (int direction : kDirections)
    DrawFacingArrow(selector, scratch, direction, gState.unitSignal == static_cast<u32>(direction), radii);
}

void RunFacingSelector(GameObject* o) {
  FacingSelector* f = ObjectView<FacingSelector>(o);
  if (f->step == 0) {
    const GameObject* sprite = f->unit ? f->unit->spriteObject : nullptr;
    if (sprite) {
      gState.unitSignal = ObjectView<SpriteDrawFields>(sprite)->facing;
      f->x = sprite->x;
      f->y = static_cast<s16>(sprite->y + 128);
      f->z = sprite->z;
    }
    f->step = 1;
  }
  SteerFacingChoice();
  // Cross is tested before drawing and before circle, so it wins when both are pressed. A
  // direction pressed on the confirming frame is already counted by the steer above.
  if (gPadPressed & PAD_CROSS) {
    o->kind = 0;
    actionDone = 2;
    return;
  }
  DrawFacingArrows(o, &f->pulsePhase);
  if (gPadPressed & PAD_CIRCLE) {
    o->kind = 0;
    actionDone = 1;
  }
}

}  // namespace KS_EDITION_NS
