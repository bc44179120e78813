/*
 * Holds the fixed item tables and the rules that the shop and item screens apply to them. Builder
 * functions fill the price, kind, power, equip, stock and town-to-shop tables once, into the
 * g-prefixed globals. The accessors clamp or check every id before they index a table. The gold
 * and depot steps change gState only after all of their checks pass, and BuyIntoDepot checks the
 * depot count before it calls BuyItem.
 */
#include "logic/town/item_rules.h"

#include <cstdint>
#include <initializer_list>

#include "logic/units/party_roster.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

namespace {

using ItemList = std::initializer_list<int>;

// Prices are written as int and narrowed to s16; the largest entry, 20000, fits.
constexpr std::array<s16, ITEM_COUNT> BuildPrices() {
  constexpr int kPrices[ITEM_COUNT] = {
      0,    200,  800,  400,  1500, 100,  9800, 9000, 2000, 4000, 8000, 16000,  // 0-11
      60,   120,  500,  2000, 7400, 8000, 0,                                     // 12-18 swords
      50,   110,  450,  1800, 2000, 6660, 6800,                                  // 19-25 bows
      40,   100,  400,  1600, 2000, 5900, 6000,                                  // 26-32 staves
      550,  2200, 4000, 8140, 9000,                                              // 33-37 axes
      500,  2000, 7400, 8000,                                                    // 38-41 spears
      450,  1800, 2400, 6660,                                                    // 42-45 claws
      40,   80,   350,  1400, 1800, 5180,                                        // 46-51 helms
      30,   60,   250,  1000, 1400, 3700,                                        // 52-57 bandannas
      50,   110,  450,  1800, 2400, 6660,                                        // 58-63 leather
      40,   70,   350,  1400, 1800, 5180,                                        // 64-69 capes
      0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,  // 70-84
      2000, 10000, 8000, 400, 400,  200,  600,  1000, 200,  2000, 4000, 6000, 20, 60, 20, 40,  // 85-100
  };
  std::array<s16, ITEM_COUNT> t{};
  for (int i = 0; i < ITEM_COUNT; ++i) t[i] = static_cast<s16>(kPrices[i]);
  return t;
}

// Marks ids first..last inclusive as one kind and writes the power list from `first` onward, so a
// list shorter than the run leaves the later powers at their zero start.
struct KindRun {
  int first;
  u8 kind;
  ItemList power;  // one value per id from `first`, or a single 0 for the whole run
  int last;
};

// The power list is not checked against the run's length; each list here has exactly last - first
// + 1 values, or one value for a one-id run.
constexpr void PutRun(std::array<u8, ITEM_COUNT>& kinds, std::array<s8, ITEM_COUNT>& power, const KindRun& r) {
  int i = r.first;
  for (int p : r.power) power[i++] = static_cast<s8>(p);
  for (int id = r.first; id <= r.last; ++id) kinds[id] = r.kind;
}

struct KindTables {
  std::array<u8, ITEM_COUNT> kinds{};
  std::array<s8, ITEM_COUNT> power{};
};

constexpr KindTables BuildKinds() {
  KindTables t{};
  // Any id that no run covers stays ITEM_KIND_OTHER, which no unit category may equip.
  for (auto& k : t.kinds) k = ITEM_KIND_OTHER;
  const KindRun runs[] = {
      {12, 0, {2, 4, 10, 18, 26, 28, 40}, 18},
      {19, 1, {2, 3, 8, 15, 17, 22, 25}, 25},
      {26, 2, {1, 2, 5, 9, 10, 13, 14}, 32},
      {33, 3, {12, 22, 27, 27, 39}, 37},
      {38, 4, {5, 9, 13, 14}, 41},
      {42, 5, {9, 17, 20, 24}, 45},
      {46, 7, {2, 3, 7, 12, 15, 18}, 51},
      {52, 8, {1, 2, 5, 9, 11, 13}, 57},
      {58, 10, {4, 7, 17, 26, 32, 39}, 63},
      {64, 11, {2, 4, 10, 18, 20, 26}, 69},
      {82, 9, {47}, 82},
      {83, 12, {56}, 83},
      {84, 6, {72}, 84},
      {87, 3, {0}, 87},
  };
  for (const KindRun& r : runs) PutRun(t.kinds, t.power, r);
  return t;
}

// Built once, and both gItemKinds and gItemPower are copied from this single result.
constexpr KindTables kKindTables = BuildKinds();

constexpr std::array<std::array<u8, UNIT_CATEGORY_COUNT>, ITEM_KIND_COUNT> BuildEquipTable() {
  // Row index is the item kind and the listed values are unit categories. For example, kind 2
  // gives {5, 6}, so only categories 5 and 6 may equip it. The empty last row leaves kind 13
  // equippable by nobody.
  const ItemList allowed[ITEM_KIND_COUNT] = {
      {0}, {3}, {5, 6}, {1}, {4}, {2}, {8},   // weapons
      {0, 1}, {2, 3, 4, 5, 6}, {8},           // head armour
      {0, 1, 3, 4}, {2, 5, 6}, {8},           // body armour
      {},                                     // everything else
  };
  std::array<std::array<u8, UNIT_CATEGORY_COUNT>, ITEM_KIND_COUNT> t{};
  for (int kind = 0; kind < ITEM_KIND_COUNT; ++kind)
    for (int category : allowed[kind]) t[kind][category] = 1;
  return t;
}

using StockTable = std::array<std::array<std::array<u8, SHOP_LIST_LENGTH>, SHOP_LIST_COUNT>, SHOP_COUNT>;

// Positions after the last id stay 0 from the zeroed table, and that 0 is what ShopStockList stops
// at.
constexpr void PutList(StockTable& t, int shop, int list, ItemList ids) {
  int i = 0;
  for (int id : ids) t[shop][list][i++] = static_cast<u8>(id);
}

constexpr StockTable BuildStock() {
  StockTable t{};
  const ItemList weapons[] = {
      {12, 13, 19, 20, 26, 27},
      {13, 14, 20, 21, 27, 28, 33, 38, 42},
      {14, 15, 21, 22, 28, 29, 33, 34, 38, 39, 42, 43},
      {15, 16, 22, 24, 29, 31, 34, 36, 39, 40, 43, 45},
  };
  const ItemList armour[] = {
      {46, 47, 52, 53, 58, 59, 64, 65},
      {47, 48, 53, 54, 59, 60, 65, 66},
      {48, 49, 54, 55, 60, 61, 66, 67},
      {49, 51, 55, 57, 61, 63, 67, 69},
  };
  // Which weapon and armour set each shop sells.
  const int set[SHOP_COUNT] = {0, 0, 1, 1, 1, 2, 2, 2, 2, 3};
  const ItemList items[SHOP_COUNT] = {
      {1, 3, 5, 8},       {1, 3, 5, 8},       {1, 3, 5, 9},    {1, 3, 5, 10},   {1, 2, 3, 4, 5, 10},
      {1, 2, 3, 4, 5, 10}, {2, 4, 5, 7, 10},  {2, 4, 5, 7},    {2, 4, 5, 7},    {2, 4, 5, 6, 7},
  };
  for (int shop = 0; shop < SHOP_COUNT; ++shop) {
    PutList(t, shop, SHOP_WEAPONS, weapons[set[shop]]);
    PutList(t, shop, SHOP_ARMOUR, armour[set[shop]]);
    PutList(t, shop, SHOP_ITEMS, items[shop]);
  }
  return t;
}

constexpr std::array<u8, TOWN_COUNT> BuildShopByTown() {
  // The first townIndex of each shop 0..9.
  const int firstTown[SHOP_COUNT] = {0, 6, 11, 13, 17, 18, 20, 25, 27, 32};
  std::array<u8, TOWN_COUNT> t{};
  // Each shop overwrites every town from its first town to the end, so a town keeps the last shop
  // whose first town is not above it. For example, town 12 gets shop 2 and town 32 gets shop 9.
  for (int shop = 0; shop < SHOP_COUNT; ++shop)
    for (int town = firstTown[shop]; town < TOWN_COUNT; ++town) t[town] = static_cast<u8>(shop);
  return t;
}

bool ValidItem(int item) { return item >= 0 && item < ITEM_COUNT; }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// These are mutable copies of the built tables, so code that writes them changes what the
// accessors below return.
std::array<s16, ITEM_COUNT> gItemPrices = BuildPrices();
std::array<u8, ITEM_COUNT> gItemKinds = kKindTables.kinds;
std::array<s8, ITEM_COUNT> gItemPower = kKindTables.power;
std::array<std::array<u8, UNIT_CATEGORY_COUNT>, ITEM_KIND_COUNT> gEquipTable = BuildEquipTable();
StockTable gShopStock = BuildStock();
std::array<u8, TOWN_COUNT> gShopByTown = BuildShopByTown();

int ItemPrice(int item) { return ValidItem(item) ? gItemPrices[item] : 0; }

int ItemSellPrice(int item) { return ItemPrice(item) / 2; }

int ItemKind(int item) {
  // An id that is out of range, or that has a stored kind of 14 or more, reads as ITEM_KIND_OTHER.
  // That keeps the gEquipTable row index in bounds.
  if (!ValidItem(item) || gItemKinds[item] >= ITEM_KIND_COUNT) return ITEM_KIND_OTHER;
  return gItemKinds[item];
}

int ItemPower(int item) { return ValidItem(item) ? gItemPower[item] : 0; }

// ItemKind always returns 0..13, so no negative kind reaches this test.
bool ItemIsWeapon(int item) { return ItemKind(item) <= 6; }

int SlotOfKind(int kind) {
  if (kind >= 0 && kind <= 6) return SLOT_WEAPON;
  if (kind >= 7 && kind <= 9) return SLOT_HEAD;
  // Kinds 10..13, and any other value, map to the body slot.
  return SLOT_BODY;
}

int SlotOfItem(int item) { return SlotOfKind(ItemKind(item)); }

// A negative townIndex counts as 0.
int ShopOfTown(int townIndex) { return gShopByTown[Clamp(townIndex, 0, TOWN_COUNT - 1)]; }

const u8* ShopStockList(int shop, int list, int* count) {
  const u8* ids = gShopStock[Clamp(shop, 0, SHOP_COUNT - 1)][Clamp(list, 0, SHOP_LIST_COUNT - 1)].data();
  int n = 0;
  while (n < SHOP_LIST_LENGTH && ids[n] != 0) ++n;
  if (count) *count = n;
  return ids;
}

bool CategoryMayEquip(int unitCategory, int item) {
  if (unitCategory < 0 || unitCategory >= UNIT_CATEGORY_COUNT) return false;
  // ItemKind bounds the row, so this check only needs to guard the column.
  return gEquipTable[ItemKind(item)][unitCategory] != 0;
}

bool MemberMayEquip(int member, int item) {
  if (!RosterMember(member)) return false;
  return CategoryMayEquip(gBattleUnits[member].unitCategory, item);
}

bool HoldsFixedWeapon(int member) {
  // Only member 1 is checked, against the fixed weapon id 18, whose price is 0.
  return member == 1 && PartyRoster[1].equipment[SLOT_WEAPON] == FIXED_WEAPON_ITEM;
}

bool ShopMayEquip(int member, int item) {
  if (HoldsFixedWeapon(member) && ItemIsWeapon(item)) return false;
  return MemberMayEquip(member, item);
}

// Item 18 itself is refused even for member 1, so the camp can neither equip it nor trade it back
// in.
bool CampMayEquip(int member, int item) { return item != FIXED_WEAPON_ITEM && ShopMayEquip(member, item); }

bool CampMayMoveItem(int item, bool fromCarriedSlot, bool intoFreeCarriedSlot) {
  // Any other item moves freely. Item 18 needs both flags to be set.
  return item != FIXED_WEAPON_ITEM || (fromCarriedSlot && intoFreeCarriedSlot);
}

int PowerDifference(int member, int item) {
  const PartyMember* m = RosterMember(member);
  const int current = m ? m->equipment[SlotOfItem(item)] : 0;
  // Item 14 (power 10) against an equipped item 13 (power 4) gives 6. An empty slot subtracts
  // nothing.
  return ItemPower(item) - (current ? ItemPower(current) : 0);
}

// A price of 0 blocks the sale, and that includes item 18.
bool MaySellItem(int item, bool equipped) { return !equipped && ItemPrice(item) != 0; }

bool BuyItem(int item) {
  const int price = ItemPrice(item);
  // An item priced 0 passes this check and takes no gold.
  if (gState.gold < price) return false;
  gState.gold -= price;
  return true;
}

bool SellItem(int item, bool equipped) {
  if (!MaySellItem(item, equipped)) return false;
  // Gold from a damaged save may sit anywhere in its range; a sale never wraps it.
  const s64 gold = static_cast<s64>(gState.gold) + ItemSellPrice(item);
  gState.gold = gold > INT32_MAX ? INT32_MAX : static_cast<s32>(gold);
  return true;
}

bool DepotAdd(int item) {
  if (item < 1 || item >= ITEM_TABLE_SIZE) return false;
  // The stored u16 is read as s16, so a value above 32767 reads as negative.
  const s16 count = static_cast<s16>(gState.itemTable[item]);
  if (count >= DEPOT_COUNT_MAX) return false;
  gState.itemTable[item] = static_cast<u16>(count + 1);
  return true;
}

bool DepotTake(int item) {
  if (item < 1 || item >= ITEM_TABLE_SIZE) return false;
  const s16 count = static_cast<s16>(gState.itemTable[item]);
  // A negative reading, from a value above 32767, is also refused.
  if (count <= 0) return false;
  gState.itemTable[item] = static_cast<u16>(count - 1);
  return true;
}

bool BuyIntoDepot(int item) {
  if (item < 1 || item >= ITEM_TABLE_SIZE) return false;
  // The count is checked before BuyItem runs, so gold is never taken for a purchase that DepotAdd
  // would then refuse.
  if (static_cast<s16>(gState.itemTable[item]) >= DEPOT_COUNT_MAX) return false;
  if (!BuyItem(item)) return false;
  return DepotAdd(item);
}

}  // namespace KS_EDITION_NS
