// The fixed objects of a battle map: the placer (kind 43) that spawns each
// map's list, or the chests, boxes and blocks an in-battle save recorded,
// and the obstacles (kinds 35-39 and 415) that block their tiles.
//
// A placement's parameter goes into the record's `param` word: a chest's
// item (what PackBattleBlock saves) or a kind-35 obstacle's sprite id.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_PLACE_MAP_OBJECTS = 43;
inline constexpr u16 KIND_OBSTACLE = 35;            // still sprite of the placement's sprite id
inline constexpr u16 KIND_OBSTACLE_POST = 36;       // sprite 4
inline constexpr u16 KIND_OBSTACLE_FLAT = 37;       // animated; marks the terrain only
inline constexpr u16 KIND_OBSTACLE_ROCK = 38;       // sprite 225
inline constexpr u16 KIND_OBSTACLE_FLAME = 39;      // animated, six levels high
inline constexpr u16 KIND_OBSTACLE_CRYSTAL = 415;   // animated
inline constexpr u16 KIND_TREASURE_CHEST = 40;
inline constexpr u16 KIND_STACKING_BOX = 46;
inline constexpr u16 KIND_PUSH_CHOOSER = 48;
inline constexpr u16 KIND_PUSH_BLOCK = 591;

// One entry of a map's object list; kind 0 ends the list.
struct MapObjectPlacement {
  s16 kind;
  s16 row;     // only the low 8 bits count
  s16 column;  // only the low 8 bits count
  s16 param;   // chest item, kind-35 sprite id, else 0
};
// The list of a map (both editions); an empty list for maps without objects.
const MapObjectPlacement* MapObjectList(int map);

// Terrain attribute of an obstacle's tile; of a closed chest's tile.
inline constexpr u8 TERRAIN_UNDER_OBSTACLE = 9;
inline constexpr u8 TERRAIN_UNDER_CHEST = 8;
// TileUnitMap info byte of a pushable block's tile (a chest's is
// TILE_INFO_CHEST, 101).
inline constexpr u8 TILE_INFO_BLOCK = 102;

// Kind 43, one frame: spawns the list of gState.mapNum, drops what a story
// scene's step has taken away, and in state 23 spawns the saved chests,
// boxes and blocks in place of the list's own; then frees itself. A saved
// entry of row 99, or one whose tile lies outside MapBounds, is skipped.
void PlaceMapObjects(GameObject* o);

// Kinds 35-39 and 415: the first frame marks the tile (terrain 9) and, but
// for kind 37, sets the mesh tile's heightLevel to its top plus the kind's
// raise; every frame draws the sprite unless the terrain view is switched.
void RunObstacle(GameObject* o);

}  // namespace KS_EDITION_NS
