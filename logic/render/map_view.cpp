#include "logic/render/map_view.h"

#include "logic/battle/stage_grids.h"

namespace KS_EDITION_NS {

StageStart StageStartTable[STAGE_COUNT];
s32 winOriginX;
s32 winOriginZ;
s32 mapScaleX;
s32 mapScaleY;
s32 mapScaleZ;

int IsTileOutsideViewWindow(int row, int column) {
  return column < winOriginX || column >= winOriginX + viewColumns || row < winOriginZ ||
                 row >= winOriginZ + viewRows
             ? 1
             : 0;
}

int IsOutsideViewWindow(const GameObject* o) { return IsTileOutsideViewWindow(TileOf(o->z), TileOf(o->x)); }

}  // namespace KS_EDITION_NS
