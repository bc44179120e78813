/*
 * Runs a treasure chest as a per-frame state machine. Step 0 snaps it to its tile's centre, marks
 * the unit map, swaps the tile's terrain code and closes the lid. Step 1 polls the tile's
 * TileCommand cell until a handover request opens it: the terrain is restored, a flare with the
 * item icon or a puff emitter is spawned, and a sound plays. The lid then swings open, and an item
 * window is shown until a timeout or Circle, or an enemy is released for an empty chest. Free
 * clears the cell and sets the shared effectDone flag that Open cleared; every step that keeps the
 * chest alive draws it.
 */
#include "logic/story/treasure_chest.h"

#include "host/gte/gte.h"
#include "host/start/pad.h"
#include "logic/stage/deployment.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/unit_creation.h"
#include "logic/stage/highlight_layers.h"
#include "logic/combat/item_messages.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/map_effects.h"
#include "logic/render/map_view.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/story/map_objects.h"
#include "logic/stage/scene_helpers.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

constexpr u16 kSoundItem = 804;
constexpr u16 kSoundEmpty = 900;
constexpr int kItemIconBase = 727;
constexpr u32 kCircle = 0x20;
constexpr int kChestOpenSide = 2;  // the opener stands in the chest's row

// Level and eighth argument of the enemy an empty chest releases, by map.
struct ChestEnemy {
  int level, value;
};
// Maps 0..9 and maps 27, 34 and 36 have their own values; any other map gets level 1, and the
// value is 0 only on map 39.
ChestEnemy ChestEnemyOf(int map) {
  if (map <= 9) return {10, 0};
  if (map == 27) return {18, 8};
  if (map == 34) return {21, 12};
  if (map == 36) return {23, 15};
  return {1, map == 39 ? 0 : 1};
}

// The position is cast to u16 first, so the shift takes the high byte without sign extension.
int ChestRow(const ChestObject* c) { return static_cast<u16>(c->z) >> 8; }
int ChestColumn(const ChestObject* c) { return static_cast<u16>(c->x) >> 8; }

// The chest's cell of the grids; the placer only puts chests on the grid.
TileCommand* Cell(const ChestObject* c) { return TileCommandAt(ChestRow(c), ChestColumn(c)); }
// Each column takes two bytes of a unit-map row; byte 1 holds the tile's info code.
u8* UnitCell(int row, int column) { return gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2; }

// Closed lid, as {z, y}: the top edge is at z ± 64 and y + 208, the rim at z ± 112 and y + 128,
// the box's top.
void CloseLid(ChestObject* c) {
  const s16 z = c->z, y = c->y;
  const s16 closed[4][2] = {{static_cast<s16>(z - 64), static_cast<s16>(y + 208)},
                            {static_cast<s16>(z + 64), static_cast<s16>(y + 208)},
                            {static_cast<s16>(z - 112), static_cast<s16>(y + 128)},
                            {static_cast<s16>(z + 112), static_cast<s16>(y + 128)}};
  for (int i = 0; i < 4; ++i) {
    c->lid[i][0] = closed[i][0];
    c->lid[i][1] = closed[i][1];
  }
}

void Open(ChestObject* c) {
  const int row = ChestRow(c), column = ChestColumn(c);
  HeightCell(row, column)[1] = c->savedTerrain;
  UnitCell(row, column)[1] = 0;
  // The lid starts opening at -192 per frame, the start of SwingLid's trace.
  c->lidSpeed = -192;
  // Step 2 waits three frames before the lid moves.
  c->counter = 3;
  effectDone = 0;
  GameObject* self = AsObject(c);
  if (c->param & 0xFF) {
    GameObject* icon = SpawnAt(self, KIND_FLARE);
    ObjectView<MapEffect>(icon)->childSprite = static_cast<s16>((c->param & 0xFF) + kItemIconBase);
    IssueSoundCommand(kSoundItem);
  } else {
    SpawnAt(self, KIND_PUFF_EMITTER);
    // Only an empty chest clears screenDone; step 7 sets it again once the enemy is out.
    gState.screenDone = 0;
    IssueSoundCommand(kSoundEmpty);
  }
  c->step = 2;
}

void ReadRequest(ChestObject* c) {
  TileCommand* cell = Cell(c);
  switch (cell->command) {
    case REQUEST_ITEM_HANDOVER: Open(c); return;
    case REQUEST_ITEM:
      cell->command = 0;
      // The item request is answered by writing the item's low byte into the cell and clearing the
      // command.
      cell->argument = static_cast<u8>(c->param);
      return;
    case REQUEST_FACE_OPENER:
      cell->command = 0;
      c->lidSide = cell->argument;
      // Beside the opener, the lid falls toward -z when nothing stands in
      // the row before the chest.
      if (c->lidSide == kChestOpenSide && ChestRow(c) > 0 && UnitCell(ChestRow(c) - 1, ChestColumn(c))[1] == 0)
        c->lidSide = 0;
      return;
    default: return;
  }
}

void SwingLid(ChestObject* c) {
  // The speed falls by 16 each frame. From -192 the angle reaches -1792 on the seventh frame, is
  // clamped to -1536 and bounces back at 152.
  c->lidSpeed = static_cast<s16>(c->lidSpeed - 16);
  c->lidAngle = static_cast<s16>(c->lidAngle + c->lidSpeed);
  if (c->lidAngle < CHEST_LID_OPEN) {
    c->lidAngle = CHEST_LID_OPEN;
    c->lidSpeed = static_cast<s16>(-c->lidSpeed >> 1);  // a damped bounce
  }
  SwingChestLid(c, c->lidAngle, c->lidSide);
}

void ReleaseEnemy(ChestObject* c) {
  c->counter = 30;
  const int map = gState.mapNum;
  // Only the first line-up slot with the chest-enemy type is used.
  for (int slot = 0; slot < LINEUP_SLOTS; ++slot) {
    if (gLineupTypes[slot] != LINEUP_TYPE_CHEST_ENEMY) continue;
    const ChestEnemy e = ChestEnemyOf(map);
    CreateUnitFromType(slot, ChestRow(c), ChestColumn(c), e.level, 2, Cell(c)->facing, 99, e.value, 99);
    break;
  }
  // Without the type nothing is released; the chest still ends as usual.
  c->step = 7;
}

void Free(ChestObject* c) {
  // The command is cleared so the cell reads empty after the chest is gone.
  Cell(c)->command = 0;
  effectDone = 1;
  c->kind = 0;
}

// Draws the ten quads of box and lid through a borrowed record.
void DrawChest(ChestObject* c) {
  if (!gPrimBuffer || IsOutsideViewWindow(AsObject(c))) return;
  GameObject* q = BorrowScratchRecord();
  SpriteDrawFields* d = Drawn(q);
  d->hidden = 0;
  d->depthBias = 2;
  const u8* range = gRangeLayer;
  // Palette 3 is used where the range layer marks the chest's tile.
  d->palette = range && range[ChestRow(c) * TILE_MAP_COLUMNS + ChestColumn(c)] ? 3 : 0;
  const s16 x = c->x, y = c->y, z = c->z;
  auto quad = [&](int sprite, std::initializer_list<s16> corners) {
    d->spriteId = static_cast<s16>(sprite);
    int i = 0;
    for (s16 v : corners) d->corners[i++] = v;
    DrawCornerQuadAveraged(gPrimBuffer->ot, q);
  };
  // The box spans x and z ± 112 around the tile centre, from y up to y + 128.
  const s16 xl = static_cast<s16>(x - 112), xr = static_cast<s16>(x + 112);
  const s16 zf = static_cast<s16>(z - 112), zb = static_cast<s16>(z + 112), top = static_cast<s16>(y + 128);
  quad(323, {xl, zf, top, xr, zf, top, xl, zf, y, xr, zf, y});
  quad(323, {xl, zb, top, xr, zb, top, xl, zb, y, xr, zb, y});
  quad(321, {xr, zf, top, xr, zb, top, xr, zf, y, xr, zb, y});
  quad(321, {xl, zf, top, xl, zb, top, xl, zf, y, xl, zb, y});
  // The lid's {z, y} points span the box's full x width; sides use the same points at xl and xr.
  const s16(*p)[2] = c->lid;
  quad(322, {xl, p[0][0], p[0][1], xr, p[0][0], p[0][1], xl, p[2][0], p[2][1], xr, p[2][0], p[2][1]});
  quad(322, {xl, p[1][0], p[1][1], xr, p[1][0], p[1][1], xl, p[3][0], p[3][1], xr, p[3][0], p[3][1]});
  quad(321, {xr, p[0][0], p[0][1], xr, p[1][0], p[1][1], xr, p[2][0], p[2][1], xr, p[3][0], p[3][1]});
  quad(321, {xl, p[0][0], p[0][1], xl, p[1][0], p[1][1], xl, p[2][0], p[2][1], xl, p[3][0], p[3][1]});
  quad(320, {xr, p[1][0], p[1][1], xl, p[1][0], p[1][1], xr, p[0][0], p[0][1], xl, p[0][0], p[0][1]});
  quad(320, {xl, zf, y, xr, zf, y, xl, zb, y, xr, zb, y});
}

}  // namespace

void SwingChestLid(ChestObject* c, int a, int side) {
  auto cosine = [](int angle) { return rcos(angle & 0xFFF); };
  // Side 0 hinges at P2; the other side mirrors z and hinges at P3.
  const int sign = side == 0 ? 1 : -1;
  s16(*p)[2] = c->lid;
  const int hinge = side == 0 ? 2 : 3;
  // The rim, then the top edge near the hinge, then the far top edge.
  const int rim = side == 0 ? 3 : 2, nearTop = side == 0 ? 0 : 1, farTop = side == 0 ? 1 : 0;
  const int hz = p[hinge][0], hy = p[hinge][1];
  // The rim swings on a radius of 7 * 4096 / 128 = 224. At angle 0 it sits 224 from the hinge in z
  // and level with it, the closed width of 2 * 112.
  p[rim][0] = static_cast<s16>(hz + sign * ((cosine(a) * 7) >> 7));
  p[rim][1] = static_cast<s16>(hy + ((cosine(a + 1024) * 7) >> 7));
  p[nearTop][0] = static_cast<s16>(hz + sign * ((cosine(a - 640) * 3) >> 7));
  p[nearTop][1] = static_cast<s16>(hy + ((cosine(a + 384) * 3) >> 7));
  p[farTop][0] = static_cast<s16>(hz + sign * ((cosine(a - 256) * 3) >> 6));
  p[farTop][1] = static_cast<s16>(hy + ((cosine(a + 768) * 3) >> 6));
}

void RunTreasureChest(GameObject* o) {
  ChestObject* c = ObjectView<ChestObject>(o);
  switch (c->step) {
    case 0: {
      // The chest is snapped to the tile centre, 0x80 inside the high-byte tile.
      c->x = static_cast<s16>((c->x & 0xFF00) | 0x80);
      c->z = static_cast<s16>((c->z & 0xFF00) | 0x80);
      const int row = ChestRow(c), column = ChestColumn(c);
      UnitCell(row, column)[1] = TILE_INFO_CHEST;
      c->savedTerrain = HeightCell(row, column)[1];
      // The tile's terrain code is saved before it is overwritten; Open puts it back.
      HeightCell(row, column)[1] = TERRAIN_UNDER_CHEST;
      c->y = TileHeightAt(row, column);
      CloseLid(c);
      c->step = 1;
      break;
    }
    case 1: ReadRequest(c); break;
    case 2:
      if (--c->counter == 0) {
        c->counter = 75;
        c->step = 3;
      }
      break;
    case 3:
      // The lid swings for 74 frames; on the 75th the result is shown.
      if (--c->counter != 0) {
        SwingLid(c);
        break;
      }
      if ((c->param & 0xFF) == 0) {
        c->step = 6;
        break;
      }
      // The cell's argument, as the last request left it, chooses between the two item messages.
      if (Cell(c)->argument != 0)
        ShowItemReceivedOrStored(c->param & 0xFF, CHEST_WINDOW, 0);
      else
        ShowItemReceived(c->param & 0xFF, CHEST_WINDOW, 0);
      c->counter = 50;
      c->step = 4;
      break;
    case 4:
      // The window closes after 50 frames, or sooner when Circle is pressed.
      if (--c->counter == 0 || (gPadPressed & kCircle)) {
        CloseWindow(CHEST_WINDOW);
        c->step = 5;
      }
      break;
    // Free returns before the draw, so a freed chest is not drawn.
    case 5: Free(c); return;
    case 6: ReleaseEnemy(c); break;
    case 7:
      if (--c->counter == 0) {
        // After 30 frames of the released enemy, screenDone is set and the chest is freed.
        gState.screenDone = 1;
        Free(c);
        return;
      }
      break;
    default: break;
  }
  DrawChest(c);
}

}  // namespace KS_EDITION_NS
