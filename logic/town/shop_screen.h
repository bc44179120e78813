// The shop and item screen: primary state 5 (the town shop, chosen from the
// town menu) and primary state 21 (the camp menu's item screen). EnterShop
// (town_entries.h) sets the screen up; one object of kind 406 runs it, a step
// machine over the window system: steps 0..2 open the screen, 3..19 buy and
// 30..34 sell (shop_trade.cpp), 50..91 are the item screen (camp_items.cpp),
// 99 leaves the shop.
//
// Prices, kinds, equipping and depot counts go only through item_rules.h;
// the remembered cursor lines of windows 56, 57, 58, 59, 63 and 64 are
// gState.townMenuState[0..5]. The screen issues no sound of its own.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/text_calls.h"
#include "logic/town/speech_panels.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SHOP_SCREEN = 406;
inline constexpr int SHOP_MESSAGE_FILE = 267;
inline constexpr int SHOP_PICTURE_FIRST = 356;  // + the shop of the town
inline constexpr int ITEM_SCREEN_PICTURE = 399;
inline constexpr u32 SHOP_STATE = 5;
inline constexpr u32 ITEM_SCREEN_STATE = 21;
// The box of the item chosen in the shop (its full-width name).
inline constexpr TextBoxPlace SHOP_ITEM_NAME_BOX = {256, 128, 272};
// The boxes whose words are message lines, a line each from 4 pixels into
// the text place: the shop menu, the category box (the buy menu's place;
// selling and the item screen open theirs at the second, the Japanese box a
// cell narrower) and the yes/no box.
inline constexpr TextBoxPlace SHOP_MENU_BOX = {320, 72, 324};
inline constexpr TextBoxPlace SHOP_BUY_CATEGORY_BOX = {400, kJapanese ? 72 : 80, 404};
inline constexpr TextBoxPlace SHOP_SELL_CATEGORY_BOX = {412, SHOP_BUY_CATEGORY_BOX.width, 416};
inline constexpr TextBoxPlace SHOP_YES_NO_BOX = {256, 64, 260};

// The screen's windows.
enum ShopWindow : int {
  SHOP_MEMBER_PANEL = 1,
  SHOP_MESSAGE_BOX = 52,
  SHOP_MESSAGE_FRAME = 53,
  SHOP_GOLD_BOX = 54,
  SHOP_YES_NO = 55,
  SHOP_MENU = 56,
  SHOP_CATEGORIES = 57,
  SHOP_STOCK_LIST = 58,
  SHOP_MEMBER_LIST = 59,
  SHOP_ITEM_NAME = 60,
  SHOP_COMPARISON = 61,
  SHOP_PORTRAIT_FRAME = 62,
  SHOP_MEMBER_ITEMS = 63,
  SHOP_DEPOT_LIST = 64,
};
// The message box across the top, windows 52 and (from x 252 on) 53: a
// speech panel's box and frame, higher up.
inline constexpr ScreenBox SHOP_MESSAGE_PLACE = {PANEL_BOX_X, 10, PANEL_WIDTH, PANEL_HEIGHT};
inline constexpr int SHOP_MESSAGE_FRAME_X = PANEL_FRAME_X;

// Kind 406, its fields in this order.
struct ShopScreen {
  KS_OBJECT_HEAD;
  s8 shop;            // 0..9, the shop of the town
  s8 buyList;         // 0 weapons, 1 armour, 2 items
  u8 stockRows;       // visible lines of the stock list
  s8 stockTop;        // first stock entry shown
  u8 stockRedraw;     // 1: print the stock list again at the frame's end
  u8 goldDelay;       // frames before the gold box opens
  s8 item;            // the item chosen in the shop (read as a byte: ids reach 255)
  s8 member;          // 1..12, 13 the depot
  u8 memberRedraw;
  u8 removedItem;     // taken out of an equipment slot by a purchase
  u8 memberRows;      // visible lines of the member list, at most 7
  s8 memberTop;
  u8 moved;           // 1 once the cursor moved in the current list
  s8 describedItem;   // the item the message box describes
  s8 comparedMember;  // the member the comparison shows; -1 none
  s8 soldSlot;        // chosen line of the member's items minus 4
  u8 depotRedraw;
  s8 depotCategory;   // 0, 1, 2
  s16 depotTop;
  s8 attrPos;         // 1-based position the member panel shows
  u8 endDelay;
  u8 goldState;       // 0, 1 waiting, 2 shown
};
static_assert(IsObjectView<ShopScreen>());

// A remembered 0-based line and top entry of a scrolled list.
struct ListMemory {
  u16 line;
  s16 top;
};

struct ShopListMemory {
  u8 targetLine, targetTop;  // the item screen's receiver list
  u8 sourceLine, sourceTop;  // the item screen's source list
  ListMemory stockMemory[3];      // the stock lists, and the item screen's depot lists
  u8 sellLines[13];               // by member id
  ListMemory sellDepotMemory[3];  // the depot lists when selling
  u8 campLines[13];               // by member id
};

// The item chosen in the item screen and where it comes from.
struct CampTransfer {
  u8 srcLine;       // 1 weapon, 2 head, 3 body, 4 carried slot 1, 5 carried slot 2
  u8 srcMember;     // 1..12, 13 the depot
  u8 chosenItem;
  u8 fromDepot;
  u8 fromEquipped;  // taken from lines 1..3
};

extern ShopListMemory gShopListMemory;
extern u8 gShopDelay;   // the opening countdown, and the item screen's exit
extern s32 gShownGold;  // what the gold box shows
extern CampTransfer gCampTransfer;

void RunShop(GameObject* o);

}  // namespace KS_EDITION_NS
