// The stage's bounds, its tile mesh rows and the per-tile grids that
// movement, ranges, objects and the renderer work on.
//
// Every grid has 65 columns and 30 rows, -1..28, and is reached through a
// pointer to its row 0; column -1 of a row is column 64 of the row above.
// One guard cell lies in front of row -1, so the cell of row -1, column -1
// is inside the grid's buffer too.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "base/types.h"
#include "logic/stage/map_tiles.h"

namespace KS_EDITION_NS {

inline constexpr int TILE_MAP_COLUMNS = 65;
inline constexpr int TILE_MAP_ROWS = 30;  // rows -1..28
inline constexpr int TILE_MAP_LAST_ROW = 28;
inline constexpr int TILE_MAP_CELLS = TILE_MAP_ROWS * TILE_MAP_COLUMNS;  // 1,950
inline constexpr int TILE_UNIT_ROW_BYTES = TILE_MAP_COLUMNS * 2;
inline constexpr int TILE_UNIT_MAP_SIZE = TILE_MAP_ROWS * TILE_UNIT_ROW_BYTES;  // 3,900
inline constexpr int MAX_MESH_ROWS = 28;
inline constexpr int MAX_MESH_COLUMNS = 64;
inline constexpr int RANGE_LAYER_COUNT = 8;  // layer ids 0..6 and 10
inline constexpr u8 GRID_FRAME = 0xFF;
inline constexpr u8 PROP_HEIGHT_FRAME = 127;
inline constexpr u16 HEIGHT_CELL_FRAME = 0xFF7F;  // height 127, terrain code 255

// ---- bounds -------------------------------------------------------------

struct MapBoundsRecord {
  s16 minRow;
  s16 maxRow;  // last row and column of the battle area
  s16 minColumn;
  s16 maxColumn;
};
extern MapBoundsRecord MapBounds;
extern s16 centreRow;
extern s16 centreColumn;
extern s16 meshRows;  // size of the decoded mesh in tiles
extern s16 meshColumns;
extern s16 viewRows;  // size of the visible tile window
extern s16 viewColumns;
// Row r of the mesh starts r * meshColumns tiles into gMapTileData.
extern MapTile* MapTileRows[MAX_MESH_ROWS];

// The tile of a mesh row and column, or null outside the mesh.
MapTile* MapTileAt(int row, int column);

// ---- grids --------------------------------------------------------------

// TileUnitMap: 2-byte cells {unit id (0 none), side}; the cell of (row,
// column) is at row * 130 + column * 2 from gTileUnitMap.
extern u8 gTileUnitMapBuffer[2 + TILE_UNIT_MAP_SIZE];
extern u8* gTileUnitMap;
// TileHeightMap: 2-byte cells {signed height in steps of 128 world units,
// terrain code}.
extern u8 gTileHeightMapBuffer[2 + TILE_UNIT_MAP_SIZE];
extern u8* gTileHeightMap;
// The range layers; which layer means what is the range code's.
extern u8 gRangeGridBuffer[RANGE_LAYER_COUNT][1 + TILE_MAP_CELLS];
u8* RangeLayer(int layerId);  // ids 0..6 and 10; null for any other
// Per-tile commands to the unit standing there.
struct TileCommand {
  u8 command;
  u8 argument;
  s16 facing;
};
static_assert(sizeof(TileCommand) == 4);
extern TileCommand gTileCommandGridBuffer[1 + TILE_MAP_CELLS];
extern TileCommand* gTileCommandGrid;
inline TileCommand* TileCommandAt(int row, int column) { return gTileCommandGrid + row * TILE_MAP_COLUMNS + column; }
// Request codes of a TileCommand cell: what the battle commands ask of the
// unit map object (or, for 18-20, of the map object) on the tile.
enum TileRequest : u8 {
  REQUEST_HIT = 1,             // hit reaction: the shown hit points fell
  REQUEST_NO_DAMAGE = 2,       // miss, guard or no change of the shown hit points
  REQUEST_DEFEAT = 3,          // defeat of a unit that is not a party character
  REQUEST_STRIKE = 5,          // weapon strike
  REQUEST_WALK = 6,            // walk along PathBuffer
  REQUEST_CHOOSE_FACING = 7,   // show the facing the facing selector shows
  REQUEST_CAST = 8,            // cast; the unit answers effectDone 2 at the release point
  REQUEST_RETURN = 9,          // move cancelled: back to the path's origin
  REQUEST_ARCHER_STRIKE = 10,  // weapon strike of a unitCategory-3 unit
  REQUEST_REST = 11,           // back to rest, facing the unit's own facing
  REQUEST_SPELL_DEFEAT = 12,   // defeat by a spell, once its effect has ended
  REQUEST_SPELL_HIT = 13,      // hit by a spell
  REQUEST_PUSH = 17,           // push a block
  REQUEST_ITEM_HANDOVER = 18,  // the tile's object hands its item over (argument 1: hands were full)
  REQUEST_ITEM = 19,           // the tile's object answers its item id in the argument
  REQUEST_FACE_OPENER = 20,    // the tile's object turns toward the examining unit
  REQUEST_LEVEL_UP = 21,       // level-up celebration
  REQUEST_REMOVE = 22,         // leave the map at once
  REQUEST_CHARACTER_DEFEAT = 23,        // defeat of a party character
  REQUEST_CHARACTER_SPELL_DEFEAT = 24,  // the same by a spell
  REQUEST_REINFORCEMENT = 25,  // a reinforcement was placed: read at the unit's spawn, it appears hidden
  REQUEST_PUSH_CAMERA = 26,    // push a block under the event camera
  REQUEST_STRUCK = 28,         // struck by a sliding block
  REQUEST_POSE_HOLD = 29,      // play the animation in the argument, hold it until the argument is 0
  REQUEST_POSE = 30,           // recovery or arrival display (argument: the animation)
  REQUEST_BRACE = 31,          // watch a spell of one's own side
  REQUEST_TALK = 32,           // the unit's map talk
};
// The second byte of a TileUnitMap cell without a unit: a closed chest.
inline constexpr u8 TILE_INFO_CHEST = 101;
// Posts a request to the unit map object or tile object of (row, column):
// the cell's command and argument (its facing stays). Reported to the
// service listener, so tests and tools can follow an action's requests.
void PostTileCommand(int row, int column, u8 command, u8 argument = 0);
// Heights that map objects add to a tile.
extern u8 gPropHeightGridBuffer[1 + TILE_MAP_CELLS];
extern u8* gPropHeightGrid;

inline u8* HeightCell(int row, int column) { return gTileHeightMap + row * TILE_UNIT_ROW_BYTES + column * 2; }

// ---- stage loading ------------------------------------------------------

// Bounds, mesh and row table of gState.mapNum: reads the map's mesh file,
// decodes it, numbers its face textures and builds the grids.
void SetStageBounds();
// The same with the compressed mesh block {u32 n, n bytes} in memory, at
// most `bytes` of it readable (a block claiming more is cut there).
void SetStageBoundsFromMesh(const u8* block, std::size_t bytes);
// The bounds, mesh size and row table of the map alone; false when the map
// has no mesh file (the defaults stay). *meshFile receives its disc file.
bool ApplyStageBounds(int map, int* meshFile);

// Resets every grid and fills the height map and the tiles' levels.
void BuildTileGrids();
void ComputeTileHeight(int row, int column);
void ComputeTileHeights();  // every tile of MapBounds
// The terrain code of a tile whose first face has sprite id t, on map `map`.
int TerrainCode(int map, int t);


struct GameObject;
// Sprite object of the unit standing on the tile, or null; tiles outside the
// grid (row above 28, column above 64) hold none.
GameObject* UnitAtTile(u8 row, u8 column);

}  // namespace KS_EDITION_NS
