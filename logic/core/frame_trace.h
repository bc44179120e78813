// An optional observer of the frame driver's steps. The frame driver, the
// graphics start-up and the disc loader's frame loop name each step as they
// reach it; nothing listens unless a tool or a test installs a listener.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

using FrameStepListener = void (*)(const char* step);
extern FrameStepListener gFrameStepListener;

inline void TraceFrameStep(const char* step) {
  if (gFrameStepListener) gFrameStepListener(step);
}

}  // namespace KS_EDITION_NS
