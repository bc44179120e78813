// The overlay's own state.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct MenuOverlayState {
  s32 open;
  s32 lastAction;   // the last action routed in (when actionCount > 0)
  u32 actionCount;  // actions routed in so far
};

extern MenuOverlayState gMenuOverlay;

}  // namespace KS_EDITION_NS
