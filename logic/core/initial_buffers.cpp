// The buffers and tables of initial_data.h; the game's flow lists them among
// the globals the data file fills.
#include "logic/core/initial_data.h"

namespace KS_EDITION_NS {

alignas(16) u8 gUiTextures[kUiTexturesSize];  // read as 16-bit pixels
alignas(16) u8 gLoadBuffer[kLoadBufferSize];
s16 gStageLineupTypes[kStageLineupRows][kStageLineupCols];
s16 gStageLineupParams[kStageLineupRows][kStageLineupCols];

}  // namespace KS_EDITION_NS
