// ks-items: the item tables and shop stock as the shop screens see them.
//
//   ks-items --town N   town N shop S, then the shop's weapons, armour and
//                       items lists, one line each, ids separated by spaces
//   ks-items --item N   item N price P sell S kind K power W equip C...
//                       (S is "-" when it cannot be sold; C the unit
//                       categories that may equip it, ascending, or "-")
//
// The tables are the same in both editions; the USA/Asia copy answers.
#define KS_EDITION_US 1

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "logic/town/item_rules.h"
#include "tools/common/cli_args.h"

using kstools::ParseInt;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: ks-items --town N | --item N\n");
  return 2;
}

void PrintTown(int town) {
  const int shop = us::ShopOfTown(town);
  std::printf("town %d shop %d\n", town, shop);
  const char* names[3] = {"weapons", "armour", "items"};
  for (int list = 0; list < 3; ++list) {
    int count = 0;
    const u8* ids = us::ShopStockList(shop, list, &count);
    std::string line = names[list];
    for (int i = 0; i < count; ++i) line += " " + std::to_string(ids[i]);
    std::printf("%s\n", line.c_str());
  }
}

void PrintItem(int item) {
  std::string sell = us::MaySellItem(item, false) ? std::to_string(us::ItemSellPrice(item)) : "-";
  std::string equip;
  for (int c = 0; c < us::UNIT_CATEGORY_COUNT; ++c)
    if (us::CategoryMayEquip(c, item)) equip += (equip.empty() ? "" : " ") + std::to_string(c);
  if (equip.empty()) equip = "-";
  std::printf("item %d price %d sell %s kind %d power %d equip %s\n", item, us::ItemPrice(item), sell.c_str(),
              us::ItemKind(item), us::ItemPower(item), equip.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  int n = 0;
  if (!ParseInt(argv[2], &n)) return Usage();
  if (std::strcmp(argv[1], "--town") == 0) {
    PrintTown(n);
  } else if (std::strcmp(argv[1], "--item") == 0) {
    PrintItem(n);
  } else {
    return Usage();
  }
  return 0;
}
