// The turn controller's words that cameras, scripted events, the renderer
// and the commands read or set; the controller is turn_controller.h's.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

extern u8 enemyPhase;       // non-zero during the enemy phase
extern u8 battleEventBusy;  // non-zero while a scripted event or camera move runs
extern u8 gridShown;        // the system menu's threat-grid toggle

}  // namespace KS_EDITION_NS
