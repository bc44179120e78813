/*
 * Moves terrain tiles up and down to make and move a stepped hill. A hill builder spawns one tile
 * mover for the centre and then, after waits, rings of movers at growing distance, each ring one
 * 16-unit level less. Each mover shifts its tile's top by a step a frame and frees itself. RunHill
 * keeps the hill's place and alternates between lowering it where it stands and raising it at the
 * map-event column and row, driven by the stage byte the command objects write. It learns a
 * builder has finished when the linked slot no longer holds that builder's kind.
 */
#include "logic/story/terrain_raisers.h"

#include "logic/stage/stage_grids.h"
#include "logic/core/game_state.h"
#include "logic/stage/map_tiles.h"
#include "logic/stage/mesh_heights.h"

namespace KS_EDITION_NS {

namespace terrain_raisers {

constexpr int kLevelUnits = 16;
enum HillStep : u16 { kHillSetUp = 0, kHillLowering = 1, kHillRaising = 2 };
enum HillSubStep : u16 { kWaitStage = 0, kWaitBuilder = 1 };

TerrainRaiser* RaiserOf(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<TerrainRaiser>(o, where); }
// x was set to column << 8 | 0x80, so the high byte is the column; the s8 cast makes it signed.
int ColumnOf(const GameObject* o) { return static_cast<s8>(o->x >> 8); }
int RowOf(const GameObject* o) { return static_cast<s8>(o->z >> 8); }

void SetSideTextures(MapTile* tile, s16 texture) {
  for (int face = 1; face <= 4; ++face) tile->faceSprites[face] = texture;
}

// Kinds 667 and 669: one tile top, `stepSize` a frame, the last step what is left.
void MoveTop(GameObject* o, bool raising) {
  TerrainRaiser* m = RaiserOf(o);
  const int row = RowOf(o), column = ColumnOf(o);
  MapTile* tile = MapTileAt(row, column);
  if (!tile) {  // off the mesh: nothing to move
    o->kind = 0;
    return;
  }
  if (m->step == 0) {
    if (raising) SetSideTextures(tile, RAISED_SIDE_TEXTURE);
    m->step = 1;
  }
  if (m->step == 1) {
    // Raising works with negative numbers, so the comparison flips. With a step of 8, lowering 20
    // moves 8, then 8, then the last 4; a remainder equal to one step also goes to the last
    // branch.
    const bool more = raising ? m->remaining < m->stepSize : m->remaining > m->stepSize;
    if (more) {
      AddFaceHeight(tile, 0, m->stepSize);
      m->remaining = static_cast<s16>(m->remaining - m->stepSize);
    } else {
      AddFaceHeight(tile, 0, m->remaining);
      m->remaining = 0;
      m->step = 2;
    }
    // Normals and the height byte follow every step, so the tile reads right on each frame of the
    // move.
    ComputeTileFaceNormals(tile);
    RefreshTileHeightByte(row, column);
    return;
  }
  // This runs on the frame after the last step: a sunk tile gets side texture 0, and the full
  // height and normals are recomputed before the mover frees itself.
  if (!raising) SetSideTextures(tile, 0);
  ComputeTileHeight(row, column);
  ComputeTileFaceNormals(tile);
  o->kind = 0;
}

// The ring at distance r round (column, row): four runs of `length` tiles.
void SpawnRing(int column, int row, int r, int length, int total) {
  // Each run starts at one corner of the diamond |dc| + |dr| = r. With length equal to r, the four
  // runs cover its 4r tiles once each; for example, r = 1 gives the four neighbours.
  for (int i = 0; i < length; ++i) {
    SpawnTileMover(column - r + i, row + i, total);
    SpawnTileMover(column + i, row + r - i, total);
    SpawnTileMover(column + r - i, row - i, total);
    SpawnTileMover(column - i, row - r + i, total);
  }
}

// Kinds 666 and 668: a centre, then a ring every 9 frames, one level lower each.
void BuildHill(GameObject* o, bool lower) {
  TerrainRaiser* b = RaiserOf(o);
  // Positive totals spawn sinkers and negative ones risers (see SpawnTileMover), so the sign alone
  // picks the direction.
  const int sign = lower ? 1 : -1;
  const int column = ColumnOf(o), row = RowOf(o);
  switch (b->step) {
    case 0:
      // With levels 3 and lowering, the centre moves 48, ring 1 moves 32 and ring 2 moves 16; then
      // levels reaches 0 and the builder frees itself. A tile at distance d moves (3 - d) * 16.
      SpawnTileMover(column, row, sign * kLevelUnits * b->levels);
      b->ringLength = 1;
      b->ringRadius = 1;
      b->wait = 0;
      b->levels = static_cast<s16>(b->levels - 1);
      b->step = 1;
      return;
    case 1:
      if (++b->wait < HILL_RING_WAIT) return;
      b->wait = 0;
      b->step = 2;
      return;
    case 2:
      // No ring is spawned at level 0. Ring radius and length start at 1 and rise together, so
      // they stay equal.
      if (b->levels <= 0) {
        b->step = 4;
        return;
      }
      if (b->ringLength > 0) SpawnRing(column, row, b->ringRadius, b->ringLength, sign * kLevelUnits * b->levels);
      b->step = 3;
      return;
    case 3:
      if (++b->wait < HILL_RING_WAIT) return;
      b->levels = static_cast<s16>(b->levels - 1);
      b->wait = 0;
      b->ringLength = static_cast<s16>(b->ringLength + 1);
      b->ringRadius = static_cast<s16>(b->ringRadius + 1);
      b->step = 2;
      return;
    case 4:
      o->kind = 0;
      return;
    default:
      return;
  }
}

// True once the builder frees itself after spawning its last ring, while that ring's movers may
// still be moving; a failed spawn (null link) counts as done at once.
bool BuilderDone(const TerrainRaiser* h, u16 kind) { return !h->link || h->link->kind != kind; }

// Kind 670.
void RunHill(GameObject* o) {
  TerrainRaiser* h = RaiserOf(o);
  u8* bytes = gState.mapEventBytes;
  switch (h->step) {
    case kHillSetUp:
      // Stage 0 means the hill has not moved yet, so it starts at its home; otherwise it is
      // rebuilt where the bytes last placed it.
      if (bytes[MAP_EVENT_STAGE] == 0) {
        h->hillColumn = HILL_HOME_COLUMN;
        h->hillRow = HILL_HOME_ROW;
      } else {
        h->hillColumn = bytes[MAP_EVENT_COLUMN];
        h->hillRow = bytes[MAP_EVENT_ROW];
      }
      // Builds the whole hill at once for set-up, with no movers.
      RaiseTileDiamond(h->hillColumn, h->hillRow, HILL_LEVELS);
      h->step = kHillLowering;
      h->step2 = kWaitStage;
      return;
    case kHillLowering:
      if (h->step2 == kWaitStage) {
        // Stage 2 lowers the hill at its stored place; clearing the busy byte afterwards lets the
        // event code go on.
        if (bytes[MAP_EVENT_STAGE] != 2) return;
        h->link = SpawnHillBuilder(h->hillColumn, h->hillRow, HILL_LEVELS, true);
        h->step2 = kWaitBuilder;
        return;
      }
      if (!BuilderDone(h, KIND_HILL_LOWERER)) return;
      bytes[MAP_EVENT_BUSY] = 0;
      h->step = kHillRaising;
      h->step2 = kWaitStage;
      return;
    case kHillRaising:
      if (h->step2 == kWaitStage) {
        if (bytes[MAP_EVENT_STAGE] != 1) return;
        // The new place is read only when raising, so lowering always happens where the hill last
        // stood.
        h->hillColumn = bytes[MAP_EVENT_COLUMN];
        h->hillRow = bytes[MAP_EVENT_ROW];
        h->link = SpawnHillBuilder(h->hillColumn, h->hillRow, HILL_LEVELS, false);
        h->step2 = kWaitBuilder;
        return;
      }
      if (!BuilderDone(h, KIND_HILL_RAISER)) return;
      bytes[MAP_EVENT_BUSY] = 0;
      h->step = kHillLowering;
      h->step2 = kWaitStage;
      return;
    default:
      return;
  }
}

void CommandHill(GameObject* o) {
  u8* bytes = gState.mapEventBytes;
  // The start kind spawns the hill controller and sets stage 1 at column 8, row 6; any other kind
  // only sets stage 2. Either way the command frees itself in its first frame.
  if (o->kind == KIND_HILL_START) {
    GameObject* hill = SpawnObject();
    if (!IsDummyObject(hill)) hill->kind = KIND_MOVING_HILL;
    bytes[MAP_EVENT_STAGE] = 1;
    bytes[MAP_EVENT_ROW] = 6;
    bytes[MAP_EVENT_COLUMN] = 8;
  } else {
    bytes[MAP_EVENT_STAGE] = 2;
  }
  o->kind = 0;
}

void SpawnHillAtLink(GameObject* o) {
  // Without a linked object there is no tile to raise.
  if (const GameObject* l = RaiserOf(o)->link) SpawnHillBuilder(ColumnOf(l), RowOf(l), HILL_LEVELS, false);
  o->kind = 0;
}

}  // namespace terrain_raisers

GameObject* SpawnTileMover(int column, int row, int total) {
  // The u8 casts also catch negative indices (-1 is tested as 255). An out-of-range tile or a full
  // pool gives null and no mover, which clips rings at the limit.
  if (static_cast<u8>(column) >= HILL_TILE_LIMIT || static_cast<u8>(row) >= HILL_TILE_LIMIT) return nullptr;
  GameObject* o = SpawnObject();
  if (IsDummyObject(o)) return nullptr;
  // A total of 0 makes a sinker that adds 0 and frees itself on the next frame.
  const bool raise = total < 0;
  o->kind = raise ? KIND_TILE_RISER : KIND_TILE_SINKER;
  // The 0x80 places the mover at the tile's centre; ColumnOf and RowOf read back only the high
  // byte.
  o->x = static_cast<s16>((column << 8) | 0x80);
  o->z = static_cast<s16>((row << 8) | 0x80);
  TerrainRaiser* m = ObjectView<TerrainRaiser>(o);
  m->remaining = static_cast<s16>(total);
  m->stepSize = raise ? -MOVER_STEP : MOVER_STEP;
  return o;
}

GameObject* SpawnHillBuilder(int column, int row, int levels, bool lower) {
  GameObject* o = SpawnObject();
  if (IsDummyObject(o)) return nullptr;
  o->kind = lower ? KIND_HILL_LOWERER : KIND_HILL_RAISER;
  o->x = static_cast<s16>(column << 8 | 0x80);
  o->z = static_cast<s16>(row << 8 | 0x80);
  ObjectView<TerrainRaiser>(o)->levels = static_cast<s16>(levels);
  return o;
}

// The kind entry points; each only picks the direction or the routine.
void RunTileSinker(GameObject* o) { terrain_raisers::MoveTop(o, false); }
void RunTileRiser(GameObject* o) { terrain_raisers::MoveTop(o, true); }
void RunHillLowerer(GameObject* o) { terrain_raisers::BuildHill(o, true); }
void RunHillRaiser(GameObject* o) { terrain_raisers::BuildHill(o, false); }
void RunMovingHill(GameObject* o) { terrain_raisers::RunHill(o); }
void RunHillCommand(GameObject* o) { terrain_raisers::CommandHill(o); }
void RunHillSpawner(GameObject* o) { terrain_raisers::SpawnHillAtLink(o); }

}  // namespace KS_EDITION_NS
