#include "logic/story/rising_land.h"

#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

void RaiseRamp(int column) { TraceService("RaiseRamp", {column}); }

}  // namespace KS_EDITION_NS
