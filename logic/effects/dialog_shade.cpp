#include "logic/effects/dialog_shade.h"

#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

void StartDialogShade() { TraceService("StartDialogShade", {}); }
void EndDialogShade() { TraceService("EndDialogShade", {}); }

}  // namespace KS_EDITION_NS
