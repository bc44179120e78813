// The battle entry's words that commands, effects, cameras and pickers read
// and write; the entry itself is battle_entry.h's.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Handshake word between an object and the sub-object it spawns (command
// menu and actions, pickers, the party status screen): the spawner writes 0
// and waits for the value the sub-object answers.
extern s32 actionDone;
// The tile the current attack or magic action aims at.
extern s16 actionTargetRow;
extern s16 actionTargetColumn;
// Set while the movement or threat highlights of the range tiles show.
extern u8 showBlue;

}  // namespace KS_EDITION_NS
