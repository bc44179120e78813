/*
 * Scrolls and draws the map's sky backdrop. Each frame RunSkyBackdrop adds a one-pixel drift and
 * the change in camera yaw and pitch since the last frame, wraps the scroll into 0..127, and draws
 * a 4 x 3 grid of tiles through a borrowed scratch record.
 */
#include "logic/render/sky_backdrop.h"

#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprites.h"

namespace KS_EDITION_NS {

// Sprite ids, indexed by gState.mapNum.
const s16 BackdropSpriteTable[BACKDROP_MAPS] = {
    330, 330, 330, 330, 330, 330, 329, 329, 324, 329, 311, 328, 325, 324, 326, 324, 311, 328, 326, 325, 329, 330,
    327, 327, 311, 328, 325, 329, 326, 311, 324, 329, 328, 326, 324, 325, 326, 327, 328, 324, 328, 328, 325, 329,
    329, 329, 329, 329, 329, 329, 329, 329, 329, 329, 329, 329, 329, 329,  // maps 44..57
    330, 329, 329, 329, 329, 328, 330, 330, 330, 330, 330};               // maps 58..68

namespace {
constexpr int kSkyCell = 128;
constexpr int kColumns = 4;
constexpr int kRows = 3;
}  // namespace

s16 BackdropSprite(int map) {
  return map >= 0 && map < BACKDROP_MAPS ? BackdropSpriteTable[map] : BACKDROP_DEFAULT_SPRITE;
}

void RunSkyBackdrop(GameObject* o) {
  SkyBackdrop* s = ObjectView<SkyBackdrop>(o);
  if (s->step == 0) s->step = 1;
  // Adding 256 and taking the high byte gives a drift of 1 each frame; x is then cut back to its
  // low byte.
  s->x = static_cast<s16>(s->x + 256);
  const int drift = s->x >> 8;
  if (s->x & 0xFF00) s->x = static_cast<s16>(s->x & 0xFF);
  const s16 yaw = MapCamera.camRot.vy;
  const s16 pitch = MapCamera.camRot.vx;
  // The s16 casts keep wrapped angle differences small. Example: yaw falling by 64 scrolls u by
  // +4.
  const int du = drift + (static_cast<s16>(s->prevYaw - yaw) >> 4);
  const int dv = static_cast<s16>(s->prevPitch - pitch) >> 5;
  s->prevYaw = yaw;
  s->prevPitch = pitch;
  // Example: 126 + 4 wraps to 2.
  s->scrollU = static_cast<s16>((s->scrollU + du) & (kSkyCell - 1));
  s->scrollV = static_cast<s16>((s->scrollV + dv) & (kSkyCell - 1));

  if (!gPrimBuffer) return;
  GameObject* rec = BorrowScratchRecord();
  SpriteDrawFields* d = Drawn(rec);
  d->spriteId = BackdropSprite(gState.mapNum);
  // Twelve tiles cover 512 x 384 around the screen whatever the scroll.
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      // With scrollU 0 the columns cover x 0..512. Rows start 128 above scrollV, so the grid
      // always overlaps the screen.
      d->x = static_cast<s16>(kSkyCell * c - s->scrollU);
      d->right = static_cast<s16>(d->x + kSkyCell);
      d->y = static_cast<s16>(s->scrollV + kSkyCell * r - kSkyCell);
      d->bottom = static_cast<s16>(d->y + kSkyCell);
      DrawBackdropTile(&gPrimBuffer->ot[0], rec);
    }
  }
}

}  // namespace KS_EDITION_NS
