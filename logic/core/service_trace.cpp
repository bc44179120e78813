/*
 * Defines the listener that TraceService reports to; it is null, so silent, until installed.
 */
#include "logic/core/service_trace.h"

namespace KS_EDITION_NS {

ServiceListener gServiceListener;

}  // namespace KS_EDITION_NS
