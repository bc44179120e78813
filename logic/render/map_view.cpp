#include "logic/render/map_view.h"

namespace KS_EDITION_NS {

StageStart StageStartTable[STAGE_COUNT];
s32 winOriginX;
s32 winOriginZ;
s32 mapScaleX;
s32 mapScaleY;
s32 mapScaleZ;

}  // namespace KS_EDITION_NS
