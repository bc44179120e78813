// The town shop (state 5) played through its lists: buying into the depot,
// a carried slot or a worn slot with the removed item kept or sold, the
// member-1 rule, full carried slots, selling a member's and the depot's
// items and what the message box says on the way out of selling, the
// remembered cursor lines, the way back to the town, and the depot's upper
// bound.
#include <gtest/gtest.h>

#include "logic/town/item_rules.h"
#include "tests/logic/town/shop_test.h"

#define ShopTrade KS_EDITION_NAME(ShopTrade)

namespace KS_EDITION_NS {
namespace {

using shoptest::Items;

class ShopTrade : public shoptest::ShopTest {
 protected:
  // The shop of town 0 (shop 0): weapons 12, 13, 19, 20, 26, 27; armour 46,
  // 47, ...; items 1, 3, 5, 8.
  void OpenShop(s32 gold) {
    gState.townIndex = 0;
    gState.gold = gold;
    h.Enter(SHOP_STATE);
  }
  // Buy, a stock list, its line, yes: the member list is up.
  bool Buy(int list, int line) {
    return Choose(SHOP_MENU, 1) && Choose(SHOP_CATEGORIES, list) && Choose(SHOP_STOCK_LIST, line) &&
           Choose(SHOP_YES_NO, 1);
  }
  bool BackAtStock() { return RunUntilList(SHOP_STOCK_LIST) && Step() == 6; }
};

TEST_F(ShopTrade, ThePriceTakesTheGoldToZeroAndOneGoldLessIsRefused) {
  struct Case {
    s32 gold;
    s32 goldAfter;
    int depotAfter;
    int refusedLine;
  } cases[] = {{60, 0, 1, 13}, {59, 59, 0, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    h.Reset();
    OpenShop(c.gold);
    ASSERT_TRUE(Buy(1, 1));  // item 12, price 60
    if (c.depotAfter) {
      ASSERT_TRUE(Choose(SHOP_MEMBER_LIST, 1));  // nobody in the party: line 1 is the depot
      PressOn();
      ASSERT_TRUE(BackAtStock());
      EXPECT_TRUE(Shown(27));
    } else {
      ASSERT_TRUE(BackAtStock());
    }
    EXPECT_TRUE(Shown(c.refusedLine));
    EXPECT_EQ(gState.gold, c.goldAfter);
    EXPECT_EQ(Depot(12), c.depotAfter);
  }
}

TEST_F(ShopTrade, MemberOneWieldingTheFixedWeaponOnlyCarriesANewWeapon) {
  Member(1, 0, {.weapon = FIXED_WEAPON_ITEM});
  OpenShop(1000);
  ASSERT_TRUE(Buy(1, 1));  // a sword member 1's category could wear
  ASSERT_TRUE(Choose(SHOP_MEMBER_LIST, 1));
  ASSERT_TRUE(RunUntilList(SHOP_YES_NO));
  EXPECT_EQ(Step(), 13);
  EXPECT_TRUE(Shown(19));
  ASSERT_TRUE(Choose(SHOP_YES_NO, 1));  // carry it instead
  PressOn();
  ASSERT_TRUE(BackAtStock());
  EXPECT_EQ(Held(1).weapon, FIXED_WEAPON_ITEM);
  EXPECT_EQ(Held(1).c1, 12);
  EXPECT_EQ(gState.gold, 940);
}

TEST_F(ShopTrade, AConsumableForFullCarriedSlotsStaysInTheMemberListButTheDepotTakesIt) {
  Member(2, 5, {.c1 = 3, .c2 = 5});
  OpenShop(1000);
  ASSERT_TRUE(Buy(3, 1));  // item 1, price 200
  ASSERT_TRUE(Choose(SHOP_MEMBER_LIST, 1));
  EXPECT_TRUE(Shown(12));
  EXPECT_EQ(Step(), 9);
  EXPECT_EQ(gState.gold, 1000);
  ASSERT_TRUE(Choose(SHOP_MEMBER_LIST, 2));  // the depot
  PressOn();
  ASSERT_TRUE(BackAtStock());
  EXPECT_EQ(Depot(1), 1);
  EXPECT_EQ(gState.gold, 800);
  EXPECT_EQ(Held(2).c1, 3);
  EXPECT_EQ(Held(2).c2, 5);
}

TEST_F(ShopTrade, EquippingOverADearSwordOffersItsSaleOrKeepsIt) {
  struct Case {
    const char* what;
    int answer;   // to "sell the removed item?"
    Items held;
    s32 goldAfter;
    Items after;
    int depot16;
  } cases[] = {
      {"sold", 1, {.weapon = 16}, 1000 - 60 + 3700, {.weapon = 12}, 0},
      {"kept in a carried slot", 2, {.weapon = 16, .c1 = 3}, 940, {.weapon = 12, .c1 = 3, .c2 = 16}, 0},
      {"kept in the depot", 2, {.weapon = 16, .c1 = 3, .c2 = 5}, 940, {.weapon = 12, .c1 = 3, .c2 = 5}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.Reset();
    Member(4, 0, c.held);
    OpenShop(1000);
    ASSERT_TRUE(Buy(1, 1));
    ASSERT_TRUE(Choose(SHOP_MEMBER_LIST, 1));
    ASSERT_TRUE(Choose(SHOP_YES_NO, 1));  // wear it now
    EXPECT_TRUE(Shown(17));
    PressOn();
    ASSERT_TRUE(Choose(SHOP_YES_NO, c.answer));
    EXPECT_TRUE(Shown(24));
    PressOn();
    ASSERT_TRUE(BackAtStock());
    const Items after = Held(4);
    EXPECT_EQ(after.weapon, c.after.weapon);
    EXPECT_EQ(after.c1, c.after.c1);
    EXPECT_EQ(after.c2, c.after.c2);
    EXPECT_EQ(gState.gold, c.goldAfter);
    EXPECT_EQ(Depot(16), c.depot16);
  }
}

TEST_F(ShopTrade, AnEmptySlotFilledByAPurchaseCountsNothingIntoTheDepot) {
  Member(4, 0, {.c1 = 3, .c2 = 5});  // no weapon, no free carried slot
  OpenShop(1000);
  ASSERT_TRUE(Buy(1, 1));
  ASSERT_TRUE(Choose(SHOP_MEMBER_LIST, 1));
  ASSERT_TRUE(Choose(SHOP_YES_NO, 1));
  PressOn();
  ASSERT_TRUE(BackAtStock());
  EXPECT_TRUE(Shown(23));
  EXPECT_EQ(Held(4).weapon, 12);
  EXPECT_EQ(gState.itemTable[0], 0);
}

TEST_F(ShopTrade, SellingClearsTheSlotTheListShowed) {
  struct Case {
    const char* what;
    Items held;
    int line;
    Items after;
  } cases[] = {
      {"slot 2 moved up", {.c2 = 5}, 4, {}},
      {"slot 1", {.c1 = 3, .c2 = 5}, 4, {.c2 = 5}},
      {"slot 2", {.c1 = 3, .c2 = 5}, 5, {.c1 = 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.Reset();
    Member(3, 2, c.held);
    OpenShop(0);
    ASSERT_TRUE(Choose(SHOP_MENU, 2));
    ASSERT_TRUE(Choose(SHOP_MEMBER_LIST, 1));
    ASSERT_TRUE(Choose(SHOP_MEMBER_ITEMS, c.line));
    ASSERT_TRUE(Choose(SHOP_YES_NO, 1));
    ASSERT_TRUE(RunUntilList(SHOP_MEMBER_ITEMS));
    EXPECT_TRUE(Shown(35));
    EXPECT_EQ(Held(3).c1, c.after.c1);
    EXPECT_EQ(Held(3).c2, c.after.c2);
    EXPECT_EQ(gState.gold, c.held.c1 == 3 && c.line == 4 ? 200 : 50);  // item 3 sells for 200, item 5 for 50
  }
}

TEST_F(ShopTrade, EquippedAndPricelessItemsAreNotSold) {
  Member(3, 0, {.weapon = 12, .c1 = 70});
  OpenShop(0);
  ASSERT_TRUE(Choose(SHOP_MENU, 2));
  ASSERT_TRUE(Choose(SHOP_MEMBER_LIST, 1));
  ASSERT_TRUE(Choose(SHOP_MEMBER_ITEMS, 1));
  EXPECT_TRUE(Shown(30));
  PressOn();
  ASSERT_TRUE(Choose(SHOP_MEMBER_ITEMS, 4));
  EXPECT_TRUE(Shown(31));
  PressOn();
  ASSERT_TRUE(RunUntilList(SHOP_MEMBER_ITEMS));
  EXPECT_EQ(gState.gold, 0);
  EXPECT_EQ(Held(3).weapon, 12);
  EXPECT_EQ(Held(3).c1, 70);
}

TEST_F(ShopTrade, SellingTheLastDepotUnitRemovesItsLine) {
  gState.itemTable[1] = 1;
  gState.itemTable[5] = 2;
  OpenShop(0);
  ASSERT_TRUE(Choose(SHOP_MENU, 2));
  ASSERT_TRUE(Choose(SHOP_MEMBER_LIST, 1));  // the depot
  ASSERT_TRUE(Choose(SHOP_CATEGORIES, 3));
  ASSERT_TRUE(RunUntilList(SHOP_DEPOT_LIST));
  EXPECT_EQ(DepotListCount(), 3);
  ASSERT_TRUE(Choose(SHOP_DEPOT_LIST, 1));  // item 1
  ASSERT_TRUE(Choose(SHOP_YES_NO, 1));
  ASSERT_TRUE(RunUntilList(SHOP_DEPOT_LIST));
  EXPECT_TRUE(Shown(43));
  EXPECT_EQ(gState.gold, 100);
  EXPECT_EQ(Depot(1), 0);
  EXPECT_EQ(DepotListCount(), 2);
  EXPECT_EQ(DepotEntry(0), 5);
  EXPECT_EQ(Screen()->depotTop, 0);
  // Back out of the list: the category box comes back without its prompt,
  // the sale's words stay; then the sellers' prompt, and out of selling the
  // menu's.
  h.Clear();
  h.Press(PAD_CROSS);
  ASSERT_TRUE(RunUntilList(SHOP_CATEGORIES));
  EXPECT_FALSE(Shown(36));
  EXPECT_EQ(FrameOf("OpenTextBox(52,0,0,312,90,-400,-400,1,0)"), -1) << "the message box is not opened anew";
  ASSERT_TRUE(CancelList(SHOP_CATEGORIES));
  ASSERT_TRUE(RunUntilList(SHOP_MEMBER_LIST));
  EXPECT_TRUE(Shown(28));
  ASSERT_TRUE(CancelList(SHOP_MEMBER_LIST));
  ASSERT_TRUE(RunUntilList(SHOP_MENU));
  EXPECT_TRUE(Shown(5));
}

TEST_F(ShopTrade, ASaleAboveTheCapShowsItsSumForOneFrameThenTheCap) {
  gState.itemTable[5] = 1;  // sells for 50
  OpenShop(989990);
  ASSERT_TRUE(RunUntilCall("MoveWindow(54,208,90)", 80));
  ASSERT_TRUE(Choose(SHOP_MENU, 2));
  ASSERT_TRUE(Choose(SHOP_MEMBER_LIST, 1));
  ASSERT_TRUE(Choose(SHOP_CATEGORIES, 3));
  ASSERT_TRUE(Choose(SHOP_DEPOT_LIST, 1));
  h.Clear();
  ASSERT_TRUE(Choose(SHOP_YES_NO, 1));
  const std::string printer = kJapanese ? "PrintWindowText" : "PrintWindowSjisText";
  auto goldPrint = [&](s32 gold) {
    BuildGoldText(gold);
    return printer + "(256,109,10,2,0,\"" + gGoldText + "\")";
  };
  const int sum = FrameOf(goldPrint(990040));
  ASSERT_GE(sum, 0);
  EXPECT_EQ(FrameOf(goldPrint(990000)), sum + 1);
  EXPECT_EQ(gState.gold, GOLD_MAX);
}

TEST_F(ShopTrade, CancelledListsKeepTheirCursorLinesUntilTheShopIsLeft) {
  OpenShop(0);
  ASSERT_TRUE(Choose(SHOP_MENU, 1));
  // The cursor moved by the pad, as a player moves it.
  auto pick = [&](int window, int moves) {
    if (!RunUntilList(window)) return false;
    for (int i = 0; i < (moves < 0 ? -moves : moves); ++i) {
      h.Press(moves < 0 ? PAD_UP : PAD_DOWN);
      h.RunFrames(2);
    }
    h.Press(PAD_CIRCLE);
    h.RunFrames(2);
    return true;
  };
  ASSERT_TRUE(pick(SHOP_CATEGORIES, 1));
  ASSERT_TRUE(RunUntilList(SHOP_STOCK_LIST));
  EXPECT_EQ(Screen()->buyList, 1);
  for (int i = 0; i < 2; ++i) {
    h.Press(PAD_DOWN);
    h.RunFrames(2);
  }
  const int line = WindowLine(SHOP_STOCK_LIST);
  EXPECT_EQ(line, 3);
  h.Press(PAD_CROSS);
  h.RunFrames(2);
  ASSERT_TRUE(RunUntilList(SHOP_CATEGORIES));
  EXPECT_EQ(WindowLine(SHOP_CATEGORIES), 2) << "the category menu on its line";
  // Another list starts on its own line; the first keeps its line.
  ASSERT_TRUE(pick(SHOP_CATEGORIES, 1));
  ASSERT_TRUE(RunUntilList(SHOP_STOCK_LIST));
  EXPECT_EQ(Screen()->buyList, 2);
  EXPECT_EQ(WindowLine(SHOP_STOCK_LIST), 1);
  h.Press(PAD_CROSS);
  h.RunFrames(2);
  ASSERT_TRUE(RunUntilList(SHOP_CATEGORIES));
  EXPECT_EQ(WindowLine(SHOP_CATEGORIES), 3);
  ASSERT_TRUE(pick(SHOP_CATEGORIES, -1));
  ASSERT_TRUE(RunUntilList(SHOP_STOCK_LIST));
  EXPECT_EQ(Screen()->buyList, 1);
  EXPECT_EQ(WindowLine(SHOP_STOCK_LIST), line);
  // Back to the menu, and out: the town again, its music left alone.
  h.Press(PAD_CROSS);
  h.RunFrames(2);
  ASSERT_TRUE(CancelList(SHOP_CATEGORIES));
  ASSERT_TRUE(CancelList(SHOP_MENU));
  const int handed = RunWhileState(SHOP_STATE, 300);
  EXPECT_EQ(gState.primary, 20u);
  const int fade = FrameOf("FadeScreenOut(2,6)");
  ASSERT_GE(fade, 0);
  EXPECT_EQ(handed - fade, 50);
  EXPECT_TRUE(Shown(44));
}

TEST_F(ShopTrade, AFullDepotCountTakesNoMoreAndThePurchaseIsDeclined) {
  gState.itemTable[12] = DEPOT_COUNT_MAX;
  OpenShop(1000);
  ASSERT_TRUE(Buy(1, 1));
  ASSERT_TRUE(Choose(SHOP_MEMBER_LIST, 1));
  ASSERT_TRUE(BackAtStock());
  EXPECT_TRUE(Shown(10));
  EXPECT_EQ(Depot(12), DEPOT_COUNT_MAX);
  EXPECT_EQ(gState.gold, 1000);
}

}  // namespace
}  // namespace KS_EDITION_NS
