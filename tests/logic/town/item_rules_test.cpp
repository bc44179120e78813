// The shop and item rules: prices and sales, who may equip what, the fixed
// weapon, the shops of the towns and their lists, gold and the depot counts,
// and ids from outside the table.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "base/edition.h"
#include "logic/units/party_roster.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/town/item_rules.h"

namespace KS_EDITION_NS {
namespace {

#define ItemRules KS_EDITION_NAME(ItemRules)

class ItemRules : public ::testing::Test {
 protected:
  // State, party and battle units are cleared, and the stock table is copied before any case
  // rewrites it.
  void SetUp() override {
    std::memset(&gState, 0, sizeof gState);
    std::memset(PartyRoster, 0, sizeof PartyRoster);
    std::memset(gBattleUnits, 0, sizeof gBattleUnits);
    savedStock_ = gShopStock;
  }
  // The stock is put back so later tests see the shipped lists.
  void TearDown() override { gShopStock = savedStock_; }

  // Member m in the party as a unit of the given category.
  static void Member(int m, int category) {
    // Only presence and category are set; equipment stays zero from SetUp.
    PartyRoster[m].present = 1;
    gBattleUnits[m].unitCategory = static_cast<u8>(category);
  }

  // The copy of gShopStock taken in SetUp and put back in TearDown.
  decltype(gShopStock) savedStock_;
};

int ListLength(int shop, int list) {
  // n starts at -1, so a call that never writes the count shows as -1 and not as a length.
  int n = -1;
  ShopStockList(shop, list, &n);
  return n;
}

// One rule check: a description printed on failure, an optional preparation, the call, and the
// value it must return.
struct Case {
  const char* what;
  std::function<void()> setUp;  // may be empty
  std::function<int()> result;
  int expected;
};

// All the rules run as one table in one test. A call that reports success is turned into the state
// it left, so a single number checks both the outcome and its effect on gold or counts.
TEST_F(ItemRules, CaseTable) {
  // Worked values: selling item 5 adds 50 to 7 gold, giving 57. A sale near the top of the s32
  // range stops at 2147483647. Buying item 2 for 800 with exactly 800 gold leaves 0. Buying item 3
  // into a depot count of 4 with 1000 gold packs count 5 and gold 600 as 5 * 10000 + 600. A count
  // read as 0xFFFF is negative, so adding one gives 0.
  const Case cases[] = {
      // Selling pays half the price, truncated.
      {"item 5 sells for", nullptr, [] { return ItemSellPrice(5); }, 50},
      {"item 97 sells for", nullptr, [] { return ItemSellPrice(97); }, 10},
      {"item 98 sells for", nullptr, [] { return ItemSellPrice(98); }, 30},
      {"selling item 5 adds", [] { gState.gold = 7; }, [] { return SellItem(5, false) ? gState.gold : -1; }, 57},
      {"item 18 cannot be sold", nullptr, [] { return MaySellItem(18, false); }, 0},
      {"item 70 cannot be sold", nullptr, [] { return MaySellItem(70, false); }, 0},
      {"item 77 cannot be sold", nullptr, [] { return MaySellItem(77, false); }, 0},
      {"item 84 cannot be sold", nullptr, [] { return MaySellItem(84, false); }, 0},
      {"item 85 can be sold", nullptr, [] { return MaySellItem(85, false); }, 1},
      {"an equipped item cannot be sold", nullptr, [] { return MaySellItem(16, true); }, 0},
      {"a sale at the top of the gold range stops there", [] { gState.gold = 2147483600; },
       [] { return SellItem(11, false) ? gState.gold : -1; }, 2147483647},
      {"a refused sale leaves the gold", [] { gState.gold = 9; }, [] { return SellItem(70, false) ? -1 : gState.gold; }, 9},

      // The equip table.
      {"category 0 wears swords", nullptr, [] { return CategoryMayEquip(0, 12); }, 1},
      {"category 1 does not wear swords", nullptr, [] { return CategoryMayEquip(1, 12); }, 0},
      {"category 6 wears staves", nullptr, [] { return CategoryMayEquip(6, 26); }, 1},
      {"category 4 wears leather", nullptr, [] { return CategoryMayEquip(4, 58); }, 1},
      {"category 8 wears the special helm", nullptr, [] { return CategoryMayEquip(8, 82); }, 1},
      {"category 7 equips no sword", nullptr, [] { return CategoryMayEquip(7, 12); }, 0},
      {"category 7 equips no helm", nullptr, [] { return CategoryMayEquip(7, 46); }, 0},
      {"category 7 equips no leather", nullptr, [] { return CategoryMayEquip(7, 58); }, 0},
      {"kind 13 equipped by category 0", nullptr, [] { return CategoryMayEquip(0, 5); }, 0},
      {"kind 13 equipped by category 8", nullptr, [] { return CategoryMayEquip(8, 99); }, 0},
      {"category 9 equips nothing", nullptr, [] { return CategoryMayEquip(9, 12); }, 0},
      {"category 255 equips nothing", nullptr, [] { return CategoryMayEquip(255, 58); }, 0},
      {"member 3 by its unit's category", [] { Member(3, 3); }, [] { return MemberMayEquip(3, 19); }, 1},
      {"member 13 equips nothing", [] { Member(12, 0); }, [] { return MemberMayEquip(13, 12); }, 0},

      // Slots.
      {"a bow goes to the weapon slot", nullptr, [] { return SlotOfItem(19); }, SLOT_WEAPON},
      {"the special weapon goes to the weapon slot", nullptr, [] { return SlotOfItem(84); }, SLOT_WEAPON},
      {"a bandanna goes to the head slot", nullptr, [] { return SlotOfItem(52); }, SLOT_HEAD},
      {"a cape goes to the body slot", nullptr, [] { return SlotOfItem(64); }, SLOT_BODY},
      {"the special armour goes to the body slot", nullptr, [] { return SlotOfItem(83); }, SLOT_BODY},

      // The fixed weapon.
      {"member 1 with item 18 takes no sword in the shop",
       [] { Member(1, 0); PartyRoster[1].equipment[SLOT_WEAPON] = 18; }, [] { return ShopMayEquip(1, 13); }, 0},
      {"member 1 with item 18 still takes a helm in the shop",
       [] { Member(1, 0); PartyRoster[1].equipment[SLOT_WEAPON] = 18; }, [] { return ShopMayEquip(1, 46); }, 1},
      {"member 1 with another sword takes a sword",
       [] { Member(1, 0); PartyRoster[1].equipment[SLOT_WEAPON] = 13; }, [] { return ShopMayEquip(1, 14); }, 1},
      {"member 2 is not held by item 18",
       [] { Member(2, 0); PartyRoster[2].equipment[SLOT_WEAPON] = 18; }, [] { return ShopMayEquip(2, 14); }, 1},
      {"the camp never equips item 18", [] { Member(1, 0); }, [] { return CampMayEquip(1, 18); }, 0},
      {"the shop table allows item 18 to category 0", [] { Member(1, 0); }, [] { return ShopMayEquip(1, 18); }, 1},
      {"the camp keeps member 1's sword lock",
       [] { Member(1, 0); PartyRoster[1].equipment[SLOT_WEAPON] = 18; }, [] { return CampMayEquip(1, 12); }, 0},
      {"item 18 hands from carried into a free carried slot", nullptr,
       [] { return CampMayMoveItem(18, true, true); }, 1},
      {"item 18 is not exchanged into a full slot", nullptr, [] { return CampMayMoveItem(18, true, false); }, 0},
      {"item 18 does not leave the weapon slot", nullptr, [] { return CampMayMoveItem(18, false, true); }, 0},
      {"other items move freely", nullptr, [] { return CampMayMoveItem(12, false, false); }, 1},

      // Shown power difference.
      {"power over an empty slot", [] { Member(4, 0); }, [] { return PowerDifference(4, 16); }, 26},
      {"power over a held sword", [] { Member(4, 0); PartyRoster[4].equipment[SLOT_WEAPON] = 15; },
       [] { return PowerDifference(4, 14); }, 10 - 18},
      {"power compares within the item's slot", [] { Member(4, 0); PartyRoster[4].equipment[SLOT_HEAD] = 49; },
       [] { return PowerDifference(4, 47); }, 3 - 12},

      // Towns and their shops, lists.
      {"townIndex 0 is shop", nullptr, [] { return ShopOfTown(0); }, 0},
      {"townIndex 12 is shop", nullptr, [] { return ShopOfTown(12); }, 2},
      {"townIndex 17 is shop", nullptr, [] { return ShopOfTown(17); }, 4},
      {"townIndex 31 is shop", nullptr, [] { return ShopOfTown(31); }, 8},
      {"townIndex 32 is shop", nullptr, [] { return ShopOfTown(32); }, 9},
      {"townIndex 33 counts as 32", nullptr, [] { return ShopOfTown(33); }, 9},
      {"townIndex 255 counts as 32", nullptr, [] { return ShopOfTown(255); }, 9},
      {"shop 4 sells six items", nullptr, [] { return ListLength(4, SHOP_ITEMS); }, 6},
      {"shop 9 sells twelve weapons", nullptr, [] { return ListLength(9, SHOP_WEAPONS); }, 12},
      {"list 3 is empty", nullptr, [] { return ListLength(0, 3); }, 0},
      {"a list ends at its first 0",
       [] { for (auto& id : gShopStock[1][SHOP_ITEMS]) id = 7; gShopStock[1][SHOP_ITEMS][3] = 0; },
       [] { return ListLength(1, SHOP_ITEMS); }, 3},
      {"a full list stops after 20 ids",
       [] { for (auto& id : gShopStock[1][SHOP_ITEMS]) id = 7; gShopStock[1][SHOP_ITEMS + 1][0] = 9; },
       [] { return ListLength(1, SHOP_ITEMS); }, 20},

      // Buying, and the depot cap.
      {"buying for exactly the gold leaves", [] { gState.gold = 800; }, [] { return BuyItem(2) ? gState.gold : -1; }, 0},
      {"one gold short is refused", [] { gState.gold = 799; }, [] { return BuyItem(2) ? -1 : gState.gold; }, 799},
      {"into the depot counts one up", [] { gState.gold = 1000; gState.itemTable[3] = 4; },
       [] { return BuyIntoDepot(3) ? gState.itemTable[3] * 10000 + gState.gold : -1; }, 5 * 10000 + 600},
      {"a count of 32766 takes one more", [] { gState.itemTable[9] = 32766; },
       [] { return DepotAdd(9) ? gState.itemTable[9] : -1; }, 32767},
      {"a count of 32767 takes no more", [] { gState.itemTable[9] = 32767; },
       [] { return DepotAdd(9) ? -1 : gState.itemTable[9]; }, 32767},
      {"a purchase into a full count keeps the gold", [] { gState.gold = 5000; gState.itemTable[9] = 32767; },
       [] { return BuyIntoDepot(9) ? -1 : gState.gold; }, 5000},
      {"a negative count from a save takes one", [] { gState.itemTable[9] = 0xFFFF; },
       [] { return DepotAdd(9) ? gState.itemTable[9] : -1; }, 0},
      {"taking from an empty count is refused", nullptr, [] { return DepotTake(9); }, 0},
      {"id 150 has no depot count", nullptr, [] { return DepotAdd(150); }, 0},

      // Ids from outside the table.
      {"item 101 costs", nullptr, [] { return ItemPrice(101); }, 0},
      {"item 255 is of kind", nullptr, [] { return ItemKind(255); }, 13},
      {"item 300 has power", nullptr, [] { return ItemPower(300); }, 0},
      {"item -1 costs", nullptr, [] { return ItemPrice(-1); }, 0},
      {"item 200 is equipped by nobody", nullptr, [] { return CategoryMayEquip(0, 200); }, 0},
      {"item 200 cannot be sold", nullptr, [] { return MaySellItem(200, false); }, 0},
  };
  for (const Case& c : cases) {
    // SetUp is called again because every case shares this one test. Each case then starts from
    // cleared state, party and battle units.
    SetUp();
    gShopStock = savedStock_;
    // The preparation runs only when one is given.
    if (c.setUp) c.setUp();
    // The description is printed with any mismatch, since the table has no per-case test names.
    EXPECT_EQ(c.result(), c.expected) << c.what;
  }
}

// The shipped stock of the shop a town opens, compared list by list.
TEST_F(ItemRules, TownSeventeenSellsShopFoursLists) {
  // Town 17 opens shop 4, the same mapping one of the cases above checks.
  const int shop = ShopOfTown(17);
  const std::string want[3] = {"13 14 20 21 27 28 33 38 42", "47 48 53 54 59 60 65 66", "1 2 3 4 5 10"};
  for (int list = 0; list < 3; ++list) {
    int n = 0;
    // ShopStockList returns the list's ids and writes their number to n, which stops at the list's
    // first 0.
    const u8* ids = ShopStockList(shop, list, &n);
    std::string got;
    // The ids are joined by single spaces to match the expected strings.
    for (int i = 0; i < n; ++i) got += (i ? " " : "") + std::to_string(ids[i]);
    EXPECT_EQ(got, want[list]) << "list " << list;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
