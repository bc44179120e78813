// A roster member's five items in the order the member-item list shows them
// (weapon, head, body, then the two carried items), for the tools that build
// the item lists' texts.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/units/party_roster.h"

namespace KS_EDITION_NS {

inline void PutMemberItems(PartyMember* m, const int items[5]) {
  m->present = 1;
  m->equipment[SLOT_WEAPON] = static_cast<u8>(items[0]);
  m->equipment[SLOT_HEAD] = static_cast<u8>(items[1]);
  m->equipment[SLOT_BODY] = static_cast<u8>(items[2]);
  m->carriedItems[0] = static_cast<u8>(items[3]);
  m->carriedItems[1] = static_cast<u8>(items[4]);
}

}  // namespace KS_EDITION_NS
