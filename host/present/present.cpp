// Default until the window exists: frames are not shown (a headless run).
#include "host/present/present.h"

namespace KS_EDITION_NS {

void PresentFrame(const u16*, s32, s32, s32, s32, s32, s32) {}
void PC_SetMovieFrame15(const u16*, s32, s32) {}

}  // namespace KS_EDITION_NS
