/*
 * Holds each map's start tile and camera quadrant, the visible tile window's origin and the map
 * scale. It also tests whether a tile, or an object's tile, lies outside that window.
 */
#include "logic/render/map_view.h"

#include "logic/stage/stage_grids.h"

namespace KS_EDITION_NS {

// Maps 0..43: {row, column, quadrant}.
StageStart StageStartTable[STAGE_COUNT] = {
    {6, 18, 0}, {7, 21, 2}, {10, 13, 0}, {5, 19, 0},
    {19, 7, 1}, {0, 57, 0}, {0, 0, 0}, {0, 0, 0},
    {15, 15, 2}, {0, 0, 0}, {8, 8, 3}, {6, 21, 2},
    {11, 15, 1}, {3, 16, 3}, {8, 14, 3}, {7, 10, 2},
    {6, 21, 0}, {14, 20, 2}, {14, 9, 0}, {7, 28, 3},
    {4, 7, 2}, {9, 16, 3}, {7, 8, 0}, {7, 8, 0},
    {8, 21, 3}, {9, 13, 3}, {3, 16, 2}, {1, 21, 0},
    {11, 6, 0}, {9, 10, 2}, {5, 16, 2}, {11, 9, 3},
    {3, 8, 0}, {3, 18, 3}, {20, 9, 0}, {7, 15, 1},
    {18, 18, 3}, {12, 16, 3}, {12, 26, 3}, {7, 24, 3},
    {6, 40, 3}, {6, 20, 2}, {11, 22, 3}, {8, 20, 3},
};
s32 winOriginX;
s32 winOriginZ;
// 4096 is a scale of 1: neutral until an effect shrinks or wobbles the map.
s32 mapScaleX = 4096;
s32 mapScaleY = 4096;
s32 mapScaleZ = 4096;

// The window is half-open: with winOriginX 4 and viewColumns 10, columns 4..13 are inside and
// column 14 is not.
int IsTileOutsideViewWindow(int row, int column) {
  return column < winOriginX || column >= winOriginX + viewColumns || row < winOriginZ ||
                 row >= winOriginZ + viewRows
             ? 1
             : 0;
}

// z gives the row and x the column, so a z of 0x0A80 is row 10.
int IsOutsideViewWindow(const GameObject* o) { return IsTileOutsideViewWindow(TileOf(o->z), TileOf(o->x)); }

}  // namespace KS_EDITION_NS
