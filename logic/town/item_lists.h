// The texts of the item lists that the shop, the camp item screen and the
// dojo print: a shop's stock, the depot, one member's five item slots, the
// member list, the power comparison and the gold amount.
//
// Every list text exists in two forms in the USA/Asia edition: full-width
// Shift-JIS lines built into the buffers below (printed with
// PrintWindowSjisText), and one-byte lines printed row by row with
// PrintItemLine while a language pack's item names are one-byte text
// (PC_LangItemNamesReplaced). The Japanese edition has only the first form.
//
// Item ids reach these builders from saves and any byte is possible: an id
// above 100 shows item 0's blank name and no price.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/disc_loader.h"
#include "logic/core/text_calls.h"

namespace KS_EDITION_NS {

inline constexpr int LIST_LINE_BYTES = 27;  // 26 bytes of text and a newline
inline constexpr int LIST_LINES = 7;        // the most lines a list shows
inline constexpr int MEMBER_ITEM_LINES = 5;
inline constexpr int LIST_MEMBER_ENTRIES = 14;  // members 1..12, the depot, the 0 that ends the list
inline constexpr u8 DEPOT_MEMBER = 13;          // the depot's entry in the member list
inline constexpr int MEMBER_NAME_BYTES = 12;    // six full-width characters (four in the Japanese edition)
inline constexpr int SHOP_MEMBER_NAME_SIZE = 13;
inline constexpr int SHOP_MEMBER_NAME_COUNT = 14;  // by member id 0..13
inline constexpr int COMPARE_TEXT_BYTES = 14;
inline constexpr int GOLD_TEXT_BYTES = 15;         // six positions, "Ｇ", the 0
// One 16-bit entry a unit in the work buffer, eight zeros behind the last.
inline constexpr int DEPOT_LIST_CAPACITY = WORK_BUFFER_SIZE / 2 - 8;
inline constexpr int ONE_BYTE_LINE_COLUMNS = 20;

// The list texts, each holding the list last built.
extern char gShopListText[LIST_LINES * LIST_LINE_BYTES + 1];
extern char gMemberNamesText[LIST_MEMBER_ENTRIES * (MEMBER_NAME_BYTES + 1) + 1];
// A member's items as the member-item list shows them: weapon, head, body,
// then the carried items, carried slot 2 moved up when slot 1 is empty.
extern u8 gMemberItemList[MEMBER_ITEM_LINES];
// The member list: ids in ascending order, then (in the shop and the item
// screen) 13 for the depot, then 0.
extern u8 gListMembers[LIST_MEMBER_ENTRIES];
// The depot list: one item id per unit, then eight zeros. EnterShop points
// it at gWorkBuffer; a builder finding it unset does the same.
extern u16* gDepotList;
extern char gCompareText[COMPARE_TEXT_BYTES];
extern char gGoldText[GOLD_TEXT_BYTES];
// USA/Asia edition, initial data: the member list's full-width names by
// member id (entry 13 the depot's), each record zero-padded; a name that
// fills its record is read to the record's width.
extern char gShopMemberNames[SHOP_MEMBER_NAME_COUNT][SHOP_MEMBER_NAME_SIZE];

// ---- building the lists --------------------------------------------------------

// Every present member 1..12 in ascending order, then the depot when
// `withDepot`, then 0, into gListMembers; answers the number of entries
// before the 0. The shop and the item screen list the depot; the dojo does not.
int BuildListMembers(bool withDepot);
// Entry `index` of gListMembers; 0 outside the entries before its 0.
int ListMemberAt(int index);
int ListMemberCount();

// `count` lines (at most 7) of one stock list of one shop from entry `top`
// into gShopListText, with full prices; entries past the list are blank.
void BuildShopStockLines(int shop, int list, int top, int count);
// Rebuilds gDepotList for category 0 (weapons), 1 (armour) or 2 (other
// items) from the depot counts -- another category leaves it as it was --
// then `count` lines from entry `top` into gShopListText, halved prices when
// `showPrices`. The list ends when the work buffer is full.
void BuildDepotList(int category, int top, int count, int showPrices);
// The units listed by the last BuildDepotList, and the entry at `index`
// (0 outside them).
int DepotListCount();
int DepotEntry(int index);
// gMemberItemList for member 1..12 (any other id: five empty slots) and its
// five lines into gShopListText, halved prices when `showPrices`.
void BuildMemberItemLines(int member, int showPrices);
// `count` lines of gListMembers from entry `top` into gMemberNamesText, a
// name and a newline each.
void BuildMemberNameLines(int top, int count);
// The member list's box (the shop's, the item screen's and the dojo's), and
// that of the stock, depot and member-item lists; their texts are printed
// full-width.
inline constexpr TextBoxPlace MEMBER_LIST_BOX = {412, 96, 420};
inline constexpr TextBoxPlace ITEM_LIST_BOX = {0, 200, 28};
// gCompareText: the power difference of putting `item` on `member` (the
// equip table decides whether it shows), or the blank text.
void BuildEquipCompareText(int item, int member);
// gGoldText: the amount in six full-width positions and "Ｇ".
void BuildGoldText(s32 gold);

// ---- the one-byte forms (USA/Asia edition) -----------------------------------------

// A 20-character line and its 0 into `out`: the prefix in column 0 (when not
// 0), the one-byte name, the price's digits ending in column 19 when shown
// and above 0.
void FormatItemLine(char* out, int item, int showPrice, int halfPrice, int prefix);
// The amount's digits ("0" for 0 or less) and 'G', into `out` (12 bytes).
void FormatGoldAmount(char* out, s32 amount);
// Prints one line at x 28, y 110 + 17 x row.
void PrintItemLine(int row, int item, int showPrice, int halfPrice, int prefix);
// Seven lines of the depot list from `top`, halved prices.
void PrintDepotLines(int top, int showPrice);
// The amount ending at x 315, y 109.
void PrintGoldAmount(s32 amount);

}  // namespace KS_EDITION_NS
