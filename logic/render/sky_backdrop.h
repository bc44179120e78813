// The sky behind the battle map: 12 tiles of the map's 128 x 128 sky sprite
// in entry 0 of the ordering table, drifting a pixel a frame and shifting as
// the camera turns (16 yaw units a pixel) and tilts (32 pitch units a pixel).
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SKY_BACKDROP = 405;
inline constexpr int BACKDROP_MAPS = 69;            // maps 0..68
inline constexpr s16 BACKDROP_DEFAULT_SPRITE = 329;  // any later map

// Kind 405; it is never drawn itself.
struct SkyBackdrop {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;
  u16 param;
  s16 x;  // its high byte carries the drift
  s16 y, z;
  s16 prevYaw;  // the camera angles of the previous frame
  s16 prevPitch;
  s16 scrollU;  // 0..127
  s16 scrollV;
};
static_assert(IsObjectView<SkyBackdrop>());

extern const s16 BackdropSpriteTable[BACKDROP_MAPS];
s16 BackdropSprite(int map);  // 329 past the table
void RunSkyBackdrop(GameObject* o);

}  // namespace KS_EDITION_NS
