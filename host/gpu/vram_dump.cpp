// Default until the dumps are built: no dumps.
#include "host/gpu/vram_dump.h"

namespace KS_EDITION_NS {

void PC_VramDump(s32) {}
void PC_VramDumpStep() {}

}  // namespace KS_EDITION_NS
