// The town shop's steps of the shop and item screen (primary state 5): the
// shop menu, buying from the three stock lists with the choice of who takes
// the item and whether to wear it, selling a member's or the depot's items,
// and the way back to the town.
#include <cstdint>

#include "host/start/pad.h"
#include "logic/units/party_roster.h"
#include "logic/core/game_state.h"
#include "logic/render/screen_fade.h"
#include "logic/text/windows.h"
#include "logic/town/item_lists.h"
#include "logic/town/item_rules.h"
#include "logic/town/screen_common.h"
#include "logic/town/shop_icons.h"
#include "logic/town/shop_steps.h"

namespace KS_EDITION_NS {

namespace {

// Every value lies below 50, so RunShop hands each of them to RunTradeStep.
enum TradeStep : u16 {
  kTradeMenu = 3,
  kTradeCategories = 4,
  kBackAtMenu = 5,
  kStock = 6,
  kConfirm = 7,
  kDeclined = 8,
  kWhoTakesIt = 9,
  kTradeIntoDepot = 10,
  kIntoCarriedSlot = 11,
  kEquipNow = 12,
  kMayNotEquip = 13,
  kRemovedWorthless = 14,
  kRemovedCarried = 15,
  kRemovedToDepot = 16,
  kSellRemoved = 17,
  kRemovedSold = 18,
  kBackAtStock = 19,
  kSellWhose = 30,
  kSellMember = 31,
  kSellMemberItems = 32,
  kSellCategories = 33,
  kSellDepot = 34,
  kTradeLeave = 99,
};

// After the farewell, TradeLeave waits this many frames and then SHOP_FADE_FRAMES more before
// handing over.
constexpr u8 kTradeLeaveFrames = 59;

// ---- shop menu ------------------------------------------------------------------------

void TradeMenu(GameObject* o) {
  // step2 0 opens the menu anew. step2 1 is the return from a sub-screen and only moves the open
  // window back. step2 2 waits for an answer.
  if (o->step2 == 0) {
    OpenTextBox(SHOP_MENU, SHOP_MENU_BOX.textX, 0, SHOP_MENU_BOX.width, 72, 110, 110, 0, 3);
    PrintWords(2, SHOP_MENU_BOX.printX, 11);
    focusWindow = SHOP_MENU;
    SetListDefaults();
    OpenWindow(SHOP_MENU, 5, 1, 40, 0, 0, gState.townMenuState[0]);
    o->step2 = 2;
    return;
  }
  if (o->step2 == 1) {
    focusWindow = SHOP_MENU;
    MoveWindow(SHOP_MENU, 110, 110);
    o->step2 = 2;
    return;
  }
  switch (AnswerOf(SHOP_MENU)) {
    case 1:
      MoveWindow(SHOP_MENU, 12, 90);
      return SetScreenStep(o, kTradeCategories);
    case 2:
      MoveWindow(SHOP_MENU, 12, 90);
      return SetScreenStep(o, kSellWhose);
    case 3:
    case ANSWER_CANCEL:
      CloseWindow(SHOP_MENU);
      return SetScreenStep(o, kTradeLeave);
    default: return;
  }
}

void TradeCategories(GameObject* o) {
  ShopScreen* s = ShopView(o);
  if (o->step2 == 0) {
    OpenCategoryBox(SHOP_BUY_CATEGORY_BOX, 0, 90, 4, 3);
    ShowLine(4);
    o->step2 = 2;
    return;
  }
  focusWindow = SHOP_CATEGORIES;
  const int answer = AnswerOf(SHOP_CATEGORIES);
  if (answer >= 1 && answer <= 3) {
    s->buyList = static_cast<s8>(answer - 1);
    s->stockRows = LIST_LINES;
    s->stockTop = static_cast<s8>(gShopListMemory.stockMemory[answer - 1].top);
    SetScreenStep(o, kStock);
  } else if (answer == 4 || answer == ANSWER_CANCEL) {
    CloseFrom(SHOP_CATEGORIES, 325, 110);
    SetScreenStep(o, kBackAtMenu);
  }
}

// ---- buying ----------------------------------------------------------------------------

void TradeStock(GameObject* o) {
  ShopScreen* s = ShopView(o);
  if (o->step2 == 0) {
    // step2 0 falls through into 1 in the same frame; the remembered line is set up there before
    // the window opens.
    CloseFrom(SHOP_CATEGORIES, 460, 110);
    MoveWindow(SHOP_MENU, -100, 90);
    ShowLine(6);
    o->step2 = 1;
  }
  if (o->step2 == 1) {
    // OpenWindow below reads this line, so the list reopens where it was left.
    gState.townMenuState[2] = static_cast<u8>(gShopListMemory.stockMemory[s->buyList].line);
    OpenTextBox(SHOP_STOCK_LIST, ITEM_LIST_BOX.textX, 100, OneByteLists() ? 208 : ITEM_LIST_BOX.width, 136, 84, 250, 0,
                s->stockRows);
    PrintStockText(s);
    SetListDefaults();
    OpenWindow(SHOP_STOCK_LIST, 5, 1, 50, 1, 0, gState.townMenuState[2]);
    o->step2 = 2;
    return;
  }
  // Confirm, Declined and BackAtStock come back at this step2 with the list still open. Only the
  // portrait, the panel and the description flag are reset here.
  if (o->step2 == 2) {
    MoveWindow(SHOP_PORTRAIT_FRAME, 210, 250);
    MoveWindow(SHOP_MEMBER_PANEL, 350, 90);
    s->moved = 0;
    o->step2 = 3;
  }
  // Saved every frame while the list is up.
  gShopListMemory.stockMemory[s->buyList] = {gState.townMenuState[2], s->stockTop};
  FollowDescriptions(s, StockEntry(s, s->stockTop + focusWindowLine - 1));
  focusWindow = SHOP_STOCK_LIST;
  gIconListWindow = SHOP_STOCK_LIST;
  // Moved back in every frame, which also returns the list after WhoTakesIt pushed it aside.
  MoveWindow(SHOP_STOCK_LIST, 10, 90);
  if (CrossPressed()) {
    CloseFrom(SHOP_STOCK_LIST, 84, 250);
    focusWindow = 0;
    gIconListWindow = 0;
    MoveWindow(SHOP_MENU, 12, 90);
    return SetScreenStep(o, kTradeCategories);
  }
  const int line = AnswerOf(SHOP_STOCK_LIST);
  if (line == ANSWER_NONE || line == ANSWER_CANCEL) return;
  const int item = StockEntry(s, s->stockTop + line - 1);
  // An answer past the list's end gives 0 and is ignored.
  if (item == 0) return;
  s->item = static_cast<s8>(item);
  focusWindow = 0;
  SetScreenStep(o, kConfirm);
}

void Confirm(GameObject* o) {
  const ShopScreen* s = ShopView(o);
  if (o->step2 == 0) {
    ShowLine(7);
    OpenYesNo(8);
    o->step2 = 1;
    return;
  }
  if (o->step2 == 2) {
    ShowLine(9);
    return SetScreenStep(o, kStock, 2);
  }
  const int answer = AnswerOf(SHOP_YES_NO);
  if (answer == NO || answer == ANSWER_CANCEL) {
    CloseWindow(SHOP_YES_NO);
    focusWindow = 0;
    SetScreenStep(o, kDeclined);
  } else if (answer == YES) {
    CloseWindow(SHOP_YES_NO);
    focusWindow = 0;
    // Example: with gold 90 and a price of 100, step2 becomes 2, so the next frame refuses the
    // purchase.
    if (gState.gold < ItemPrice(ShopItem(s))) o->step2 = 2;
    else SetScreenStep(o, kWhoTakesIt);
  }
}

void Declined(GameObject* o) {
  ShowLine(10);
  SetScreenStep(o, kStock, 2);
}

void CloseComparison() {
  CloseFrom(SHOP_COMPARISON, 350, 170);
  MoveWindow(SHOP_PORTRAIT_FRAME, 240, 168);
}

void ChooseTaker(GameObject* o, int member) {
  ShopScreen* s = ShopView(o);
  const int item = ShopItem(s);
  s->member = static_cast<s8>(member);
  if (member == DEPOT_MEMBER) {
    // A depot count at its largest takes no more: the purchase is declined.
    if (!DepotCanTake(item)) {
      ClosePurchaseWindows();
      CloseFrom(SHOP_COMPARISON, 350, 170);
      return SetScreenStep(o, kDeclined);
    }
    return SetScreenStep(o, kTradeIntoDepot);
  }
  if (s->buyList != SHOP_ITEMS) {
    CloseComparison();
    if (!ShopMayEquip(member, item)) return SetScreenStep(o, kMayNotEquip);
    focusWindow = 0;
    return SetScreenStep(o, kEquipNow);
  }
  if (CarryItem(member, item)) return SetScreenStep(o, kIntoCarriedSlot);
  ShowLine(12, member);
}

// step2 0 opens the chooser. step2 1 is the return from CarryInstead or MayNotEquip: it reopens
// the portrait and comparison frames only. step2 2 runs every frame.
void WhoTakesIt(GameObject* o) {
  ShopScreen* s = ShopView(o);
  const int item = ShopItem(s);
  if (o->step2 == 0) {
    ShowLine(11);
    MoveWindow(SHOP_STOCK_LIST, -210, 90);
    OpenMemberList(s, 330, 290, gState.townMenuState[3]);
    MoveWindow(SHOP_MEMBER_LIST, 10, 90);
    // Setting attrPos here stops FollowAttributes from drawing the same member again.
    s->attrPos = static_cast<s8>(s->memberTop + WindowLine(SHOP_MEMBER_LIST));
    DrawMemberAttributes(ListMemberAt(s->attrPos - 1));
    OpenChosenItem(s, item);
    o->step2 = 2;
    return;
  }
  if (o->step2 == 1) {
    OpenPortraitFrame();
    OpenTextBox(SHOP_COMPARISON, 324, 140, 64, 54, 350, 170, 0, 0);
    OpenWindowEx(SHOP_COMPARISON, 2, 1, 5, 0, 0);
    s->comparedMember = -1;
    o->step2 = 2;
  }
  FollowAttributes(s);
  HighlightMember(s, true);
  if (s->buyList != SHOP_ITEMS) {
    // The depot gets no comparison; its box is moved aside.
    if (HighlightedMember(s) == DEPOT_MEMBER) {
      MoveWindow(SHOP_COMPARISON, 350, 170);
    } else {
      MoveWindow(SHOP_COMPARISON, 240, 170);
      CompareOnMember(s, item);
    }
  }
  focusWindow = SHOP_MEMBER_LIST;
  const int line = AnswerOf(SHOP_MEMBER_LIST);
  if (line == ANSWER_CANCEL) {
    ClosePurchaseWindows();
    CloseFrom(SHOP_COMPARISON, 350, 170);
    MoveWindow(SHOP_PORTRAIT_FRAME, 210, 250);
    MoveWindow(SHOP_MEMBER_PANEL, 350, 90);
    return SetScreenStep(o, kDeclined);
  }
  // No answer this frame leaves everything as it is.
  if (line == ANSWER_NONE) return;
  const int member = MemberOnLine(s, line);
  // A line with no member is ignored.
  if (member != 0) ChooseTaker(o, member);
}

// The purchase's first frame: paid and told; then, after a press, back to the stock list.
void FinishPurchase(GameObject* o) {
  if (!PadAnswerPressed()) return;
  ClosePurchaseWindows();
  SetScreenStep(o, kBackAtStock);
}

// step2 0 pays and stores the item in one frame; later frames wait for a press.
void IntoDepot(GameObject* o) {
  const ShopScreen* s = ShopView(o);
  if (o->step2 != 0) return FinishPurchase(o);
  BuyIntoDepot(ShopItem(s));
  ShowLine(13);
  focusWindow = 0;
  o->step2 = 1;
}

// The item is already in the slot by ChooseTaker or CarryInstead; this only pays and tells.
void IntoCarriedSlot(GameObject* o) {
  const ShopScreen* s = ShopView(o);
  if (o->step2 != 0) return FinishPurchase(o);
  BuyItem(ShopItem(s));
  ShowLine(14);
  DrawMemberAttributes(s->member);
  focusWindow = 0;
  o->step2 = 1;
}

// The item goes into the member's first empty carried slot instead.
void CarryInstead(GameObject* o) {
  const ShopScreen* s = ShopView(o);
  if (CarryItem(s->member, ShopItem(s))) return SetScreenStep(o, kIntoCarriedSlot);
  ShowLine(18, s->member);
  SetScreenStep(o, kWhoTakesIt, 1);
}

// step2 0 asks whether to wear the item now, step2 1 waits for the answer, and step2 2 (No, or
// MayNotEquip's Yes) carries the item instead.
void EquipNow(GameObject* o) {
  ShopScreen* s = ShopView(o);
  if (o->step2 == 0) {
    ShowLine(15);
    OpenYesNo(16);
    o->step2 = 1;
    return;
  }
  if (o->step2 == 2) return CarryInstead(o);
  const int answer = AnswerOf(SHOP_YES_NO);
  if (answer == NO || answer == ANSWER_CANCEL) {
    CloseWindow(SHOP_YES_NO);
    o->step2 = 2;
    return;
  }
  if (answer != YES) return;
  PartyMember* m = RosterMember(s->member);
  const int item = ShopItem(s);
  const int slot = SlotOfItem(item);
  // old is whatever the member wears in the item's slot, 0 when the slot is empty.
  const int old = m ? m->equipment[slot] : 0;
  // The removed item needs a carried slot or room in the depot; without
  // either the purchase goes on as if declined.
  if (!m || (old != 0 && !HasFreeCarriedSlot(s->member) && !DepotCanTake(old))) {
    CloseWindow(SHOP_YES_NO);
    o->step2 = 2;
    return;
  }
  // Paid only once the removed item has somewhere to go.
  BuyItem(item);
  CloseWindow(SHOP_YES_NO);
  ShowLine(17);
  s->removedItem = static_cast<u8>(old);
  m->equipment[slot] = static_cast<u8>(item);
  DrawMemberAttributes(s->member);
  // Example: a removed item priced 0 cannot be sold, so it goes to a carried slot or the depot.
  // Any priced item is offered for sale first.
  SetScreenStep(o, ItemPrice(old) == 0 ? kRemovedWorthless : kSellRemoved);
}

// Yes carries the item without wearing it, through EquipNow's step2 2. No returns to the chooser.
void MayNotEquip(GameObject* o) {
  const ShopScreen* s = ShopView(o);
  if (o->step2 == 0) {
    ShowLine(19, s->member);
    OpenYesNo(20);
    o->step2 = 1;
    return;
  }
  const int answer = AnswerOf(SHOP_YES_NO);
  if (answer == NO || answer == ANSWER_CANCEL) {
    CloseWindow(SHOP_YES_NO);
    ShowLine(21);
    SetScreenStep(o, kWhoTakesIt, 1);
  } else if (answer == YES) {
    CloseWindow(SHOP_YES_NO);
    SetScreenStep(o, kEquipNow, 2);
  }
}

void RemovedWorthless(GameObject* o) {
  const ShopScreen* s = ShopView(o);
  if (o->step2 == 0) {
    // With a free slot it waits for a press and then carries the item; otherwise it goes to the
    // depot at once.
    if (HasFreeCarriedSlot(s->member)) o->step2 = 1;
    else SetScreenStep(o, kRemovedToDepot);
    return;
  }
  if (PadAnswerPressed()) SetScreenStep(o, kRemovedCarried);
}

void RemovedCarried(GameObject* o) {
  const ShopScreen* s = ShopView(o);
  if (o->step2 != 0) return FinishPurchase(o);
  // An empty slot's 0 changes nothing.
  CarryItem(s->member, s->removedItem);
  ShowLine(22);
  DrawMemberAttributes(s->member);
  o->step2 = 1;
}

void RemovedToDepot(GameObject* o) {
  const ShopScreen* s = ShopView(o);
  if (o->step2 != 0) return FinishPurchase(o);
  DepotAdd(s->removedItem);  // item 0 is never counted
  ShowLine(23);
  o->step2 = 1;
}

// A refused sale keeps the removed item, in a carried slot when one is free, otherwise in the
// depot.
void KeepRemoved(GameObject* o) {
  SetScreenStep(o, HasFreeCarriedSlot(ShopView(o)->member) ? kRemovedCarried : kRemovedToDepot);
}

void SellRemoved(GameObject* o) {
  switch (o->step2) {
    case 0:
      if (PadAnswerPressed()) o->step2 = 1;
      return;
    case 1:
      ShowLine(24);
      OpenYesNo(25);
      o->step2 = 2;
      return;
    default: {
      const int answer = AnswerOf(SHOP_YES_NO);
      if (answer == YES) return SetScreenStep(o, kRemovedSold);
      if (answer == NO || answer == ANSWER_CANCEL) {
        CloseWindow(SHOP_YES_NO);
        KeepRemoved(o);
      }
      return;
    }
  }
}

void RemovedSold(GameObject* o) {
  const ShopScreen* s = ShopView(o);
  if (o->step2 != 0) return FinishPurchase(o);
  // Sells the removed item, not the one just bought.
  SellItem(s->removedItem, false);
  CloseWindow(SHOP_YES_NO);
  ShowLine(26);
  o->step2 = 1;
}

void BackAtStock(GameObject* o) {
  ShowLine(27);
  SetScreenStep(o, kStock, 2);
}

// ---- selling ----------------------------------------------------------------------------

void SellMember(GameObject* o) {
  ShopScreen* s = ShopView(o);
  // Only the portrait follows the cursor; the attribute panel stays where it is.
  HighlightMember(s, false);
  focusWindow = SHOP_MEMBER_LIST;
  const int line = AnswerOf(SHOP_MEMBER_LIST);
  if (line == ANSWER_CANCEL) {
    CloseFrom(SHOP_MEMBER_LIST, 90, 240);
    MoveWindow(SHOP_PORTRAIT_FRAME, 210, 250);
    return SetScreenStep(o, kBackAtMenu);
  }
  if (line == ANSWER_NONE) return;
  const int member = MemberOnLine(s, line);
  if (member == 0) return;
  CloseFrom(SHOP_MEMBER_LIST, 90, 240);
  s->member = static_cast<s8>(member);
  if (member != DEPOT_MEMBER) ShowLine(29);
  MoveWindow(SHOP_MENU, -80, 90);
  // The depot goes to its categories; a party member goes to their five items.
  SetScreenStep(o, member == DEPOT_MEMBER ? kSellCategories : kSellMemberItems);
}

void SellWhose(GameObject* o) {
  ShopScreen* s = ShopView(o);
  MoveWindow(SHOP_MENU, 12, 90);
  ShowLine(28);
  OpenMemberList(s, 90, 90, gState.townMenuState[3]);
  OpenPortraitFrame();
  s->comparedMember = -1;
  SetScreenStep(o, kSellMember);
  // Runs the chooser's first frame at once, in the same frame the list opens.
  SellMember(o);
}

void BackAtMemberItems(GameObject* o) {
  ShowLine(34);
  focusWindow = SHOP_MEMBER_ITEMS;
  gIconListWindow = SHOP_MEMBER_ITEMS;
  o->step2 = 2;
}

void SellMemberItems(GameObject* o) {
  ShopScreen* s = ShopView(o);
  PartyMember* m = RosterMember(s->member);
  // step2 0 opens the list on the member's remembered line, 1 resets the description flag, 2 runs
  // the list, 3 waits for a press after a refusal, 4 restores focus, and 5 waits for the sale's
  // answer.
  switch (o->step2) {
    case 0:
      OpenMemberItems(s->member, 1, gShopListMemory.sellLines[s->member]);
      o->step2 = 1;
      return;
    case 1:
      s->moved = 0;
      o->step2 = 2;
      return;
    case 3:
      if (PadAnswerPressed()) o->step2 = 4;
      return;
    case 4: return BackAtMemberItems(o);
    case 5: {
      const int answer = AnswerOf(SHOP_YES_NO);
      if (answer == NO || answer == ANSWER_CANCEL) {
        CloseWindow(SHOP_YES_NO);
        o->step2 = 4;
        return;
      }
      // Nothing is sold until Yes, or for a member the roster does not know.
      if (answer != YES || !m) return;
      SellItem(ShopItem(s), false);
      // With carried slot 1 empty the list showed slot 2 on line 4.
      if (m->carriedItems[0] == 0) m->carriedItems[1] = 0;
      else m->carriedItems[s->soldSlot] = 0;
      // Reprinted so the emptied slot disappears from the list.
      PrintMemberItems(s->member, 1);
      ShowLine(35);
      CloseWindow(SHOP_YES_NO);
      focusWindow = SHOP_MEMBER_ITEMS;
      o->step2 = 1;
      return;
    }
    default: break;
  }
  // The line is remembered per member id.
  const int line = MemberItemChoice(s, &gShopListMemory.sellLines[s->member]);
  if (line == LIST_CLOSED) return SetScreenStep(o, kSellWhose);
  if (line == 0) return;
  const int item = gMemberItemList[line - 1];
  s->item = static_cast<s8>(item);
  s->soldSlot = static_cast<s8>(line - 4);
  // Worn equipment cannot be sold from this list.
  if (line <= 3) {
    ShowLine(30);
    o->step2 = 3;
  } else if (!MaySellItem(item, false)) {
    ShowLine(31);
    o->step2 = 3;
  } else {
    ShowLine(32);
    OpenYesNo(33, true);
    o->step2 = 5;
  }
}

void SellCategories(GameObject* o) {
  ShopScreen* s = ShopView(o);
  // step2 0 shows the prompt and falls through to open the box in the same frame.
  // DepotListChoice's close returns at step2 1, so the prompt is not repeated.
  if (o->step2 == 0) {
    ShowLine(36);
    o->step2 = 1;
  }
  if (o->step2 == 1) {
    OpenCategoryBox(SHOP_SELL_CATEGORY_BOX, 100, 90, 4, 37);
    focusWindow = SHOP_CATEGORIES;
    o->step2 = 2;
    return;
  }
  const int answer = AnswerOf(SHOP_CATEGORIES);
  if (answer == 4 || answer == ANSWER_CANCEL) {
    CloseFrom(SHOP_CATEGORIES, 325, 110);
    SetScreenStep(o, kSellWhose);
  } else if (answer >= 1 && answer <= 3) {
    s->depotCategory = static_cast<s8>(answer - 1);
    // Each category opens at its own remembered top.
    s->depotTop = gShopListMemory.sellDepotMemory[answer - 1].top;
    SetScreenStep(o, kSellDepot);
  }
}

void SellDepot(GameObject* o) {
  ShopScreen* s = ShopView(o);
  ListMemory& memory = gShopListMemory.sellDepotMemory[s->depotCategory];
  // step2 0 opens the list and 2 resets the description flag after a sale; both go to 3, which
  // runs the list. 4 waits for a press after a refusal, 5 restores focus, and 6 waits for the
  // sale's answer.
  switch (o->step2) {
    case 0:
      OpenDepotList(s, memory, 90, 1, 38);
      o->step2 = 3;
      return;
    case 2:
      s->moved = 0;
      o->step2 = 3;
      break;
    case 4:
      if (PadAnswerPressed()) o->step2 = 5;
      return;
    case 5:
      ShowLine(42);
      focusWindow = SHOP_DEPOT_LIST;
      gIconListWindow = SHOP_DEPOT_LIST;
      o->step2 = 3;
      return;
    case 6: {
      const int answer = AnswerOf(SHOP_YES_NO);
      if (answer == NO || answer == ANSWER_CANCEL) {
        CloseWindow(SHOP_YES_NO);
        o->step2 = 5;
        return;
      }
      if (answer != YES) return;
      const int item = ShopItem(s);
      // The sale pays only when the depot gave up the item.
      if (DepotTake(item)) SellItem(item, false);
      // The box is reopened so the changed counts are reprinted.
      OpenTextBox(SHOP_DEPOT_LIST, ITEM_LIST_BOX.textX, 100, ITEM_LIST_BOX.width, 136, 84, 250, 0, LIST_LINES);
      PrintDepotText(s, 1);
      ShowLine(43);
      CloseWindow(SHOP_YES_NO);
      focusWindow = SHOP_DEPOT_LIST;
      o->step2 = 2;
      return;
    }
    default: break;
  }
  const int item = DepotListChoice(s, &memory, 84, 250);
  // Back to the categories at step2 1, where the box is opened again.
  if (item == LIST_CLOSED) return SetScreenStep(o, kSellCategories, 1);
  if (item == 0) return;
  s->item = static_cast<s8>(item);
  if (!MaySellItem(item, false)) {
    ShowLine(39);
    focusWindow = 0;
    o->step2 = 4;
  } else {
    ShowLine(40);
    OpenYesNo(41, true);
    o->step2 = 6;
  }
}

// ---- leaving ------------------------------------------------------------------------------

void TradeLeave(GameObject* o) {
  ShopScreen* s = ShopView(o);
  switch (o->step2) {
    case 0:
      ShowLine(44);
      s->endDelay = kTradeLeaveFrames;
      o->step2 = 1;
      return;
    case 1:
      if (--s->endDelay != 0) return;
      FadeScreenOut(2, 6);
      s->endDelay = SHOP_FADE_FRAMES;
      o->step2 = 2;
      return;
    case 2:
      if (--s->endDelay != 0) return;
      // The town again, without restarting its music; state4 keeps its value.
      gState.primary = kTownAgain;
      gState.secondary = gState.state3 = gState.state5 = 0;
      o->step2 = 3;
      return;
    default: return;  // handed over: the town's set-up clears the pool
  }
}

}  // namespace

// Steps that are not listed do nothing.
void RunTradeStep(GameObject* o) {
  switch (o->step) {
    case kTradeMenu: return TradeMenu(o);
    case kTradeCategories: return TradeCategories(o);
    case kBackAtMenu:
      // Returning to the menu at step2 1 reuses the open menu window.
      ShowLine(5);
      return SetScreenStep(o, kTradeMenu, 1);
    case kStock: return TradeStock(o);
    case kConfirm: return Confirm(o);
    case kDeclined: return Declined(o);
    case kWhoTakesIt: return WhoTakesIt(o);
    case kTradeIntoDepot: return IntoDepot(o);
    case kIntoCarriedSlot: return IntoCarriedSlot(o);
    case kEquipNow: return EquipNow(o);
    case kMayNotEquip: return MayNotEquip(o);
    case kRemovedWorthless: return RemovedWorthless(o);
    case kRemovedCarried: return RemovedCarried(o);
    case kRemovedToDepot: return RemovedToDepot(o);
    case kSellRemoved: return SellRemoved(o);
    case kRemovedSold: return RemovedSold(o);
    case kBackAtStock: return BackAtStock(o);
    case kSellWhose: return SellWhose(o);
    case kSellMember: return SellMember(o);
    case kSellMemberItems: return SellMemberItems(o);
    case kSellCategories: return SellCategories(o);
    case kSellDepot: return SellDepot(o);
    case kTradeLeave: return TradeLeave(o);
    default: return;
  }
}

}  // namespace KS_EDITION_NS
