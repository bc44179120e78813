// The camp item screen's steps of the shop and item screen (primary state
// 21, the camp menu's "Items"): a member's (or the depot's) item is given to
// a member or to the depot, and is worn, exchanged, carried or stored on the
// way. No gold changes here. CampLeaving returns to the screen that opened the
// camp menu (gState.shopSource).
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

enum CampItemStep : u16 {
  kCampSources = 50,
  kSourceMember = 51,
  kSourceItems = 52,
  kDepotCategories = 53,
  kDepotList = 54,
  kReceiver = 55,
  kNothingToDo = 56,
  kEquippedToDepot = 57,
  kCampIntoDepot = 58,
  kMayNotWear = 59,
  kHandOver = 60,
  kReceiverFull = 61,
  kExchange = 62,
  kEquipOnOther = 63,
  kEquipOnSelf = 64,
  kCloseTransfer = 80,
  kCampLeave = 90,
  kCampLeaving = 91,
};

// Frames RunCampStep loads into gShopDelay for kCampLeave; CampLeaving counts them down before it
// fades out.
constexpr u8 kCampLeaveFrames = 39;

bool FromCarriedSlot() { return !gCampTransfer.fromDepot && !gCampTransfer.fromEquipped; }

// The source member's carried slot the item came from: line 4 slot 1, else slot 2.
u8* SourceCarriedSlot() {
  // For example, srcLine 5 gives carriedItems[1]. The result is null when the roster has no such
  // member, and callers then leave every slot alone.
  PartyMember* m = RosterMember(gCampTransfer.srcMember);
  return m ? &m->carriedItems[gCampTransfer.srcLine == 4 ? 0 : 1] : nullptr;
}

// The remembered line of a member's item list (members 1..12).
int CampLineIndex(int member) { return member >= 1 && member <= PARTY_MEMBER_COUNT ? member : 0; }

// ---- choosing the source ---------------------------------------------------------------

void SourceMember(GameObject* o) {
  // On every frame the cursor line is stored 0-based, together with the scroll top, so SourceList
  // can reopen the list at the same place. MemberOnLine returns 0 for a line that holds nobody,
  // and the list then stays open.
  ShopScreen* s = ShopView(o);
  focusWindow = SHOP_MEMBER_LIST;
  gShopListMemory.sourceLine = static_cast<u8>(WindowLine(SHOP_MEMBER_LIST) - 1);
  gShopListMemory.sourceTop = static_cast<u8>(s->memberTop);
  HighlightMember(s, false);
  const int line = AnswerOf(SHOP_MEMBER_LIST);
  if (line == ANSWER_CANCEL) {
    CloseWindow(SHOP_MEMBER_LIST);
    // The portrait frame glides off before the leave steps start the fade.
    MoveWindow(SHOP_PORTRAIT_FRAME, 210, 250);
    return SetScreenStep(o, kCampLeave);
  }
  if (line == ANSWER_NONE) return;
  const int member = MemberOnLine(s, line);
  if (member == 0) return;
  CloseWindow(SHOP_MEMBER_LIST);
  gCampTransfer.srcMember = static_cast<u8>(member);
  if (member == DEPOT_MEMBER) return SetScreenStep(o, kDepotCategories);
  ShowLine(46);
  SetScreenStep(o, kSourceItems);
}

// Entry step, and the step CloseTransfer returns to. Both origin flags are reset so that a depot
// or equipped origin from an earlier transfer does not carry over.
void SourceList(GameObject* o) {
  ShopScreen* s = ShopView(o);
  s->memberRedraw = 1;
  s->memberTop = static_cast<s8>(gShopListMemory.sourceTop);
  MoveWindow(SHOP_MESSAGE_BOX, SHOP_MESSAGE_PLACE.x, SHOP_MESSAGE_PLACE.y);
  MoveWindow(SHOP_MESSAGE_FRAME, SHOP_MESSAGE_FRAME_X, SHOP_MESSAGE_PLACE.y);
  gCampTransfer.fromDepot = 0;
  gCampTransfer.fromEquipped = 0;
  ShowLine(45);
  OpenMemberList(s, 90, 90, gShopListMemory.sourceLine);
  OpenPortraitFrame();
  s->comparedMember = -1;
  SetScreenStep(o, kSourceMember);
  focusWindow = SHOP_MEMBER_LIST;
}

// Phase 0 opens the list at the member's remembered line. Phase 1 clears s->moved one frame later.
// From phase 2 on the choice is read: LIST_CLOSED goes back to the source list, and 0 means
// nothing has been chosen yet.
void SourceItems(GameObject* o) {
  ShopScreen* s = ShopView(o);
  const int member = gCampTransfer.srcMember;
  if (o->step2 == 0) {
    OpenMemberItems(member, 0, gShopListMemory.campLines[CampLineIndex(member)]);
    o->step2 = 1;
    return;
  }
  if (o->step2 == 1) {
    s->moved = 0;
    o->step2 = 2;
    return;
  }
  const int line = MemberItemChoice(s, &gShopListMemory.campLines[CampLineIndex(member)]);
  if (line == LIST_CLOSED) return SetScreenStep(o, kCampSources);
  if (line == 0) return;
  // List lines are 1-based, while gMemberItemList starts at index 0.
  gCampTransfer.chosenItem = gMemberItemList[line - 1];
  const PartyMember* m = RosterMember(member);
  // Line 4 showed carried slot 2 when slot 1 was empty.
  gCampTransfer.srcLine = static_cast<u8>(line == 4 && m && m->carriedItems[0] == 0 ? 5 : line);
  gCampTransfer.fromEquipped = line <= 3 ? 1 : 0;
  CloseFrom(SHOP_MEMBER_ITEMS, 90, 240);
  // No window takes the pad until CampReceiver gives the focus to the receiver list.
  focusWindow = 0;
  gIconListWindow = 0;
  SetScreenStep(o, kReceiver);
}

void DepotCategories(GameObject* o) {
  ShopScreen* s = ShopView(o);
  // Phase 0 has no return, so it falls through and opens the category box in the same frame.
  if (o->step2 == 0) {
    gCampTransfer.fromEquipped = 0;
    ShowLine(47);
    o->step2 = 1;
  }
  if (o->step2 == 1) {
    OpenCategoryBox(SHOP_SELL_CATEGORY_BOX, 100, 72, 3, 48);
    focusWindow = SHOP_CATEGORIES;
    o->step2 = 2;
    return;
  }
  const int answer = AnswerOf(SHOP_CATEGORIES);
  if (answer == ANSWER_CANCEL) {
    CloseFrom(SHOP_CATEGORIES, 325, 110);
    SetScreenStep(o, kCampSources);
  } else if (answer >= 1 && answer <= 3) {
    // Answers 1 to 3 select categories 0 to 2, and each category keeps its own list memory in
    // stockMemory.
    s->depotCategory = static_cast<s8>(answer - 1);
    s->depotTop = 0;
    SetScreenStep(o, kDepotList);
  }
}

void CampDepotList(GameObject* o) {
  ShopScreen* s = ShopView(o);
  ListMemory& memory = gShopListMemory.stockMemory[s->depotCategory];
  // Phase 0 opens the list at the top that category remembers, then jumps to phase 3; any later
  // phase only reads the choice, an item id where 0 means none yet.
  if (o->step2 == 0) {
    s->depotTop = memory.top;
    OpenDepotList(s, memory, 10, 0, 49);
    o->step2 = 3;
    return;
  }
  const int item = DepotListChoice(s, &memory, 90, 240);
  if (item == LIST_CLOSED) return SetScreenStep(o, kDepotCategories);
  if (item == 0) return;
  gCampTransfer.chosenItem = static_cast<u8>(item);
  gCampTransfer.fromDepot = 1;
  CloseFrom(SHOP_DEPOT_LIST, 90, 240);
  focusWindow = 0;
  gIconListWindow = 0;
  SetScreenStep(o, kReceiver);
}

// ---- choosing the receiver --------------------------------------------------------------

// The item t holds in the chosen item's slot.
int HeldInSlot(int member, int item) {
  // Returns 0 when the roster has no such member.
  const PartyMember* m = RosterMember(member);
  return m ? m->equipment[SlotOfItem(item)] : 0;
}

u16 ReceiverStep(int t) {
  const int item = gCampTransfer.chosenItem;
  const bool wears = CampMayEquip(t, item);
  if (t == gCampTransfer.srcMember) {
    if (FromCarriedSlot() && wears) return kEquipOnSelf;
    ShowLine(51);
    return kNothingToDo;
  }
  if (t == DEPOT_MEMBER) {
    if (gCampTransfer.fromEquipped) return kEquippedToDepot;
    // A depot count at its largest, or an id it cannot count, takes no more.
    if (!DepotCanTake(item)) {
      ShowLine(51);
      return kNothingToDo;
    }
    return kCampIntoDepot;
  }
  if (wears) {
    // From the depot, the receiver's old item goes back into it.
    if (gCampTransfer.fromDepot && !DepotCanTake(HeldInSlot(t, item))) {
      ShowLine(51);
      return kNothingToDo;
    }
    // Only a receiver who may wear the item gets here; the comparison closes and the portrait
    // frame moves up for the yes/no question.
    CloseFrom(SHOP_COMPARISON, 350, 170);
    MoveWindow(SHOP_PORTRAIT_FRAME, 240, 168);
    return gCampTransfer.fromEquipped ? kExchange : kEquipOnOther;
  }
  if (gCampTransfer.fromEquipped) return kMayNotWear;
  return HasFreeCarriedSlot(t) ? kHandOver : kReceiverFull;
}

void CampReceiver(GameObject* o) {
  ShopScreen* s = ShopView(o);
  const int item = gCampTransfer.chosenItem;
  if (o->step2 == 0) {
    s->memberRedraw = 1;
    s->memberTop = static_cast<s8>(gShopListMemory.targetTop);
    ShowLine(50);
    // The list opens off-screen at 330, 290 and then glides to 10, 90.
    OpenMemberList(s, 330, 290, gShopListMemory.targetLine);
    MoveWindow(SHOP_MEMBER_LIST, 10, 90);
    // This is the cursor's place in the whole list: memberTop 3 and WindowLine 2 give attrPos 5,
    // and ListMemberAt then takes 4.
    s->attrPos = static_cast<s8>(s->memberTop + WindowLine(SHOP_MEMBER_LIST));
    DrawMemberAttributes(ListMemberAt(s->attrPos - 1));
    OpenChosenItem(s, item);
    focusWindow = SHOP_MEMBER_LIST;
    o->step2 = 2;
    return;
  }
  // Each frame the receiver list's line and top are remembered, and the attributes and highlight
  // follow the cursor. Items of kind ITEM_KIND_OTHER show no comparison window.
  gShopListMemory.targetLine = static_cast<u8>(WindowLine(SHOP_MEMBER_LIST) - 1);
  gShopListMemory.targetTop = static_cast<u8>(s->memberTop);
  FollowAttributes(s);
  HighlightMember(s, true);
  if (ItemKind(item) != ITEM_KIND_OTHER) {
    MoveWindow(SHOP_COMPARISON, 240, 170);
    CompareOnMember(s, item);
  }
  focusWindow = SHOP_MEMBER_LIST;
  const int line = AnswerOf(SHOP_MEMBER_LIST);
  if (line == ANSWER_CANCEL) return SetScreenStep(o, kCloseTransfer);
  if (line == ANSWER_NONE) return;
  const int t = MemberOnLine(s, line);
  if (t == 0) return;
  focusWindow = 0;
  gIconListWindow = 0;
  s->member = static_cast<s8>(t);
  SetScreenStep(o, ReceiverStep(t));
}

// ---- the transfers ------------------------------------------------------------------------

// Sub-step 0 does the transfer; then a press ends it.
void AfterPress(GameObject* o) {
  // Any answer press goes to kCloseTransfer, which returns to the source list.
  if (PadAnswerPressed()) SetScreenStep(o, kCloseTransfer);
}

void CampTransferStep(GameObject* o) {
  if (o->step2 != 0) return AfterPress(o);
  const ShopScreen* s = ShopView(o);
  const int item = gCampTransfer.chosenItem;
  // Phase 1 is set before the switch, so the transfer runs only on the first frame and later
  // frames wait for a press.
  o->step2 = 1;
  switch (o->step) {
    case kEquippedToDepot: return ShowLine(52);
    case kCampIntoDepot:
      ShowLine(53);
      // The carried slot is emptied only when DepotAdd succeeds, so a failed add leaves the item
      // with its member.
      if (DepotAdd(item))
        if (u8* slot = SourceCarriedSlot()) *slot = 0;
      return;
    case kMayNotWear: return ShowLine(54);
    case kHandOver:
      ShowLine(55);
      // A depot item comes out of stock; any other source here is a carried slot, because an
      // equipped item never reaches kHandOver.
      if (gCampTransfer.fromDepot) DepotTake(item);
      else if (u8* slot = SourceCarriedSlot()) *slot = 0;
      CarryItem(s->member, item);
      DrawMemberAttributes(s->member);
      return;
    case kReceiverFull: return ShowLine(56);
    default: return;
  }
}

// Phase 0 asks, phase 1 waits for Yes or No, and phase 2 waits for a press. No or cancel goes
// straight to kCloseTransfer, and nothing changes.
void CampExchange(GameObject* o) {
  const ShopScreen* s = ShopView(o);
  if (o->step2 == 0) {
    ShowLine(57);
    OpenYesNo(58);
    o->step2 = 1;
    return;
  }
  if (o->step2 == 2) return AfterPress(o);
  const int answer = AnswerOf(SHOP_YES_NO);
  if (answer == NO || answer == ANSWER_CANCEL) {
    SetScreenStep(o, kCloseTransfer);
    CloseWindow(SHOP_YES_NO);
    return;
  }
  if (answer != YES) return;
  CloseWindow(SHOP_YES_NO);
  ShowLine(59);
  PartyMember* source = RosterMember(gCampTransfer.srcMember);
  PartyMember* receiver = RosterMember(s->member);
  if (source && receiver) {
    // The source takes the receiver's item unchecked; an empty slot stays empty.
    const int slot = SlotOfItem(gCampTransfer.chosenItem);
    source->equipment[slot] = receiver->equipment[slot];
    receiver->equipment[slot] = gCampTransfer.chosenItem;
  }
  DrawMemberAttributes(s->member);
  o->step2 = 2;
}

void CampEquip(GameObject* o) {
  const ShopScreen* s = ShopView(o);
  // kEquipOnSelf comes only from a carried slot; kEquipOnOther comes from a carried slot or from
  // the depot.
  const bool self = o->step == kEquipOnSelf;
  if (o->step2 == 0) {
    ShowLine(self ? 61 : 60);
    OpenYesNo(62);
    focusWindow = SHOP_YES_NO;
    o->step2 = 1;
    return;
  }
  if (o->step2 == 2) return AfterPress(o);
  const int answer = AnswerOf(SHOP_YES_NO);
  if (answer == NO || answer == ANSWER_CANCEL) {
    CloseWindow(SHOP_YES_NO);
    if (self) {
      ShowLine(64);
      return SetScreenStep(o, kNothingToDo);
    }
    return SetScreenStep(o, HasFreeCarriedSlot(s->member) ? kHandOver : kReceiverFull);
  }
  if (answer != YES) return;
  CloseWindow(SHOP_YES_NO);
  ShowLine(63);
  const int item = gCampTransfer.chosenItem;
  if (PartyMember* t = RosterMember(s->member)) {
    u8& slot = t->equipment[SlotOfItem(item)];
    const int old = slot;
    slot = static_cast<u8>(item);
    // The displaced item goes into the depot, or into the carried slot the item left. For example,
    // a member wearing one helmet who carries another in slot 2 ends up wearing the second, with
    // the first in carriedItems[1].
    if (gCampTransfer.fromDepot) {
      DepotTake(item);
      DepotAdd(old);  // an empty slot counts nothing
    } else if (u8* carried = SourceCarriedSlot()) {
      *carried = static_cast<u8>(old);
    }
  }
  DrawMemberAttributes(s->member);
  o->step2 = 2;
}

// Focus is cleared, the purchase windows close, and the comparison and member panel glide off to
// the right and the portrait frame down, before the source list reopens.
void CloseTransfer(GameObject* o) {
  focusWindow = 0;
  gIconListWindow = 0;
  ClosePurchaseWindows();
  CloseFrom(SHOP_COMPARISON, 350, 170);
  MoveWindow(SHOP_PORTRAIT_FRAME, 210, 250);
  MoveWindow(SHOP_MEMBER_PANEL, 350, 90);
  SetScreenStep(o, kCampSources);
}

// ---- leaving ------------------------------------------------------------------------------

void CampLeaving(GameObject* o) {
  // Phase 0 counts the kCampLeaveFrames delay down and then fades out. Phase 1 counts
  // SHOP_FADE_FRAMES, then sets the states and moves to phase 2, where nothing more happens.
  if (o->step2 == 0) {
    if (--gShopDelay != 0) return;
    FadeScreenOut(2, 6);
    o->step2 = 1;
    gShopDelay = SHOP_FADE_FRAMES;
    return;
  }
  if (o->step2 != 1 || --gShopDelay != 0) return;
  // Back where the camp menu was opened; another value starts the item screen again.
  const u32 from = gState.shopSource;
  // For example, shopSource 7 leads to primary state 20.
  if (from == 6 || from == 28) gState.primary = 28;
  else if (from == 7 || from == 20) gState.primary = 20;
  gState.secondary = gState.state3 = gState.state4 = 0;
  o->step2 = 2;
}

}  // namespace

// Each step is run by the handler of the same name; the five plain transfer outcomes all share
// CampTransferStep, which picks its message by step.
void RunCampStep(GameObject* o) {
  switch (o->step) {
    case kCampSources: return SourceList(o);
    case kSourceMember: return SourceMember(o);
    case kSourceItems: return SourceItems(o);
    case kDepotCategories: return DepotCategories(o);
    case kDepotList: return CampDepotList(o);
    case kReceiver: return CampReceiver(o);
    case kNothingToDo: return AfterPress(o);
    case kEquippedToDepot:
    case kCampIntoDepot:
    case kMayNotWear:
    case kHandOver:
    case kReceiverFull: return CampTransferStep(o);
    case kExchange: return CampExchange(o);
    case kEquipOnOther:
    case kEquipOnSelf: return CampEquip(o);
    case kCloseTransfer: return CloseTransfer(o);
    case kCampLeave:
      // The delay is loaded here, once, before CampLeaving counts it down.
      gShopDelay = kCampLeaveFrames;
      return SetScreenStep(o, kCampLeaving);
    case kCampLeaving: return CampLeaving(o);
    default: return;
  }
}

}  // namespace KS_EDITION_NS
