#include "logic/story/map_events.h"

#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

void SetUpMapEvents() { TraceService("SetUpMapEvents", {}); }

}  // namespace KS_EDITION_NS
