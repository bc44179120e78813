// The party status screen (kind 596), which pages through the present
// members, and the status view of one unit (kind 595). Both answer their
// spawner through actionDone: the view 1 or 2 (previous, next member) or 99
// (closed); the party screen 100 when it has ended.
//
// Defaults until the status screens are built: each ends at once with its
// closing answer.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_STATUS_CHOOSER = 595;
inline constexpr u16 KIND_STATUS_MEMBERS = 596;
inline constexpr s32 STATUS_CHOOSER_CLOSED = 99;
inline constexpr s32 STATUS_MEMBERS_ENDED = 100;

void RunStatusChooser(GameObject* o);
void ListStatusMembers(GameObject* o);

}  // namespace KS_EDITION_NS
