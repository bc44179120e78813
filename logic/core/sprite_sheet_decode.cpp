/*
 * Only reports the slot to any installed service listener; nothing is decoded.
 */
#include "logic/core/sprite_sheet_decode.h"

#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

void StartSpriteSheetDecode(int slot) { TraceService("StartSpriteSheetDecode", {slot}); }

}  // namespace KS_EDITION_NS
