/*
 * Runs the two-platform lift as four step machines. A request in the stage byte makes the
 * controller spawn a ride with its platform pointers. The ride's camera sequence sets each
 * platform's go flag in turn and waits until that platform clears it after moving its tile 48
 * units. The ride ends by setting stage 0, and the controller then flips the row and column bytes
 * that record which platform is up.
 */
#include "logic/story/lift.h"

#include "host/start/pad.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/mesh_heights.h"

namespace KS_EDITION_NS {

namespace {

u8& LiftByte(int i) { return gState.mapEventBytes[i]; }

// A platform kept while the lift lives; null when the pool is full.
GameObject* SpawnLiftPlatform(int row, s16 down) {
  GameObject* o = KeptObject(SpawnObject());
  if (!o) return nullptr;
  o->kind = KIND_LIFT_PLATFORM;
  // x is the tile corner at column 19 (4864); z is row << 8 (768 for row 3, 3072 for row 12),
  // which RunLiftPlatform turns back into the row.
  o->x = LIFT_COLUMN << 8;
  o->y = 512;
  o->z = static_cast<s16>(row << 8);
  ObjectView<LiftPlatform>(o)->down = down;
  return o;
}

// Returns whatever SpawnObject gave; the caller tests for the dummy.
GameObject* SpawnLiftRide(u16 kind, GameObject* lead, GameObject* other) {
  GameObject* o = SpawnObject();
  o->kind = kind;
  LiftRide* r = ObjectView<LiftRide>(o);
  r->leadPlatform = lead;
  r->otherPlatform = other;
  return o;
}

// Used at set-up only, to lay a tile where a saved swap left it.
void MoveLiftTile(int row, int delta) {
  MapTile* tile = MapTileAt(row, LIFT_COLUMN);
  for (int face = 0; face < 3; ++face) AddFaceHeightOnce(tile, face, delta);
  ComputeTileHeight(row, LIFT_COLUMN);
}

// One frame of a platform's three groups: each moves the whole units its
// progress has gained.
void StepLiftPlatform(LiftPlatform* p, MapTile* tile, int sign, int row) {
  for (int g = 0; g < 3; ++g) {
    p->progress[g] = static_cast<s16>(p->progress[g] + p->rate[g]);
    // d is the whole units gained since the last apply: progress 768 against applied 512 gives 1.
    const int d = (p->progress[g] >> 8) - (p->applied[g] >> 8);
    if (d <= 0) continue;
    if (g < 2) {
      AddFaceHeight(tile, g, d * sign);
    } else if (tile) {  // the first three vertices listed for face 2
      for (int k = 0; k < 3; ++k) {
        const u8 v = tile->faceVertices[2][k];
        if (v < TILE_VERTICES) tile->vertices[v].vy = static_cast<s16>(tile->vertices[v].vy + d * sign);
      }
      // Vertices moved directly need the height byte remade here.
      RefreshTileHeightByte(row, LIFT_COLUMN);
    }
    p->applied[g] = static_cast<s16>(p->applied[g] + d * 256);
  }
}

// The camera toward a platform's corner point.
void EaseTowardPlatform(const GameObject* platform, s16 yaw, int shift) {
  MapCameraState& c = MapCamera;
  // The +128 moves the look-at point from the stored corner to the tile's centre.
  EaseLookAt(platform->x + 128, platform->y + 128, platform->z + 128, shift);
  EaseField16(&c.camRot.vy, yaw, shift);
  EaseField16(&c.camRot.vx, 384, shift);
  EaseField32(&c.camZoom.vz, 384, shift);
}

// Sets the exact values the ease aims at, so each move is watched from a fixed view.
void HoldLiftCamera(s16 yaw) {
  MapCamera.camRot.vy = yaw;
  MapCamera.camRot.vx = 384;
  MapCamera.camZoom.vz = 384;
}

LiftPlatform* LiftPlatformOf(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<LiftPlatform>(o, where); }

// The platforms a full pool had no room for at set-up, taken again (facing
// the way the swaps so far have left them).
void TakeMissingPlatforms(LiftControl* l) {
  // Retried on each request, so a platform missing at set-up is made once room frees.
  const bool swapped = LiftByte(MAP_EVENT_ROW) != 0;
  if (!l->platformA) l->platformA = SpawnLiftPlatform(LIFT_ROW_A, swapped ? 1 : 0);
  if (!l->platformB) l->platformB = SpawnLiftPlatform(LIFT_ROW_B, swapped ? 0 : 1);
}

// The request answered with nothing moved.
void AnswerUnmoved() {
  // Stage 0 lets the lever take new presses and stops the controller retrying every frame.
  LiftByte(MAP_EVENT_STAGE) = 0;
  LiftByte(MAP_EVENT_ACTION_CHECK) = 0;
}

// A platform that is not there to move (its slot freed or taken again) is
// never waited for.
bool PlatformThere(const GameObject* o) { return o->kind == KIND_LIFT_PLATFORM; }
bool PlatformBusy(const GameObject* o) { return PlatformThere(o) && ObjectView<LiftPlatform>(o)->go != 0; }
void StartPlatform(GameObject* o) {
  if (PlatformThere(o)) LiftPlatformOf(o)->go = 1;
}

}  // namespace

void RunLiftControl(GameObject* o) {
  LiftControl* l = ObjectView<LiftControl>(o);
  switch (l->step) {
    case 0: {
      const bool swapped = LiftByte(MAP_EVENT_ROW) != 0;
      if (swapped) {  // the platforms were swapped before a reload
        // Row A by -48 and row B by +48: where one full ride leaves them, given the down flags
        // below.
        MoveLiftTile(LIFT_ROW_A, -LIFT_TRAVEL);
        MoveLiftTile(LIFT_ROW_B, LIFT_TRAVEL);
      }
      l->platformA = SpawnLiftPlatform(LIFT_ROW_A, swapped ? 1 : 0);
      l->platformB = SpawnLiftPlatform(LIFT_ROW_B, swapped ? 0 : 1);
      // Any non-zero row byte becomes 1, so the & 1 flips in step 2 stay within 0 and 1; the
      // column byte is its opposite.
      if (swapped) LiftByte(MAP_EVENT_ROW) = 1;
      LiftByte(MAP_EVENT_COLUMN) = swapped ? 0 : 1;
      l->step = 1;
      // A request already pending at set-up is answered in the same frame.
      [[fallthrough]];
    }
    case 1: {
      const u8 stage = LiftByte(MAP_EVENT_STAGE);
      if (stage != 1 && stage != 2) return;
      TakeMissingPlatforms(l);
      GameObject* ride = nullptr;
      if (l->platformA && l->platformB) {
        if (stage == 1)
          ride = SpawnLiftRide(KIND_LIFT_RIDE_A_FIRST, l->platformA, l->platformB);
        else
          ride = SpawnLiftRide(KIND_LIFT_RIDE_B_FIRST, l->platformB, l->platformA);
      }
      if (!ride || IsDummyObject(ride)) {
        // A full pool has no room for the ride or a platform: the request
        // is answered with nothing moved, rather than left for ever.
        AnswerUnmoved();
        return;
      }
      l->step = 2;
      return;
    }
    case 2:
      // The ride sets stage 0 when it ends; both bytes then flip to record the swap.
      if (LiftByte(MAP_EVENT_STAGE) != 0) return;
      LiftByte(MAP_EVENT_ROW) = static_cast<u8>((LiftByte(MAP_EVENT_ROW) + 1) & 1);
      LiftByte(MAP_EVENT_COLUMN) = static_cast<u8>((LiftByte(MAP_EVENT_COLUMN) + 1) & 1);
      l->step = 1;
      return;
    default:
      return;
  }
}

void RunLiftPlatform(GameObject* o) {
  LiftPlatform* p = LiftPlatformOf(o);
  const int row = static_cast<u16>(p->z) >> 8;
  MapTile* tile = MapTileAt(row, LIFT_COLUMN);
  // down 1 gives +1 per unit; down 0 gives -1.
  const int sign = p->down ? 1 : -1;
  switch (p->step) {
    case 0:
      p->step = 1;
      return;
    case 1:
      if (p->go != 1) return;
      for (int g = 0; g < 3; ++g) {
        p->progress[g] = p->applied[g] = 0;
        p->rate[g] = 256;
      }
      // Face 0 gets its first unit here and its progress is set back by one rate, so the call
      // below gives face 0 d = 0.
      p->progress[0] = 256;
      AddFaceHeight(tile, 0, sign);
      p->applied[0] = 256;
      // Faces 1 and 2 take their first unit as in every later frame.
      p->progress[0] = static_cast<s16>(p->progress[0] - p->rate[0]);
      StepLiftPlatform(p, tile, sign, row);
      p->step = 3;
      return;
    case 3:
      StepLiftPlatform(p, tile, sign, row);
      // Stops at 12288, which is 48 × 256: 256 from step 1 plus 47 frames here.
      if (p->progress[0] > 12287) p->step = 4;
      return;
    case 4:
      RefreshTileHeightByte(row, LIFT_COLUMN);
      // The ride waits for go to clear.
      p->go = 0;
      p->step = 5;
      return;
    case 5:
      // The next move goes the other way and undoes this one.
      p->down = static_cast<s16>(1 - p->down);
      p->step = 1;
      return;
    default:
      return;
  }
}

void RunLiftRide(GameObject* o) {
  LiftRide* r = ObjectView<LiftRide>(o);
  MapCameraState& c = MapCamera;
  GameObject* lead = r->leadPlatform;
  GameObject* other = r->otherPlatform;
  if (!lead || !other) {
    o->kind = 0;  // started without its platforms: nothing to ride, and nobody waits on it
    return;
  }
  switch (r->step) {
    case 0:
      SaveCamera(&r->pose);
      // The lead at the smaller z is viewed at yaw 512 and the other at 1536; the reverse when the
      // lead has the larger z.
      if (lead->z < other->z) {
        r->leadYaw = 512;
        r->otherYaw = 1536;
      } else {
        r->leadYaw = 1536;
        r->otherYaw = 512;
      }
      battleEventBusy = 1;
      r->frames = 0;
      IssueSoundCommand(PrepareXaWord(XA_LIFT));
      r->step = 1;
      r->step2 = 0;
      return;
    case 1:
      switch (r->step2) {
        case 0:
          EaseTowardPlatform(lead, r->leadYaw, 2);
          // After 48 easing frames, the clip prepared in step 0 plays.
          if (++r->frames < 48) return;
          IssueSoundCommand(PlayXaWord(XA_LIFT));
          r->step2 = 1;
          return;
        case 1:
          HoldLiftCamera(r->leadYaw);
          r->step2 = 2;
          return;
        default:
          // A platform still finishing a move is waited for before go is set.
          if (PlatformBusy(lead)) return;
          StartPlatform(lead);
          r->step = 2;
          return;
      }
    case 2:
      if (PlatformBusy(lead)) return;
      r->step = 3;
      r->step2 = 0;
      r->frames = 0;
      return;
    case 3:
      switch (r->step2) {
        case 0:
          if (++r->frames < 32) return;
          r->frames = 0;
          r->step2 = 1;
          return;
        case 1:
          // After a 32-frame pause, the distance eases toward 768 for 32 frames.
          EaseField32(&c.camZoom.vz, 768, 3);
          if (++r->frames < 32) return;
          IssueSoundCommand(PrepareXaWord(XA_LIFT));
          r->frames = 0;
          r->step2 = 2;
          return;
        case 2:
          EaseTowardPlatform(other, r->otherYaw, 4);
          if (++r->frames < 64) return;
          IssueSoundCommand(PlayXaWord(XA_LIFT));
          r->step2 = 3;
          return;
        case 3:
          HoldLiftCamera(r->otherYaw);
          r->step2 = 4;
          return;
        default:
          if (PlatformBusy(other)) return;
          StartPlatform(other);
          r->step = 4;
          return;
      }
    case 4:
      if (PlatformBusy(other)) return;
      r->step = 5;
      r->step2 = 0;
      r->frames = 0;
      return;
    case 5:
      if (r->step2 == 0) {
        if (++r->frames < 32) return;
        r->frames = 0;
        r->step2 = 1;
        return;
      }
      // After another 32-frame pause, the camera eases toward the saved pose for 48 frames, and
      // the pose is then set exactly.
      EaseCamera(&r->pose, 2);
      if (++r->frames < 48) return;
      RestoreCamera(&r->pose);
      o->kind = 0;
      battleEventBusy = 0;
      // The controller's step 2 and the lever wait for stage 0.
      LiftByte(MAP_EVENT_STAGE) = 0;
      LiftByte(MAP_EVENT_ACTION_CHECK) = 0;
      return;
    default:
      return;
  }
}

void RunLiftLever(GameObject* o) {
  switch (o->step) {
    case 0:
      if (LiftByte(MAP_EVENT_STAGE) != 0) return;
      // Bit 0 of the gated extension presses asks for stage 1 and bit 1 for stage 2; bit 0 wins
      // when both are set.
      if (gGatedPadExtPressed & 1)
        LiftByte(MAP_EVENT_STAGE) = 1;
      else if (gGatedPadExtPressed & 2)
        LiftByte(MAP_EVENT_STAGE) = 2;
      else
        return;
      o->step = 1;
      return;
    default:
      // Re-armed only once stage returns to 0, so no new request is taken while one is open.
      if (LiftByte(MAP_EVENT_STAGE) == 0) o->step = 0;
      return;
  }
}

}  // namespace KS_EDITION_NS
