/*
 * Spawns a battle map's fixed objects and runs the obstacles among them. PlaceMapObjects walks the
 * list that MapObjectList picks for gState.mapNum and spawns each entry through SpawnPlaced, then
 * frees those the current state rules out. In the resume state it adds the chests, boxes and
 * blocks recorded in gSavedMapObjects. RunObstacle looks each obstacle's kind up in kObstacles.
 * Its first frame centres the object on its tile, marks the terrain and height data and snaps it
 * to the tile height; every frame after that animates and draws it.
 */
#include "logic/story/map_objects.h"

#include "logic/stage/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/animation.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/units/save_file.h"

namespace KS_EDITION_NS {

namespace {

// Entries are written {kind, row, column, param}.
constexpr MapObjectPlacement kNoObjects[] = {{}};

// Each list ends with an empty entry, whose kind of 0 stops the walk in PlaceMapObjects. Kinds
// follow map_objects.h: 40 is a chest whose last field is its item, 46 a stacking box, 591 a push
// block, and 35 an obstacle whose last field is its sprite id.
constexpr MapObjectPlacement kObjects0[] = {
    {40, 7, 11, 76}, {},
};

constexpr MapObjectPlacement kObjects1[] = {
    {572, 0, 0, 0}, {40, 8, 11, 77}, {},
};

constexpr MapObjectPlacement kObjects2[] = {
    {40, 1, 1, 0}, {40, 7, 1, 0}, {40, 13, 1, 0}, {40, 19, 1, 78}, {40, 4, 4, 0}, {40, 10, 4, 0},
    {40, 16, 4, 0}, {40, 1, 7, 0}, {40, 7, 7, 0}, {40, 13, 7, 0}, {40, 19, 7, 0}, {40, 4, 10, 0},
    {40, 10, 10, 0}, {40, 16, 10, 0}, {40, 1, 13, 0}, {40, 7, 13, 0}, {40, 13, 13, 0}, {40, 19, 13, 0},
    {40, 4, 16, 0}, {40, 16, 16, 0}, {},
};

constexpr MapObjectPlacement kObjects3[] = {
    {564, 0, 0, 0}, {46, 14, 12, 0}, {46, 14, 1, 0}, {46, 13, 6, 0}, {40, 1, 6, 79}, {},
};

constexpr MapObjectPlacement kObjects4[] = {
    {564, 0, 0, 0}, {40, 17, 2, 80}, {},
};

constexpr MapObjectPlacement kObjects5[] = {
    {40, 0, 1, 81}, {},
};

constexpr MapObjectPlacement kObjects8[] = {
    {564, 0, 0, 0}, {35, 0, 5, 226}, {35, 9, 1, 226}, {35, 9, 6, 226}, {35, 22, 5, 226}, {},
};

constexpr MapObjectPlacement kObjects10[] = {
    {35, 1, 2, 226}, {35, 13, 5, 226}, {35, 7, 9, 226}, {35, 12, 10, 226}, {35, 12, 13, 226}, {},
};

constexpr MapObjectPlacement kObjects11[] = {
    {564, 0, 0, 0}, {40, 10, 22, 1}, {40, 1, 1, 1}, {38, 8, 10, 0}, {38, 3, 16, 0}, {38, 7, 17, 0},
    {38, 4, 21, 0}, {},
};

constexpr MapObjectPlacement kObjects12[] = {
    {564, 0, 0, 0}, {40, 1, 2, 1}, {40, 16, 9, 5}, {46, 2, 2, 0}, {591, 10, 3, 0}, {591, 2, 12, 0}, {},
};

constexpr MapObjectPlacement kObjects13[] = {
    {564, 0, 0, 0}, {35, 7, 1, 226}, {35, 1, 2, 226}, {35, 9, 10, 226}, {35, 10, 16, 226}, {35, 9, 22, 226},
    {591, 10, 7, 0}, {},
};

constexpr MapObjectPlacement kObjects14[] = {
    {42, 0, 0, 0}, {35, 9, 3, 312}, {35, 2, 4, 312}, {35, 16, 4, 312}, {35, 7, 8, 312}, {35, 15, 8, 312},
    {35, 9, 12, 312}, {35, 15, 13, 312}, {35, 2, 16, 312}, {},
};

constexpr MapObjectPlacement kObjects15[] = {
    {565, 0, 0, 0}, {},
};

constexpr MapObjectPlacement kObjects16[] = {
    {46, 2, 4, 0}, {46, 2, 4, 0}, {40, 5, 1, 3}, {40, 5, 14, 1}, {46, 9, 15, 0}, {},
};

constexpr MapObjectPlacement kObjects17[] = {
    {46, 16, 2, 0}, {564, 0, 0, 0}, {40, 15, 1, 9}, {40, 1, 1, 5}, {591, 3, 6, 0}, {591, 15, 17, 0},
    {35, 2, 2, 304}, {35, 1, 3, 304}, {35, 12, 3, 304}, {35, 1, 14, 304}, {35, 16, 16, 304}, {35, 12, 19, 304},
    {},
};

constexpr MapObjectPlacement kObjects18[] = {
    {411, 0, 0, 0}, {35, 7, 2, 312}, {35, 26, 1, 312}, {35, 20, 4, 312}, {35, 20, 10, 312}, {35, 11, 11, 312},
    {},
};

constexpr MapObjectPlacement kObjects19[] = {
    {564, 0, 0, 0}, {591, 3, 14, 0}, {591, 12, 14, 0}, {40, 1, 16, 9}, {40, 14, 16, 3}, {35, 1, 12, 304},
    {35, 5, 10, 304}, {35, 4, 22, 304}, {35, 11, 29, 304}, {35, 13, 21, 304}, {35, 14, 13, 304}, {},
};

constexpr MapObjectPlacement kObjects21[] = {
    {564, 0, 0, 0}, {35, 4, 4, 304}, {35, 18, 4, 304}, {35, 4, 9, 304}, {35, 15, 12, 304}, {35, 4, 15, 304},
    {35, 9, 15, 304}, {},
};

constexpr MapObjectPlacement kObjects22[] = {
    {566, 0, 0, 0}, {36, 8, 8, 0}, {},
};

constexpr MapObjectPlacement kObjects24[] = {
    {40, 0, 1, 2}, {40, 16, 17, 5}, {591, 16, 2, 0}, {591, 16, 16, 0}, {591, 6, 5, 0}, {46, 3, 2, 0},
    {46, 3, 2, 0}, {564, 0, 0, 0}, {},
};

constexpr MapObjectPlacement kObjects25[] = {
    {40, 1, 1, 4}, {40, 15, 6, 2}, {591, 1, 7, 0}, {591, 15, 7, 0}, {591, 12, 12, 0}, {591, 13, 4, 0},
    {564, 0, 0, 0}, {35, 18, 2, 226}, {35, 5, 4, 226}, {35, 6, 9, 226}, {35, 18, 12, 226}, {},
};

constexpr MapObjectPlacement kObjects26[] = {
    {564, 0, 0, 0}, {46, 4, 42, 0}, {35, 4, 2, 226}, {35, 7, 6, 226}, {35, 8, 12, 226}, {35, 2, 13, 226},
    {35, 4, 13, 226}, {35, 3, 15, 226}, {35, 3, 17, 226}, {35, 2, 18, 226}, {35, 8, 21, 226}, {35, 7, 22, 226},
    {35, 8, 24, 226}, {35, 1, 32, 226}, {35, 11, 32, 226}, {35, 1, 35, 226}, {35, 8, 43, 226},
    {35, 1, 46, 226}, {35, 4, 46, 226}, {35, 3, 14, 226}, {35, 2, 16, 226}, {35, 7, 19, 226}, {35, 8, 20, 226},
    {35, 7, 23, 226}, {35, 8, 25, 226}, {35, 9, 30, 226}, {},
};

constexpr MapObjectPlacement kObjects27[] = {
    {415, 5, 7, 0}, {415, 10, 15, 0}, {40, 7, 3, 2}, {40, 14, 1, 50}, {40, 3, 6, 30}, {40, 3, 8, 0},
    {40, 3, 14, 2}, {40, 4, 16, 0}, {},
};

constexpr MapObjectPlacement kObjects28[] = {
    {591, 18, 11, 0}, {},
};

constexpr MapObjectPlacement kObjects29[] = {
    {40, 6, 1, 10}, {40, 12, 1, 6}, {564, 0, 0, 0}, {46, 8, 6, 0}, {38, 2, 5, 0}, {38, 11, 7, 0},
    {38, 19, 8, 0}, {38, 22, 8, 0}, {38, 19, 11, 0}, {38, 22, 11, 0}, {38, 11, 12, 0}, {38, 1, 14, 0},
    {37, 3, 17, 0}, {},
};

constexpr MapObjectPlacement kObjects30[] = {
    {564, 0, 0, 0}, {591, 3, 6, 0}, {591, 21, 4, 0}, {35, 1, 1, 303}, {35, 6, 1, 303}, {35, 12, 0, 303},
    {35, 11, 3, 303}, {35, 22, 5, 303}, {35, 18, 7, 303}, {35, 10, 10, 303}, {35, 22, 9, 303},
    {35, 2, 11, 303}, {35, 6, 12, 303}, {35, 17, 11, 303}, {35, 18, 13, 303}, {35, 22, 13, 303},
    {35, 0, 15, 303}, {35, 7, 16, 303}, {35, 17, 16, 303}, {35, 22, 17, 303}, {35, 19, 18, 303},
    {35, 9, 19, 303}, {},
};

constexpr MapObjectPlacement kObjects32[] = {
    {568, 0, 0, 0}, {},
};

constexpr MapObjectPlacement kObjects33[] = {
    {569, 0, 0, 0}, {40, 5, 1, 56}, {40, 21, 19, 7}, {35, 1, 2, 312}, {35, 6, 3, 312}, {35, 13, 3, 312},
    {35, 17, 1, 312}, {35, 20, 6, 312}, {35, 1, 8, 312}, {35, 18, 14, 312}, {35, 3, 16, 312}, {35, 7, 21, 312},
    {35, 18, 21, 312}, {},
};

constexpr MapObjectPlacement kObjects34[] = {
    {565, 0, 0, 0}, {591, 20, 13, 0}, {40, 1, 4, 62}, {40, 1, 13, 0}, {46, 18, 7, 0}, {35, 0, 3, 303},
    {35, 2, 9, 303}, {35, 2, 14, 303}, {35, 0, 17, 303}, {},
};

constexpr MapObjectPlacement kObjects35[] = {
    {449, 0, 0, 0}, {35, 1, 1, 302}, {35, 13, 4, 302}, {35, 4, 5, 302}, {35, 10, 6, 302}, {35, 14, 8, 302},
    {35, 3, 18, 302}, {35, 12, 18, 302}, {35, 11, 22, 302}, {35, 2, 25, 302}, {35, 8, 28, 302}, {},
};

constexpr MapObjectPlacement kObjects36[] = {
    {40, 11, 11, 0}, {},
};

constexpr MapObjectPlacement kObjects37[] = {
    {572, 0, 0, 0}, {46, 14, 10, 0}, {46, 14, 10, 0}, {46, 14, 10, 0}, {46, 16, 11, 0}, {40, 13, 10, 41}, {},
};

constexpr MapObjectPlacement kObjects38[] = {
    {564, 0, 0, 0}, {591, 1, 28, 0}, {},
};

constexpr MapObjectPlacement kObjects39[] = {
    {564, 0, 0, 0}, {40, 12, 9, 11}, {40, 0, 6, 87}, {},
};

constexpr MapObjectPlacement kObjects40[] = {
    {564, 0, 0, 0}, {591, 6, 22, 0}, {591, 7, 22, 0}, {39, 2, 2, 0}, {39, 9, 4, 0}, {39, 9, 8, 0},
    {39, 12, 12, 0}, {39, 8, 25, 0}, {39, 5, 25, 0}, {39, 0, 33, 0}, {39, 13, 33, 0}, {},
};

constexpr MapObjectPlacement kObjects41[] = {
    {564, 0, 0, 0}, {40, 2, 3, 37}, {40, 8, 5, 6}, {40, 13, 20, 7}, {591, 10, 11, 0}, {591, 11, 11, 0},
    {591, 6, 12, 0}, {591, 9, 13, 0}, {591, 4, 14, 0}, {591, 7, 14, 0}, {35, 6, 1, 226}, {35, 9, 3, 226},
    {35, 5, 7, 226}, {35, 13, 10, 226}, {35, 11, 16, 226}, {35, 3, 17, 226}, {35, 5, 20, 226}, {},
};

constexpr MapObjectPlacement kObjects42[] = {
    {564, 0, 0, 0}, {37, 8, 12, 0}, {38, 5, 6, 0}, {38, 15, 5, 0}, {38, 6, 19, 0}, {38, 12, 19, 0}, {},
};

constexpr MapObjectPlacement kObjects43[] = {
    {415, 6, 2, 0}, {415, 10, 2, 0}, {415, 3, 8, 0}, {415, 13, 8, 0}, {415, 3, 22, 0}, {415, 13, 22, 0}, {},
};

constexpr MapObjectPlacement kObjects63[] = {
    {564, 0, 0, 0}, {},
};

// Story steps that take objects off a map where a scene plays: a kind the
// step removes is freed before it runs.
bool RemovedForScene(int scene, int kind) {
  // This is consulted only while IsSceneOnMap holds for the primary state. Any scene without a
  // case keeps every object.
  switch (scene) {
    case 7: return kind == KIND_TREASURE_CHEST || kind == KIND_STACKING_BOX;
    case 9: return kind == KIND_TREASURE_CHEST || kind == KIND_STACKING_BOX || kind == KIND_PUSH_BLOCK;
    case 12: case 13: case 50: return kind == KIND_PUSH_BLOCK;
    case 35: return kind == KIND_OBSTACLE_POST;
    case 75: return kind == KIND_TREASURE_CHEST;
    default: return false;
  }
}

// These are the kinds an in-battle save records. In the resume state the list's own copies of them
// are freed, so only the saved ones remain, while the list's other kinds stay.
bool IsSavedKind(int kind) {
  return kind == KIND_TREASURE_CHEST || kind == KIND_STACKING_BOX || kind == KIND_PUSH_BLOCK;
}

// The event-scene states 4, 16, 17 and 25: a story scene on a battle map.
bool IsSceneOnMap(u32 primary) { return primary < 26 && ((0x2030010u >> primary) & 1) != 0; }

// In this primary state PlaceMapObjects drops the list's chests, boxes and blocks and spawns the
// saved ones instead.
constexpr u32 kResumeState = 23;

// Tile coordinates become world units in the high byte, with a low byte of 0: column 11 and row 7
// give x 0x0B00 (2816) and z 0x0700 (1792). The 0xFF mask wraps larger values, so column 257 lands
// on column 1.
GameObject* SpawnPlaced(int kind, int row, int column, int param) {
  GameObject* o = SpawnObject();
  o->kind = static_cast<u16>(kind);
  o->x = static_cast<s16>((column & 0xFF) << 8);
  o->z = static_cast<s16>((row & 0xFF) << 8);
  o->param = static_cast<u16>(param);
  return o;
}

// A saved tile is outside input: one outside the battle area is dropped.
bool InsideBounds(int row, int column) {
  return row >= MapBounds.minRow && row <= MapBounds.maxRow && column >= MapBounds.minColumn &&
         column <= MapBounds.maxColumn;
}

// entry[0] is the row and entry[1] the column. A row of UNUSED_OBJECT_ROW is tested first and
// spawns nothing, so such a slot never reaches the bounds check.
void SpawnSaved(int kind, const u8* entry, int param) {
  if (entry[0] == UNUSED_OBJECT_ROW || !InsideBounds(entry[0], entry[1])) return;
  SpawnPlaced(kind, entry[0], entry[1], param);
}

}  // namespace

// Several maps share a list: 23 uses map 22's, 64 uses 63's, and 65 to 68 use those of 13, 18, 21
// and 33. A map without a case, such as 6, gets kNoObjects, whose single empty entry spawns
// nothing.
const MapObjectPlacement* MapObjectList(int map) {
  switch (map) {
    case 0: return kObjects0;
    case 1: return kObjects1;
    case 2: return kObjects2;
    case 3: return kObjects3;
    case 4: return kObjects4;
    case 5: return kObjects5;
    case 8: return kObjects8;
    case 10: return kObjects10;
    case 11: return kObjects11;
    case 12: return kObjects12;
    case 13: return kObjects13;
    case 14: return kObjects14;
    case 15: return kObjects15;
    case 16: return kObjects16;
    case 17: return kObjects17;
    case 18: return kObjects18;
    case 19: return kObjects19;
    case 21: return kObjects21;
    case 22: return kObjects22;
    case 23: return kObjects22;
    case 24: return kObjects24;
    case 25: return kObjects25;
    case 26: return kObjects26;
    case 27: return kObjects27;
    case 28: return kObjects28;
    case 29: return kObjects29;
    case 30: return kObjects30;
    case 32: return kObjects32;
    case 33: return kObjects33;
    case 34: return kObjects34;
    case 35: return kObjects35;
    case 36: return kObjects36;
    case 37: return kObjects37;
    case 38: return kObjects38;
    case 39: return kObjects39;
    case 40: return kObjects40;
    case 41: return kObjects41;
    case 42: return kObjects42;
    case 43: return kObjects43;
    case 63: return kObjects63;
    case 64: return kObjects63;
    case 65: return kObjects13;
    case 66: return kObjects18;
    case 67: return kObjects21;
    case 68: return kObjects33;
    default: return kNoObjects;
  }
}

void PlaceMapObjects(GameObject* o) {
  const u32 primary = gState.primary;
  for (const MapObjectPlacement* p = MapObjectList(gState.mapNum); p->kind != 0; ++p) {
    GameObject* placed = SpawnPlaced(p->kind, p->row, p->column, p->param);
    // In the resume state every saved kind is dropped, and in an event-scene state RemovedForScene
    // decides from gState.scene. In any other state nothing is dropped. For example, scene 9 drops
    // the list's chests, boxes and blocks, while scene 35 drops only posts (kind 36).
    const bool drop = primary == kResumeState ? IsSavedKind(p->kind)
                      : IsSceneOnMap(primary) ? RemovedForScene(gState.scene, p->kind)
                                              : false;
    // A dropped object is still spawned and is then freed by clearing its kind.
    if (drop) placed->kind = 0;
  }
  // The saved objects come after the list walk. A chest takes its third byte, c[2], as its item
  // param, while boxes and blocks get 0.
  if (primary == kResumeState) {
    const SavedMapObjects& s = gSavedMapObjects;
    for (const auto& c : s.chests) SpawnSaved(KIND_TREASURE_CHEST, c, c[2]);
    for (const auto& b : s.boxes) SpawnSaved(KIND_STACKING_BOX, b, 0);
    for (const auto& b : s.blocks) SpawnSaved(KIND_PUSH_BLOCK, b, 0);
  }
  // Clearing its own kind frees the placer, so it runs for this one frame only.
  o->kind = 0;
}

// ---- obstacles ------------------------------------------------------------

namespace {

// {shape, then {sprite, duration} pairs, 0, loop word}.
constexpr s16 kFlatObstacleFrames[] = {12, 219, 1, 220, 1, 0, 1};
constexpr s16 kFlameFrames[] = {14, 221, 2, 222, 2, 223, 2, 224, 2, 0, 1};
constexpr s16 kCrystalFrames[] = {18, 5, 3, 6, 3, 7, 3, 8, 3, 0, 1};

// The shape field is written only for still rows. For an animated row the shape is the first word
// of its frames.
struct ObstacleRow {
  u16 kind;
  s16 sprite;          // still sprites; 0: the placement's (kind 35) or animated
  u16 shape;
  const s16* frames;   // animated kinds
  int raise;           // heightLevel above the tile's top; -1 leaves it alone
};
// Kind 37 has a raise of -1, so it marks its terrain but leaves the mesh height alone. The other
// rows lift the tile's top by 3 to 6 levels.
constexpr ObstacleRow kObstacles[] = {
    {KIND_OBSTACLE, 0, 10, nullptr, 4},
    {KIND_OBSTACLE_POST, 4, 18, nullptr, 3},
    {KIND_OBSTACLE_CRYSTAL, 0, 18, kCrystalFrames, 3},
    {KIND_OBSTACLE_FLAT, 0, 12, kFlatObstacleFrames, -1},
    {KIND_OBSTACLE_ROCK, 225, 13, nullptr, 5},
    {KIND_OBSTACLE_FLAME, 0, 14, kFlameFrames, 6},
};

// A kind missing from the table falls back to the first row, the kind-35 behaviour, which includes
// taking the sprite from param.
const ObstacleRow& ObstacleOf(u16 kind) {
  for (const ObstacleRow& r : kObstacles)
    if (r.kind == kind) return r;
  return kObstacles[0];
}

constexpr int kMeshHeightMap = 14;

void SetUpObstacle(GameObject* o, const ObstacleRow& r) {
  SpriteDrawFields* d = Drawn(o);
  // Keeping the tile byte and setting the low byte to 0x80 centres the object on its tile: x
  // 0x0B00 becomes 0x0B80.
  o->x = static_cast<s16>((o->x & 0xFF00) | 0x80);
  o->z = static_cast<s16>((o->z & 0xFF00) | 0x80);
  // The kind-35 sprite must be read from param before param is cleared below. For the other rows,
  // a sprite of 0 leaves spriteId as it was.
  if (r.kind == KIND_OBSTACLE) d->spriteId = static_cast<s16>(o->param);
  else if (r.sprite != 0) d->spriteId = r.sprite;
  o->param = 0;  // shares its word with the stepper's state
  if (r.frames) {
    d->animData = r.frames;
    d->animStarted = 0;
  } else {
    d->shape = r.shape;
  }
  // The row and column are read back from the high bytes, so the centring does not change them.
  const int row = static_cast<u16>(o->z) >> 8, column = static_cast<u16>(o->x) >> 8;
  // This write is guarded by the tile-map limits: a row past TILE_MAP_LAST_ROW, or the last of
  // TILE_MAP_COLUMNS, is skipped. The heightLevel write below is skipped when MapTileAt gives no
  // tile.
  if (row <= TILE_MAP_LAST_ROW && column < TILE_MAP_COLUMNS - 1) HeightCell(row, column)[1] = TERRAIN_UNDER_OBSTACLE;
  // The negated vy shifted right by 4 is the tile's top in levels, at 16 units a level. For
  // example, vy -64 gives 64 >> 4 = 4, so a post with raise 3 sets heightLevel 7.
  if (r.raise >= 0) {
    if (MapTile* tile = MapTileAt(row, column))
      tile->heightLevel = static_cast<u8>((-static_cast<int>(tile->vertices[0].vy) >> 4) + r.raise);
  }
  SnapToTileHeight(o);
  // Step 1 keeps RunObstacle from running set-up again.
  o->step = 1;
}

}  // namespace

void RunObstacle(GameObject* o) {
  const ObstacleRow& r = ObstacleOf(o->kind);
  if (o->step == 0) SetUpObstacle(o, r);
  if (r.frames) StepAnimation(o);
  // Set-up and animation have already run by this point, so they go on even on frames where
  // nothing is drawn.
  if (gTerrainDrawMode != 0 || !gPrimBuffer) return;
  // snap is 1 only for kind 35 on map 14; every other obstacle passes 0.
  const int snap = r.kind == KIND_OBSTACLE && gState.mapNum == kMeshHeightMap ? 1 : 0;
  DrawSpritePitchScaled(gPrimBuffer->ot, o, snap);
}

}  // namespace KS_EDITION_NS
