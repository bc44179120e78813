// The item lists on values a save may hold: any depot count, any member
// item byte and unit category, any list top, through the list texts, the
// comparison and the icon layout. Every text keeps its line form and its
// buffer, the depot list stays in the work buffer, an icon is none or an
// item's own.
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "logic/units/party_roster.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/text/unit_panels.h"
#include "logic/text/windows.h"
#include "logic/town/item_lists.h"
#include "logic/town/item_rules.h"
#include "logic/town/shop_icons.h"
#include "logic/town/shop_screen.h"

namespace {

using namespace us;

int Take16(const std::uint8_t*& p, const std::uint8_t* end) {
  if (end - p < 2) return 0;
  const int v = static_cast<std::int16_t>(p[0] | p[1] << 8);
  p += 2;
  return v;
}

// Item lines: 26 bytes and a newline each, a 0 after the last.
void CheckLines(int lines) {
  for (int k = 0; k < lines; ++k)
    if (gShopListText[k * LIST_LINE_BYTES + LIST_LINE_BYTES - 1] != '\n') __builtin_trap();
  if (gShopListText[lines * LIST_LINE_BYTES] != '\0') __builtin_trap();
}

// A framed list window of that id, its corners from the input.
void PutWindow(int slot, int id, const std::uint8_t*& p, const std::uint8_t* end) {
  GameObject* o = &ObjectPool[slot];
  o->kind = KIND_OWNED_WINDOW;
  ListWindow* w = ObjectView<ListWindow>(o);
  w->windowId = static_cast<s8>(id);
  w->step = 2;
  w->x = static_cast<s16>(Take16(p, end));
  w->y = static_cast<s16>(Take16(p, end));
  for (auto& corner : w->corners)
    for (s16& c : corner) c = static_cast<s16>(Take16(p, end));
  w->frameSprite = &ObjectPool[slot + 1];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::memset(&gState, 0, sizeof gState);
  std::memset(PartyRoster, 0, sizeof PartyRoster);
  std::memset(ObjectPool, 0, sizeof ObjectPool);
  gDepotList = nullptr;
  const std::uint8_t* p = data;
  const std::uint8_t* end = data + size;
  // The members' five item bytes, presence and category straight from the input.
  for (int m = 1; m <= PARTY_MEMBER_COUNT && end - p >= 7; ++m, p += 7) {
    PartyRoster[m].present = p[0] & 1;
    std::memcpy(PartyRoster[m].equipment, p + 1, 3);
    std::memcpy(PartyRoster[m].carriedItems, p + 4, 2);
    gBattleUnits[m].unitCategory = p[6];
  }
  // Depot counts of any value, at ids the input names.
  const int counts = end - p >= 1 ? *p++ % 32 : 0;
  for (int i = 0; i < counts && end - p >= 3; ++i) {
    const int id = *p++;
    const int count = Take16(p, end);
    if (id < ITEM_TABLE_SIZE) gState.itemTable[id] = static_cast<u16>(count);
  }
  GameObject* screen = &ObjectPool[40];
  screen->kind = KIND_SHOP_SCREEN;
  ShopScreen* s = ObjectView<ShopScreen>(screen);
  GameObject* layout = &ObjectPool[41];
  layout->kind = KIND_SHOP_ICON_LAYOUT;
  ObjectView<ShopIconLayout>(layout)->screen = screen;
  PutWindow(300, SHOP_DEPOT_LIST, p, end);
  PutWindow(310, SHOP_MEMBER_ITEMS, p, end);
  PutWindow(320, SHOP_STOCK_LIST, p, end);

  while (end - p >= 5) {
    const int op = *p++ % 6;
    const int a = *p++;
    const int b = *p++;
    const int top = Take16(p, end);
    switch (op) {
      case 0: {
        const int lines = b % 8;
        BuildDepotList(a % 4, top, lines, b & 8);
        CheckLines(lines);
        if (DepotListCount() < 0 || DepotListCount() > DEPOT_LIST_CAPACITY) __builtin_trap();
        const u16* list = reinterpret_cast<const u16*>(gWorkBuffer);
        for (int i = 0; i < DepotListCount(); ++i)
          if (list[i] == 0 || list[i] >= ITEM_TABLE_SIZE) __builtin_trap();
        break;
      }
      case 1:
        BuildMemberItemLines(a % 16, b & 1);
        CheckLines(MEMBER_ITEM_LINES);
        break;
      case 2:
        BuildShopStockLines(a, b, top, b % 8);
        CheckLines(b % 8 > LIST_LINES ? LIST_LINES : b % 8);
        break;
      case 3:
        BuildEquipCompareText(a, b % 16);
        if (std::strlen(gCompareText) >= COMPARE_TEXT_BYTES) __builtin_trap();
        break;
      case 4:
        BuildListMembers(a & 1);
        BuildMemberNameLines(top, b % 16);
        if (std::strlen(gMemberNamesText) >= sizeof gMemberNamesText) __builtin_trap();
        break;
      default: {
        static const u16 kWindows[] = {0, SHOP_STOCK_LIST, SHOP_MEMBER_ITEMS, SHOP_DEPOT_LIST};
        gIconListWindow = kWindows[a % 4];
        s->shop = static_cast<s8>(b);
        s->buyList = static_cast<s8>(b >> 4);
        s->stockTop = static_cast<s8>(top);
        s->depotTop = static_cast<s16>(top);
        LayOutShopIcons(layout);
        for (const ShopIcon& icon : gState.shopIconLayout)
          if (icon.spriteId != 0 && (icon.spriteId <= ITEM_ICON_SPRITE || icon.spriteId >= ITEM_ICON_SPRITE + ITEM_COUNT))
            __builtin_trap();
        break;
      }
    }
  }
  return 0;
}
