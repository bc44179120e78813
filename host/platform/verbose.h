// Two small diagnostic services of the bootstrap: the switch of the verbose
// information lines, and the optional CSV log of drawing and window events.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// 1 when KS_VERBOSE asks for the information lines (a whole number, not 0).
int PC_Verbose();

// With KS_UI_LOG=1, appends "tag,a,...,h" to ks_ui_log.txt (at most 4,001 rows).
void PC_UiLog(const char* tag, s32 a, s32 b, s32 c, s32 d, s32 e, s32 f, s32 g, s32 h);

}  // namespace KS_EDITION_NS
