// The collapsing edge of map 32: a strip eight tiles deep (rows 0..7)
// whose low-x end breaks away in up to four stages. Kind 650 plays a stage
// each time eventStage passes the stages played: the camera focuses on the
// new edge, debris flies, every unit on the strip is dealt with one at a
// time (action 32, unitFallAck), then the strip slides away in 75 frames
// carrying the units on it while a cliff face is drawn along the new edge,
// and the collapsed columns are rebuilt from the template columns 0 and 1,
// blocked (terrain 9). Set up again, the collapsed columns are rebuilt at
// once.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/camera_pose.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_EDGE_COLLAPSE = 650;
inline constexpr int EDGE_STAGES = 4;
inline constexpr int EDGE_ROWS = 8;
inline constexpr int EDGE_START_X = 512;
inline constexpr int EDGE_CLIFF_TILES = 4;

// The cliff face drawn along the new edge during a fall: initial data
// ("gEdgeCliffTiles"), four tile records.
extern MapTile gEdgeCliffTiles[EDGE_CLIFF_TILES];

// The edge after each stage (world x) and the stage's sound word.
struct EdgeStage {
  s16 edgeX;
  u16 sound;
};
extern const EdgeStage kEdgeStages[EDGE_STAGES];

struct EdgeCollapse {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  s16 step2;
  s16 counter;  // frames; in the unit scan its state
  s16 x, y, z;  // the point the camera focuses on
  s16 fallSpeed;
  s16 fallAcceleration;
  s16 fallTotal;
  s16 fallOffset;
  s16 edgeX;     // the current edge
  s16 played;    // stages played
  s16 newEdgeX;
  s16 scanColumn;
  s16 scanRow;
  s16 waitCounter;
  s16 unitsFlag;
  CameraPose pose;
};
static_assert(IsObjectView<EdgeCollapse>());

// The collapsed columns of stages 1..n+1 at once, n counted from 0 (a stage
// past the last counts as the last). Columns off the mesh are skipped.
void ApplyEdgeCollapse(int n);
// Units standing on columns c0..c1-1 of rows 0..7.
int CountStripUnits(int c0, int c1);

void RunEdgeCollapse(GameObject* o);  // 650

}  // namespace KS_EDITION_NS
