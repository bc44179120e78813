// Periodic PPM dumps of the whole video memory (KS_VRAM_DUMP).
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

// Writes one dump of gVram with the given index and the current frame number.
void PC_VramDump(s32 index);
// The dump step at the end of every DrawOTag.
void PC_VramDumpStep();

}  // namespace KS_EDITION_NS
