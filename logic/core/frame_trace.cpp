/*
 * Defines the step listener, null at start, so tracing is off.
 */
#include "logic/core/frame_trace.h"

namespace KS_EDITION_NS {

FrameStepListener gFrameStepListener;

}  // namespace KS_EDITION_NS
