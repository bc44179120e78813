// Walking and flying along the traced path, the return of a cancelled move,
// and the two facing states.
#include <algorithm>

#include "logic/battle/battle_entry.h"
#include "logic/battle/unit_object_states.h"
#include "logic/stage/range_grids.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/unit_jump.h"

namespace KS_EDITION_NS {

namespace {

constexpr s16 kWalkSpeed = 32;       // horizontal speed at a walk's start
constexpr s16 kRiseSpeed = 32;       // vertical speed at each leg's start
constexpr s16 kSpeedGain = 4;        // horizontal speed gained a frame of flight
constexpr s16 kVerticalGain = 8;
constexpr int kHeightStep = 128;     // world units per height level
constexpr int kPathFirstStep = 4;    // the destination pair
constexpr int kPathSeparator = 2;    // 255 255 before the destination

// Ground mover steps.
enum : u16 { kWalkRest = 0, kWalkStart = 1, kWalkLevel = 2, kWalkCrouch = 3, kWalkLeap = 4, kWalkLand = 5 };
// Flying mover steps (3..10: the four directions, odd ends the leg).
enum : u16 { kFlyIdle = 0, kFlyStart = 1, kFlyRise = 2, kFlyAlong = 3, kFlyDescendAt = 11, kFlyDescend = 12 };

int TileLevel(int row, int column) {
  if (row < -1 || row > TILE_MAP_LAST_ROW || column < 0 || column >= TILE_MAP_COLUMNS) return 0;
  return static_cast<s8>(HeightCell(row, column)[0]);
}

// Facing toward the destination: the z test wins where both axes differ.
void FaceDestination(SpriteObject* s) {
  if (s->x < s->destX) s->facing = 1024;
  if (s->x > s->destX) s->facing = 3072;
  if (s->z < s->destZ) s->facing = 0;
  if (s->z > s->destZ) s->facing = 2048;
}

bool AtDestination(const SpriteObject* s) { return s->x == s->destX && s->z == s->destZ; }

u8 PathByte(int index) { return index >= 0 && index < PATH_BUFFER_SIZE ? PathBuffer[index] : PATH_END; }

// The leg the flight is on is the walk's last.
bool LastLeg(const UnitMapObject* u) { return PathByte(u->pathIndex - 1) == PATH_END; }

// Highest level of the unit's own tile and every tile of the path.
int HighestPathLevel(UnitMapObject* u) {
  const SpriteObject* s = SpriteOf(u);
  int level = TileLevel(RowOf(s), ColumnOf(s));
  for (int i = u->pathIndex - 2; i >= kPathFirstStep; i -= 2) level = std::max(level, TileLevel(PathByte(i), PathByte(i + 1)));
  return level;
}

// Takes the next pair of the path as the sprite's destination, or ends the
// walk when the separator before the destination has been reached.
void NextDestination(UnitMapObject* u) {
  SpriteObject* s = SpriteOf(u);
  GuardedCommandCell(RowOf(s), ColumnOf(s))->command = 0;
  const int next = u->pathIndex - 2;
  if (next < kPathFirstStep || PathByte(next) == PATH_END) {
    u->pathIndex = kPathSeparator;
    EnterState(u, UNIT_IDLE);
    effectDone = 1;
    ClaimTile(u, DestRowOf(s), DestColumnOf(s));
    return;
  }
  u->pathIndex = static_cast<u8>(next);
  if (Flying(u)) {
    // A straight run: along the column when the first step keeps the column.
    const bool alongColumn = PathByte(next + 1) == ColumnOf(s);
    const int keep = alongColumn ? 1 : 0;
    while (u->pathIndex - 2 >= kPathFirstStep && PathByte(u->pathIndex - 1) != PATH_END &&
           PathByte(u->pathIndex - 2 + keep) == PathByte(u->pathIndex + keep))
      u->pathIndex = static_cast<u8>(u->pathIndex - 2);
  }
  s->destZ = static_cast<s16>((PathByte(u->pathIndex) << 8) | 0x80);
  s->destX = static_cast<s16>((PathByte(u->pathIndex + 1) << 8) | 0x80);
  s->arrived = 0;
  SetSubStep(u, 1);
}

}  // namespace

void StartWalk(UnitMapObject* u) {
  // The end mark after the last pair. A path without one, or one whose
  // tracing found no way there (its origin left at 255 255), ends the walk
  // where the unit stands.
  int end = kPathFirstStep;
  if (PathBuffer[0] == PATH_END) {
    end = kPathSeparator;
  } else if (PathBuffer[kPathFirstStep] != PATH_END) {
    end = kPathSeparator;
    for (int i = 6; i < PATH_BUFFER_SIZE; i += 2)
      if (PathBuffer[i] == PATH_END) {
        end = i;
        break;
      }
  }
  u->pathIndex = static_cast<u8>(end);
  SpriteObject* s = SpriteOf(u);
  s->destX = static_cast<s16>((s->destX & ~0xFF) | 0x80);
  s->destZ = static_cast<s16>((s->destZ & ~0xFF) | 0x80);
  EnterState(u, UNIT_WALK);  // the walk clears the command on its first frame
}

void RunWalkState(UnitMapObject* u) {
  SpriteObject* s = SpriteOf(u);
  if (u->step2 == 0) {
    s->speedX = s->speedZ = kWalkSpeed;
    if (Flying(u)) s->destY = static_cast<s16>(HighestPathLevel(u) * kHeightStep);
    VacateTile(RowOf(s), ColumnOf(s));
    NextDestination(u);
    return;
  }
  if (!s->arrived) return;
  SetSubStep(u, 0);
  NextDestination(u);
}

void ReturnToPathOrigin(UnitMapObject* u) {
  SpriteObject* s = SpriteOf(u);
  VacateTile(DestRowOf(s), DestColumnOf(s));
  // A path whose tracing found no origin (255 255) leaves the unit where it
  // stands rather than off the map.
  if (InsideMapBounds(PathBuffer[0], PathBuffer[1])) {
    s->z = static_cast<s16>((s->z & 0xFF) | (PathBuffer[0] << 8));
    s->x = static_cast<s16>((s->x & 0xFF) | (PathBuffer[1] << 8));
  }
  s->destX = s->x;
  s->destZ = s->z;
  ClaimTile(u, RowOf(s), ColumnOf(s));
  EnterState(u, UNIT_TAKE_FACING);
}

void RunTakeFacingState(UnitMapObject* u) {
  SpriteOf(u)->facing = u->unit->facing;
  OwnCommand(u)->command = 0;
  EnterState(u, UNIT_IDLE);
}

void RunChooseFacingState(UnitMapObject* u) {
  SpriteObject* s = SpriteOf(u);
  OwnCommand(u)->command = 0;
  u->animIndex = ANIM_IDLE;
  s->facing = static_cast<u16>(gState.unitSignal);
  if (actionDone == 1) {
    u->unit->facing = s->facing;
    EnterState(u, UNIT_IDLE);
  } else if (actionDone == 2) {
    s->facing = static_cast<u16>(u->savedFacing);
    EnterState(u, UNIT_IDLE);
  }
}

void StepUnitWalk(GameObject* sprite, GameObject* unitObject) {
  SpriteObject* s = ObjectView<SpriteObject>(sprite);
  UnitMapObject* u = ObjectView<UnitMapObject>(unitObject);
  switch (s->step) {
    case kWalkRest:
      s->arrived = 0;
      if (AtDestination(s)) return;
      FaceDestination(s);
      s->step = kWalkStart;
      return;
    case kWalkStart:
      if (StepUnitJump(sprite, s->destZ, s->destX, 0)) {
        u->animIndex = ANIM_WALK;
        s->step = kWalkLevel;
      } else {
        u->animIndex = ANIM_CROUCH;
        s->step = kWalkCrouch;
      }
      return;
    case kWalkLevel:
      if (StepUnitJump(sprite, 0, 0, 1)) {
        s->arrived = 1;
        s->step = kWalkRest;
      }
      return;
    case kWalkCrouch:
      if (!s->animDone) return;
      s->step = kWalkLeap;
      [[fallthrough]];
    case kWalkLeap:
      if (StepUnitJump(sprite, 0, 0, 1)) {
        u->animIndex = ANIM_LANDING;
        s->step = kWalkLand;
      }
      return;
    case kWalkLand:
      if (!s->animDone) return;
      s->arrived = 1;
      s->step = kWalkRest;
      return;
    default:
      s->step = kWalkRest;
      return;
  }
}

void StepUnitFlight(GameObject* sprite, GameObject* unitObject) {
  SpriteObject* s = ObjectView<SpriteObject>(sprite);
  UnitMapObject* u = ObjectView<UnitMapObject>(unitObject);
  const int destLevelY = TileLevel(DestRowOf(s), DestColumnOf(s)) * kHeightStep;
  auto alongStep = [&](bool last) { return static_cast<u16>((s->facing >> 9) + (last ? 4 : 3)); };
  auto endLeg = [&] {
    s->arrived = 1;
    s->step = kFlyStart;
  };
  // Moves one axis toward its destination; true once there.
  auto move = [](s16& at, s16& speed, s16 dest, int sign) {
    speed = static_cast<s16>(speed + kSpeedGain);
    at = static_cast<s16>(at + sign * speed);
    if (sign > 0 ? at < dest : at > dest) return false;
    at = dest;
    return true;
  };
  switch (s->step) {
    case kFlyIdle:
      s->arrived = 0;
      s->step = kFlyStart;
      [[fallthrough]];
    case kFlyStart:
      if (AtDestination(s)) return;
      u->animIndex = ANIM_WALK;
      s->speedY = kRiseSpeed;
      FaceDestination(s);
      if (s->y < s->destY)
        s->step = kFlyRise;
      else
        s->step = alongStep(destLevelY < s->y && LastLeg(u));
      return;
    case kFlyRise:
      s->y = static_cast<s16>(s->y + s->speedY);
      s->speedY = static_cast<s16>(s->speedY + kVerticalGain);
      if (s->y >= s->destY) {
        s->y = s->destY;
        s->step = alongStep(LastLeg(u));
      }
      return;
    case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: {
      const int dir = (s->step - kFlyAlong) / 2;  // 0 +z, 1 +x, 2 -z, 3 -x
      const bool alongZ = dir == 0 || dir == 2;
      const int sign = dir < 2 ? 1 : -1;
      const bool there = alongZ ? move(s->z, s->speedZ, s->destZ, sign) : move(s->x, s->speedX, s->destX, sign);
      if (!there) return;
      if ((s->step - kFlyAlong) % 2 == 0) {
        endLeg();
        return;
      }
      s->step = kFlyDescendAt;
      [[fallthrough]];
    }
    case kFlyDescendAt:
      s->destY = static_cast<s16>(destLevelY);
      s->step = kFlyDescend;
      return;
    case kFlyDescend:
      s->speedY = static_cast<s16>(s->speedY + kVerticalGain);
      s->y = static_cast<s16>(s->y - s->speedY);
      if (s->y <= s->destY) {
        s->y = s->destY;
        endLeg();
      }
      return;
    default:
      s->step = kFlyStart;
      return;
  }
}

}  // namespace KS_EDITION_NS
