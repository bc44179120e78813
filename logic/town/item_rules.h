// The item model of the shop and item screens: price, kind and shown power
// of the 101 items, who may equip which kind, the ten shops' stock, and the
// rules every shop and item step applies (buying, selling, equipping, the
// depot counts). The tables are the same in both editions and never change
// while the game runs.
//
// Item ids reach these rules from saves and disc data, so every lookup is
// bounded: an id outside 0..100 has price 0, kind 13 and power 0.
#pragma once

#include <array>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int ITEM_COUNT = 101;          // ids 0..100; 0 = no item
inline constexpr int ITEM_KIND_COUNT = 14;
inline constexpr int ITEM_KIND_OTHER = 13;      // carried only; nobody equips it
inline constexpr int UNIT_CATEGORY_COUNT = 9;   // categories 0..8; 7 equips nothing
inline constexpr int SHOP_COUNT = 10;
inline constexpr int SHOP_LIST_COUNT = 10;      // 0 weapons, 1 armour, 2 items; 3..9 unused
inline constexpr int SHOP_LIST_LENGTH = 20;
inline constexpr int TOWN_COUNT = 33;           // townIndex 0..32
inline constexpr int FIXED_WEAPON_ITEM = 18;    // member 1's weapon of price 0
inline constexpr int DEPOT_COUNT_MAX = 32767;   // a depot count stays a positive 16-bit value
inline constexpr s32 GOLD_MAX = 990000;

enum ShopList : int { SHOP_WEAPONS = 0, SHOP_ARMOUR = 1, SHOP_ITEMS = 2 };

extern std::array<s16, ITEM_COUNT> gItemPrices;
extern std::array<u8, ITEM_COUNT> gItemKinds;
extern std::array<s8, ITEM_COUNT> gItemPower;
// [kind][unit category]: 1 when that category may equip that kind.
extern std::array<std::array<u8, UNIT_CATEGORY_COUNT>, ITEM_KIND_COUNT> gEquipTable;
// [shop][list][position]: item ids in display order, ended by the first 0.
extern std::array<std::array<std::array<u8, SHOP_LIST_LENGTH>, SHOP_LIST_COUNT>, SHOP_COUNT> gShopStock;
extern std::array<u8, TOWN_COUNT> gShopByTown;

// ---- the tables, bounded ----------------------------------------------------

int ItemPrice(int item);
int ItemSellPrice(int item);  // half the price, 0 when it cannot be sold at all
int ItemKind(int item);
int ItemPower(int item);
bool ItemIsWeapon(int item);  // kinds 0..6
// The equipment slot (EquipSlot of party_roster.h) that an item of the kind
// goes into: 0..6 weapon, 7..9 head, 10..13 body.
int SlotOfKind(int kind);
int SlotOfItem(int item);

// ---- shops --------------------------------------------------------------------

// The shop of a town; a townIndex above 32 counts as 32.
int ShopOfTown(int townIndex);
// The ids of one stock list (shop and list bounded as the town is) and how
// many there are: those before the first 0, at most 20.
const u8* ShopStockList(int shop, int list, int* count);

// ---- equipping ----------------------------------------------------------------

// The equip table alone: a category above 8 equips nothing.
bool CategoryMayEquip(int unitCategory, int item);
// Member 1..12 by the unitCategory of its battle unit record; any other id
// equips nothing.
bool MemberMayEquip(int member, int item);
// True while member 1 wields the fixed weapon: then it takes no other weapon.
bool HoldsFixedWeapon(int member);
// What the shop lets a member equip: the table, and member 1 keeps the fixed weapon.
bool ShopMayEquip(int member, int item);
// What the camp item screen lets a member equip: as the shop, and the fixed
// weapon is never equipped or exchanged there.
bool CampMayEquip(int member, int item);
// Whether the camp item screen may move an item from one place to another:
// the fixed weapon only from a carried slot into a free carried slot.
bool CampMayMoveItem(int item, bool fromCarriedSlot, bool intoFreeCarriedSlot);
// The shown power difference: the item's power minus that of what the member
// has in the item's slot (0 for an empty slot or an unknown member).
int PowerDifference(int member, int item);

// ---- gold and the depot ---------------------------------------------------------

// An item can be sold when its price is not 0 and it is not equipped.
bool MaySellItem(int item, bool equipped);
// Pays the full price when the gold covers it; false, changing nothing, when not.
bool BuyItem(int item);
// Pays half the price for an item that may be sold (gold stops at its
// largest value); false, changing nothing, when not.
bool SellItem(int item, bool equipped);
// Adds one to the depot count of item 1..149; refused (false, nothing
// changed) for another id or when the count would pass 32767.
bool DepotAdd(int item);
// Takes one from the depot count; false when there is none.
bool DepotTake(int item);
// A purchase into the depot: both the gold and the depot count must allow
// it; otherwise nothing changes.
bool BuyIntoDepot(int item);

}  // namespace KS_EDITION_NS
