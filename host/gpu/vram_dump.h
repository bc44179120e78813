// Periodic PPM dumps of the whole video memory (KS_VRAM_DUMP, KS_VRAM_DUMP_MAX,
// KS_VRAM_DUMP_DIR), run at the end of every DrawOTag.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// A pending request for one extra dump (index from 90000); nothing sets it yet.
extern s32 gVramDumpRequest;

// Writes one dump of gVram with the given index and the current frame number.
void PC_VramDump(s32 index);
// The dump step at the end of every DrawOTag.
void PC_VramDumpStep();

}  // namespace KS_EDITION_NS
