// The drawbridge of maps 11, 26 and 29 (kind 362).
//
// A bridge three tiles long and two wide stands upright beside tiles that
// units cannot cross. When its plate switch sets eventStage 2 it turns the
// camera toward the bridge, falls flat with six bounces (two puffs at the
// first impact), then becomes part of the map: the tiles it covers are
// raised and retextured and stop blocking (`LayBridgeMap11/26/29`), and it
// sets eventStage 3 for the switch to give the camera back. While it moves
// it is not part of the mesh: it keeps two work tiles (one per tile-wide
// half) rebuilt every frame from a template box rotated about the hinge, and
// draws them itself. Set up with eventStage past 0 (a reload) it sinks the
// plate and lays the final shape at once.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/stage/map_tiles.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_DRAWBRIDGE = 362;
inline constexpr int XA_BRIDGE = 0x22;
inline constexpr int BRIDGE_TEXTURE_ROWS = 8;

struct Drawbridge {
  KS_OBJECT_HEAD;
  s16 yaw;     // the direction it falls
  s16 tilt;    // 1024 upright, 0 flat
  s16 speed;
  s16 bounces;
  s16 frames;
  s16 textureRow;
  s16 variant;
  s16 lookY;
  s16 targetYaw;
  s16 wait;
  u8 unused[8];
  const SVECTOR* vertexList;  // the 22 template vertices it rotates
};
static_assert(IsObjectView<Drawbridge>());

// The two work tiles (halves A and B) and the template box.
extern MapTile gBridgeTiles[2];
extern const MapTile BridgeTemplateTile;
extern const SVECTOR RaisedBridgeVertices[TILE_VERTICES];  // map 26: the box 16 units higher
extern const s16 BridgeTextureTable[BRIDGE_TEXTURE_ROWS][TILE_FACES];

// The landed bridge of each map, on the real tiles.
void LayBridgeMap11();
void LayBridgeMap26();
void LayBridgeMap29();

void RunDrawbridge(GameObject* o);

}  // namespace KS_EDITION_NS
