#include "logic/story/row_shifter.h"

#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

void PrepareRowShifter() { TraceService("PrepareRowShifter", {}); }

}  // namespace KS_EDITION_NS
