// Shop and item rules on values as saves and disc data may hold them: any
// item id, category, town, member and depot count. Nothing may read outside
// a table, a depot count never passes 32767, gold only moves by a price.
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "logic/units/party_roster.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/town/item_rules.h"

namespace {

int Take(const std::uint8_t*& p, const std::uint8_t* end) {
  if (end - p < 2) return 0;
  const int v = static_cast<std::int16_t>(p[0] | p[1] << 8);
  p += 2;
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace us;
  std::memset(&gState, 0, sizeof gState);
  const std::uint8_t* p = data;
  const std::uint8_t* end = data + size;
  // The party's equipment and categories straight from the input.
  for (int m = 1; m <= PARTY_MEMBER_COUNT && end - p >= 6; ++m, p += 6) {
    std::memcpy(PartyRoster[m].equipment, p, 3);
    std::memcpy(PartyRoster[m].carriedItems, p + 3, 2);
    gBattleUnits[m].unitCategory = p[5];
  }
  // Gold anywhere in its range, as a damaged save may hold it.
  // Two statements: the operands of | may be taken in either order.
  const u32 high = static_cast<u16>(Take(p, end));
  const u32 low = static_cast<u16>(Take(p, end));
  gState.gold = static_cast<s32>(high << 16 | low);
  while (end - p >= 6) {
    const int op = *p++ % 8;
    const int item = Take(p, end);
    const int other = Take(p, end);
    if (item >= 1 && item < ITEM_TABLE_SIZE) gState.itemTable[item] = static_cast<u16>(other);
    const s32 goldBefore = gState.gold;
    const s16 countBefore = item >= 1 && item < ITEM_TABLE_SIZE ? static_cast<s16>(gState.itemTable[item]) : 0;
    switch (op) {
      case 0: ShopMayEquip(other, item); CampMayEquip(other, item); break;
      case 1: CategoryMayEquip(other, item); break;
      case 2: PowerDifference(other, item); break;
      case 3: { int n = -1; const u8* ids = ShopStockList(ShopOfTown(other), item, &n);
                if (n < 0 || n > SHOP_LIST_LENGTH) __builtin_trap();
                for (int i = 0; i < n; ++i) if (ids[i] == 0) __builtin_trap();
                break; }
      case 4: if (BuyItem(item) && gState.gold != goldBefore - ItemPrice(item)) __builtin_trap(); break;
      case 5: if (SellItem(item, other & 1) && gState.gold < goldBefore) __builtin_trap(); break;
      case 6: if (BuyIntoDepot(item) && static_cast<s16>(gState.itemTable[item]) != countBefore + 1) __builtin_trap(); break;
      case 7: DepotAdd(item); DepotTake(other); break;
    }
    for (int id = 1; id < ITEM_TABLE_SIZE; ++id)
      if (static_cast<s16>(gState.itemTable[id]) > DEPOT_COUNT_MAX) __builtin_trap();
    if (ItemKind(item) < 0 || ItemKind(item) > ITEM_KIND_OTHER) __builtin_trap();
  }
  return 0;
}
