// The edition side of ks-items: the tables and the list texts of the
// edition the request names.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/edition.h"
#include "logic/units/party_roster.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/town/item_lists.h"
#include "logic/town/item_rules.h"
#include "tools/common/deployed_disc.h"
#include "tools/common/escaped_text.h"
#include "tools/common/member_items.h"
#include "tools/items/items_tool.h"

namespace KS_EDITION_NS {

namespace {

// The party member whose roster items and battle unit the member and compare modes overwrite.
constexpr int kMember = 2;  // the member the lists and the comparison use

void PrintTown(int town) {
  const int shop = ShopOfTown(town);
  std::printf("town %d shop %d\n", town, shop);
  const char* names[3] = {"weapons", "armour", "items"};
  for (int list = 0; list < 3; ++list) {
    int count = 0;
    // Each list comes back as a pointer to item id bytes plus a count written through &count.
    const u8* ids = ShopStockList(shop, list, &count);
    std::string line = names[list];
    for (int i = 0; i < count; ++i) line += " " + std::to_string(ids[i]);
    std::printf("%s\n", line.c_str());
  }
}

void PrintItem(int item) {
  std::string sell = MaySellItem(item, false) ? std::to_string(ItemSellPrice(item)) : "-";
  std::string equip;
  // Lists every category index for which CategoryMayEquip holds, separated by spaces.
  for (int c = 0; c < UNIT_CATEGORY_COUNT; ++c)
    if (CategoryMayEquip(c, item)) equip += (equip.empty() ? "" : " ") + std::to_string(c);
  if (equip.empty()) equip = "-";
  std::printf("item %d price %d sell %s kind %d power %d equip %s\n", item, ItemPrice(item), sell.c_str(),
              ItemKind(item), ItemPower(item), equip.c_str());
}

std::string Hex(const char* bytes, std::size_t n) {
  std::string out;
  char two[3];
  for (std::size_t i = 0; i < n; ++i) {
    // The cast to unsigned char keeps high bytes as two digits: 0xE9 prints "E9", not a
    // sign-extended value.
    std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(bytes[i]));
    out += two;
  }
  return out;
}

// `lines` lines of 27 bytes, then the rest through the 0.
void PrintLines(const char* text, int lines) {
  // Each line is printed at its full LIST_LINE_BYTES, including any zero bytes inside it.
  for (int k = 0; k < lines; ++k)
    std::printf("line %d %s\n", k, Hex(text + k * LIST_LINE_BYTES, LIST_LINE_BYTES).c_str());
  const char* rest = text + lines * LIST_LINE_BYTES;
  // The +1 includes the terminating zero in the hex.
  std::printf("end %s\n", Hex(rest, std::strlen(rest) + 1).c_str());
}

void PrintText(const char* text) { std::printf("text %s\n", Hex(text, std::strlen(text) + 1).c_str()); }

void PutMember(const int* items) { PutMemberItems(&PartyRoster[kMember], items); }

}  // namespace

int RunItemsTool(const ksitems::Request& r) {
  const int* v = r.values;
  // Only the list modes need item names, so only they load the deployment's data; without it they
  // end with status 1.
  const bool needsNames =
      r.mode == ksitems::Mode::Stock || r.mode == ksitems::Mode::Depot || r.mode == ksitems::Mode::Member;
  char dir[4096];
  if (needsNames && !LoadDeployedData("ks-items", dir)) return 1;
  switch (r.mode) {
    case ksitems::Mode::Town: PrintTown(v[0]); break;
    case ksitems::Mode::Item: PrintItem(v[0]); break;
    case ksitems::Mode::Stock:
      BuildShopStockLines(v[0], v[1], v[2], v[3]);
      PrintLines(gShopListText, v[3]);
      break;
    case ksitems::Mode::Depot:
      // The given store counts are written into the game state's item table before the depot list
      // is built from it.
      for (const ksitems::StoreCount& s : r.stores) gState.itemTable[s.item] = static_cast<u16>(s.count);
      BuildDepotList(v[0], v[1], v[2], r.prices ? 1 : 0);
      PrintLines(gShopListText, v[2]);
      break;
    case ksitems::Mode::Member:
      PutMember(v);
      BuildMemberItemLines(kMember, r.prices ? 1 : 0);
      PrintLines(gShopListText, MEMBER_ITEM_LINES);
      break;
    case ksitems::Mode::Compare: {
      int held[5] = {};
      // The held item goes into the offered item's slot: index 0 for a weapon, 1 for a head item,
      // 2 otherwise. The other slots stay zero.
      held[SlotOfItem(v[0]) == SLOT_WEAPON ? 0 : SlotOfItem(v[0]) == SLOT_HEAD ? 1 : 2] = v[1];
      PutMember(held);
      // The comparison uses this battle unit's category, so it is set before the text is built.
      gBattleUnits[kMember].unitCategory = static_cast<u8>(v[2]);
      BuildEquipCompareText(v[0], kMember);
      PrintText(gCompareText);
      break;
    }
    case ksitems::Mode::Gold:
      if (r.oneByte) {
        char text[12];
        // Formats into a 12-byte buffer, then prints it escaped between quotes.
        FormatGoldAmount(text, v[0]);
        std::printf("text \"%s\"\n", kstools::Escaped(text).c_str());
      } else {
        BuildGoldText(v[0]);
        PrintText(gGoldText);
      }
      break;
  }
  return 0;
}

}  // namespace KS_EDITION_NS
