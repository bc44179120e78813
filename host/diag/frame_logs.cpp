// Default until the per-field logs land: none is written.
#include "host/diag/frame_logs.h"

namespace KS_EDITION_NS {

void PC_DumpFrameLogs() {}

}  // namespace KS_EDITION_NS
