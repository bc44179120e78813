// The turn controller's handshake words that the map drawing and the camera
// read. Defaults until the turn controller is built: no enemy phase, no
// scripted event, no threat grid shown.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

extern u8 enemyPhase;       // non-zero during the enemy phase
extern u8 battleEventBusy;  // non-zero while a scripted event or camera move runs
extern u8 gridShown;        // the system menu's threat-grid toggle

}  // namespace KS_EDITION_NS
