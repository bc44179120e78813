/*
 * Plans and steps one sprite's hop in 8.8 fixed point. Mode 0 fills the shared UnitJumpState from
 * the sprite, the destination and the two tiles' height bytes. Each later call applies gravity,
 * moves one frame and writes the integer position back to the sprite. A new mode-0 call overwrites
 * any jump still running.
 */
#include "logic/render/unit_jump.h"

#include <cstdlib>

#include "logic/stage/stage_grids.h"
#include "logic/render/map_view.h"

namespace KS_EDITION_NS {

UnitJump UnitJumpState;
const u8 UnitJumpFrames[5] = {3, 4, 7, 8, 9};

namespace {

s8 TileHeightStep(int row, int column) {
  // Row -1 is accepted but column -1 is not. Any other tile off the grid counts as height 0.
  if (row < -1 || row > TILE_MAP_LAST_ROW || column < 0 || column >= TILE_MAP_COLUMNS) return 0;
  return static_cast<s8>(HeightCell(row, column)[0]);
}

}  // namespace

int StepUnitJump(GameObject* sprite, int destZ, int destX, int mode) {
  UnitJump& j = UnitJumpState;
  if (mode == 0) {
    j.x = sprite->x << 8;
    j.y = sprite->y << 8;
    j.z = sprite->z << 8;
    j.destX = destX << 8;
    j.destZ = destZ << 8;
    const s8 to = TileHeightStep(TileOf(static_cast<s16>(destZ)), TileOf(static_cast<s16>(destX)));
    const s8 from = TileHeightStep(TileOf(sprite->z), TileOf(sprite->x));
    // A height step is 128 world units, so it is shifted 7 + 8 bits. For example, to = 2 gives
    // 65536, which is 256 world units.
    j.destY = to << 15;
    const s8 d = static_cast<s8>(to - from);
    // Differences past the table's last entry use it.
    const int index = std::min(std::abs(static_cast<int>(d)), 4);
    j.frames = UnitJumpFrames[index];
    j.gravity = UNIT_JUMP_GRAVITY;
    const u32 n = j.frames;
    // Chosen so that n frames of (speed -= g; y += speed) land exactly on destY, since n*v -
    // g*n(n+1)/2 = destY - y. For example, level ground with n = 3 gives v = 14000, and y goes
    // 7000, 7000, 0.
    const u32 numerator = static_cast<u32>(j.destY - j.y) + static_cast<u32>(j.gravity) * n * (n + 1) / 2;
    j.verticalSpeed = static_cast<s32>(numerator / n);
    // Only one axis moves per frame. With x unchanged the hop runs along z; otherwise only x
    // steps, and z moves only in the final snap.
    if (j.x == j.destX) {
      j.stepX = 0;
      j.stepZ = (j.destZ - j.z) / static_cast<s32>(n);
    } else {
      j.stepZ = 0;
      j.stepX = (j.destX - j.x) / static_cast<s32>(n);
    }
    j.frame = 0;
    return d == 0 ? 1 : 0;
  }
  j.verticalSpeed -= j.gravity;
  j.y += j.verticalSpeed;
  j.x += j.stepX;
  j.z += j.stepZ;
  sprite->x = static_cast<s16>(j.x >> 8);
  sprite->y = static_cast<s16>(j.y >> 8);
  sprite->z = static_cast<s16>(j.z >> 8);
  if (++j.frame < j.frames) return 0;
  // The last frame snaps to the exact destination, dropping the remainder lost by the integer step
  // division.
  sprite->x = static_cast<s16>(j.destX >> 8);
  sprite->y = static_cast<s16>(j.destY >> 8);
  sprite->z = static_cast<s16>(j.destZ >> 8);
  return 1;
}

}  // namespace KS_EDITION_NS
