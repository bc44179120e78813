// What the shop and item screen tests share: the screen harness on the
// edition's demo disc with a party set up before the screen starts, list
// choices made as the player makes them, and the demo's message lines.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/units/party_roster.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/text/windows.h"
#include "logic/town/item_lists.h"
#include "logic/town/shop_screen.h"
#include "tests/logic/town/town_screen_test.h"
#include "tools/discbuilder/demo_town.h"

namespace KS_EDITION_NS {
namespace shoptest {

struct Items {
  int weapon = 0, head = 0, body = 0, c1 = 0, c2 = 0;
};

class ShopTest : public towntest::ScreenTest {
 protected:
  // A present member of a unit category (and a unit type for its portrait).
  static void Member(int m, int category, Items items = {}, int type = 1) {
    PartyMember& p = PartyRoster[m];
    p.present = 1;
    p.equipment[SLOT_WEAPON] = static_cast<u8>(items.weapon);
    p.equipment[SLOT_HEAD] = static_cast<u8>(items.head);
    p.equipment[SLOT_BODY] = static_cast<u8>(items.body);
    p.carriedItems[0] = static_cast<u8>(items.c1);
    p.carriedItems[1] = static_cast<u8>(items.c2);
    gBattleUnits[m].unitCategory = static_cast<u8>(category);
    gBattleUnits[m].unitType = static_cast<s16>(type);
  }
  static Items Held(int m) {
    const PartyMember& p = PartyRoster[m];
    return {p.equipment[SLOT_WEAPON], p.equipment[SLOT_HEAD], p.equipment[SLOT_BODY], p.carriedItems[0],
            p.carriedItems[1]};
  }
  static s16 Depot(int item) { return static_cast<s16>(gState.itemTable[item]); }

  bool CancelList(int window) { return Choose(window, 0xFF); }
  // A circle press that a "wait for a press" sub-step takes.
  void PressOn() {
    h.RunFrames(1);
    h.Press(PAD_CIRCLE);
    h.RunFrames(2);
  }

  // The screen object, or null once the pool has been cleared.
  static ShopScreen* Screen() {
    for (GameObject& o : ObjectPool)
      if (o.kind == KIND_SHOP_SCREEN) return ObjectView<ShopScreen>(&o);
    return nullptr;
  }
  static int Step() {
    for (GameObject& o : ObjectPool)
      if (o.kind == KIND_SHOP_SCREEN) return o.step;
    return -1;
  }

  // Whether message line n of file 267 has been printed since the last Clear.
  bool Shown(int n) const {
    const std::string text = "\"" + ksdisc::DemoShopLine(kJapanese ? 2 : 1, n) + "\n\")";
    for (const std::string& c : h.CallsNamed("PrintWindowText"))
      if (c.size() >= text.size() && c.compare(c.size() - text.size(), text.size(), text) == 0) return true;
    return false;
  }
};

}  // namespace shoptest
}  // namespace KS_EDITION_NS
