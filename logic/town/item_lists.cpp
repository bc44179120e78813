/*
 * Builds the texts the item and member lists print, from the party roster, the depot counts and
 * the item tables. Shift-JIS lines go into gShopListText and gMemberNamesText, while one-byte
 * lines are formatted and printed row by row. BuildListMembers fills gListMembers, and
 * ListMemberAt and BuildMemberNameLines then read it. BuildDepotList with category 0..2 writes one
 * u16 per depot unit into the work buffer and records the count, and DepotEntry and
 * PrintDepotLines read that list afterwards. Each builder overwrites its buffer's previous
 * contents.
 */
#include "logic/town/item_lists.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/lang/langpack.h"
#include "logic/units/party_roster.h"
#include "logic/text/number_text.h"
#include "logic/core/game_state.h"
#include "logic/text/text_tables.h"
#include "logic/text/windows.h"
#include "logic/town/item_rules.h"

namespace KS_EDITION_NS {

char gShopListText[LIST_LINES * LIST_LINE_BYTES + 1];
char gMemberNamesText[LIST_MEMBER_ENTRIES * (MEMBER_NAME_BYTES + 1) + 1];
u8 gMemberItemList[MEMBER_ITEM_LINES];
u8 gListMembers[LIST_MEMBER_ENTRIES];
u16* gDepotList;
char gCompareText[COMPARE_TEXT_BYTES];
char gGoldText[GOLD_TEXT_BYTES];
char gShopMemberNames[SHOP_MEMBER_NAME_COUNT][SHOP_MEMBER_NAME_SIZE];

namespace {

constexpr char kSpace[] = "\x81\x40";  // a full-width space
constexpr int kNameBytes = 16;         // of an item's 17-byte record
// The price overwrites the last four of the five spaces written after the name.
constexpr int kPriceAt = 18;           // four full-width positions, bytes 18..25
constexpr int kPricePositions = 4;
constexpr int kListTextX = 28;
constexpr int kListTextY = 110;
constexpr int kLinePitch = 17;

// DepotEntry bounds its index by this count.
int depotListLength;  // units the last build listed

// The full-width name record of an item; item 0's blank one for an id past the table.
const char* SjisName(int item) {
  // 0, negative ids and ids past the table all map to item 0's record.
  return gItemNamesSjis[item > 0 && item < ITEM_NAME_SJIS_COUNT ? item : 0];
}

void PutSpaces(char* at, int positions) {
  // Each position is two bytes, so 5 positions fill bytes 16..25 after a name.
  for (int i = 0; i < positions; ++i) std::memcpy(at + 2 * i, kSpace, 2);
}

// Bytes 0..15 of a stock or depot line, or 2..17 of a member-item line.
void PutName(char* at, int item) { std::memcpy(at, SjisName(item), kNameBytes); }

void PutPrice(char* line, int price) {
  // Nothing is written for a price of 0 or less, so the spaces remain.
  if (price > 0) FormatFullWidthNumber(price, line + kPriceAt, kPricePositions);
}

// A half price is the sell price, used by the depot and member-item lists.
int ShownPrice(int item, bool half) { return half ? ItemSellPrice(item) : ItemPrice(item); }

// An item line of a stock or depot list: the name, five full-width spaces,
// the price in the last four when shown, a newline.
void PutItemLine(char* line, int item, bool showPrice, bool half) {
  PutName(line, item);
  PutSpaces(line + kNameBytes, 5);
  if (showPrice) PutPrice(line, ShownPrice(item, half));
  line[LIST_LINE_BYTES - 1] = '\n';
}

int LineCount(int count) { return std::clamp(count, 0, LIST_LINES); }

// Seven lines end with the 0 at byte 189, right after the last newline.
void EndLines(int lines) { gShopListText[lines * LIST_LINE_BYTES] = '\0'; }

u16* DepotList() {
  // The list pointer is set to gWorkBuffer the first time it is needed.
  if (!gDepotList) gDepotList = reinterpret_cast<u16*>(gWorkBuffer);
  return gDepotList;
}

bool InCategory(int kind, int category) {
  switch (category) {
    // Any category other than 0 or 1 selects only ITEM_KIND_OTHER.
    case 0: return kind <= 6;
    case 1: return kind >= 7 && kind <= 12;
    default: return kind == ITEM_KIND_OTHER;
  }
}

// A name of the member list: the shown text and its byte count.
int MemberName(int id, const char** text) {
  *text = "";
  if constexpr (kJapanese) {
    // Ids outside 1..13 give empty text and width 0, so their line is just a newline.
    if (id < 1 || id > DEPOT_MEMBER) return 0;
    *text = gStringTable[static_cast<std::size_t>(id)];
    return 8;  // four full-width characters
  } else {
    if (id < 1 || id > DEPOT_MEMBER) return 0;
    // A record filled to its end is read to its width.
    static char record[SHOP_MEMBER_NAME_SIZE];
    // The record is static and overwritten on each call. BuildMemberNameLines copies each name
    // before asking for the next.
    std::memcpy(record, gShopMemberNames[id], SHOP_MEMBER_NAME_SIZE - 1);
    record[SHOP_MEMBER_NAME_SIZE - 1] = '\0';
    *text = PC_LangLiteral(record);
    return MEMBER_NAME_BYTES;
  }
}

}  // namespace

// At most 12 members plus the depot, so the terminating 0 always fits in the 14 entries.
int BuildListMembers(bool withDepot) {
  int n = 0;
  for (int id = 1; id <= PARTY_MEMBER_COUNT; ++id)
    if (PartyRoster[id].present) gListMembers[n++] = static_cast<u8>(id);
  if (withDepot) gListMembers[n++] = DEPOT_MEMBER;
  std::fill(gListMembers + n, gListMembers + LIST_MEMBER_ENTRIES, 0);
  return n;
}

int ListMemberCount() {
  int n = 0;
  while (n < LIST_MEMBER_ENTRIES && gListMembers[n] != 0) ++n;
  return n;
}

int ListMemberAt(int index) { return index >= 0 && index < ListMemberCount() ? gListMembers[index] : 0; }

void BuildShopStockLines(int shop, int list, int top, int count) {
  int length = 0;
  const u8* ids = ShopStockList(shop, list, &length);
  const int lines = LineCount(count);
  for (int i = 0; i < lines; ++i) {
    const int at = top + i;
    const int item = at >= 0 && at < length ? ids[at] : 0;
    PutItemLine(gShopListText + i * LIST_LINE_BYTES, item, true, false);
  }
  EndLines(lines);
}

void BuildDepotList(int category, int top, int count, int showPrices) {
  u16* list = DepotList();
  // Other categories keep the previous list and length, so only the lines from `top` are rebuilt.
  if (category >= 0 && category <= 2) {
    int n = 0;
    for (int item = 1; item < ITEM_TABLE_SIZE; ++item) {
      // Counts are read as signed, and 0 or less lists nothing.
      const s16 units = static_cast<s16>(gState.itemTable[item]);
      if (units <= 0 || !InCategory(ItemKind(item), category)) continue;
      // The work buffer holds so many units; the rest are not listed.
      for (int u = 0; u < units && n < DEPOT_LIST_CAPACITY; ++u) list[n++] = static_cast<u16>(item);
    }
    // The capacity leaves room for these eight zeros.
    std::fill(list + n, list + n + 8, 0);
    depotListLength = n;
  }
  const int lines = LineCount(count);
  for (int i = 0; i < lines; ++i)
    PutItemLine(gShopListText + i * LIST_LINE_BYTES, DepotEntry(top + i), showPrices != 0, true);
  EndLines(lines);
}

int DepotListCount() { return depotListLength; }

int DepotEntry(int index) { return index >= 0 && index < depotListLength ? DepotList()[index] : 0; }

void BuildMemberItemLines(int member, int showPrices) {
  const PartyMember* m = RosterMember(member);
  u8 items[MEMBER_ITEM_LINES] = {};
  if (m) {
    items[0] = m->equipment[SLOT_WEAPON];
    items[1] = m->equipment[SLOT_HEAD];
    items[2] = m->equipment[SLOT_BODY];
    items[3] = m->carriedItems[0] ? m->carriedItems[0] : m->carriedItems[1];
    items[4] = m->carriedItems[0] ? m->carriedItems[1] : 0;
  }
  std::memcpy(gMemberItemList, items, sizeof items);
  // Japanese marks: weapon, head, body.
  static const char* const kMarks[3] = {kJapanese ? "\x95\x90" : "\x81\x94", kJapanese ? "\x93\xaa" : "\x81\x94",
                                        kJapanese ? "\x91\xcc" : "\x81\x94"};
  for (int i = 0; i < MEMBER_ITEM_LINES; ++i) {
    char* line = gShopListText + i * LIST_LINE_BYTES;
    // The layout is a 2-byte mark, the name in bytes 2..17, four spaces in 18..25, and a price
    // that overwrites those spaces.
    std::memcpy(line, i < 3 ? kMarks[i] : kSpace, 2);
    PutName(line + 2, items[i]);
    PutSpaces(line + 2 + kNameBytes, 4);
    if (showPrices) PutPrice(line, ItemSellPrice(items[i]));
    line[LIST_LINE_BYTES - 1] = '\n';
  }
  EndLines(MEMBER_ITEM_LINES);
}

void BuildMemberNameLines(int top, int count) {
  char* out = gMemberNamesText;
  // At most 14 lines, and gMemberNamesText has room for 14 names of 12 bytes and their newlines.
  const int lines = std::clamp(count, 0, LIST_MEMBER_ENTRIES);
  for (int i = 0; i < lines; ++i) {
    const char* name = nullptr;
    const int width = MemberName(ListMemberAt(top + i), &name);
    // Two bytes a character; a name ends at its 0.
    for (int b = 0; b < width && name[b]; ++b) *out++ = name[b];
    *out++ = '\n';
  }
  *out = '\0';
}

void BuildEquipCompareText(int item, int member) {
  char* t = gCompareText;
  if (!MemberMayEquip(member, item)) {
    if constexpr (kJapanese) std::memcpy(t, "\x91\x95\x94\xf5\n\x81\x40\x95\x73\x89\xc2", 12);  // 装備, 　不可
    else std::memcpy(t, "\x81\x40\x81\x40\x81\x40\n\x81\x40\x81\x40\x81\x40", 14);
    return;
  }
  const bool weapon = ItemIsWeapon(item);
  if constexpr (kJapanese) std::memcpy(t, weapon ? "\x8d\x55\x8c\x82\x97\xcd" : "\x96\x68\x8c\xe4\x97\xcd", 6);
  else std::memcpy(t, weapon ? "\x82\x60\x82\x73\x81\x40" : "\x82\x63\x82\x65\x81\x40", 6);
  // The text is a 6-byte label, a newline at 6, a 2-byte sign mark, the magnitude in two positions
  // (bytes 9..12) and the 0 at 13. A difference of -3 takes the second sign mark and prints 3.
  const int d = PowerDifference(member, item);
  t[6] = '\n';
  std::memcpy(t + 7, d >= 0 ? "\x81\x7b" : "\x81\x7c", 2);
  FormatFullWidthNumber(d >= 0 ? d : -d, t + 9, 2);
  t[13] = '\0';
}

void BuildGoldText(s32 gold) {
  // Six positions take 12 bytes, the mark takes 12..13 and the 0 sits at 14.
  FormatFullWidthNumber(gold, gGoldText, 6);
  std::memcpy(gGoldText + 12, "\x82\x66", 2);  // "Ｇ"
  gGoldText[14] = '\0';
}

void FormatItemLine(char* out, int item, int showPrice, int halfPrice, int prefix) {
  std::memset(out, ' ', ONE_BYTE_LINE_COLUMNS);
  out[ONE_BYTE_LINE_COLUMNS] = '\0';
  int column = 0;
  // A prefix shifts the name one column right.
  if (prefix != 0) out[column++] = static_cast<char>(prefix);
  const char* name = SjisName(item);
  for (int i = 0; i < kNameBytes && name[i]; ++i) out[column + i] = name[i];
  const int price = showPrice ? ShownPrice(item, halfPrice != 0) : 0;
  if (price <= 0) return;
  char digits[12];
  const int n = std::snprintf(digits, sizeof digits, "%d", price);
  // Digits end in column 19. A price of 1200 fills columns 16..19.
  std::memcpy(out + ONE_BYTE_LINE_COLUMNS - n, digits, static_cast<std::size_t>(n));
}

void FormatGoldAmount(char* out, s32 amount) {
  // Amounts of 0 or less print "0G".
  std::snprintf(out, 12, "%dG", amount > 0 ? amount : 0);
}

void PrintItemLine(int row, int item, int showPrice, int halfPrice, int prefix) {
  char line[ONE_BYTE_LINE_COLUMNS + 1];
  FormatItemLine(line, item, showPrice, halfPrice, prefix);
  // The line is words, not a message: its '#' (the equipment mark, or one
  // in a pack's name) is doubled so the printer draws it instead of reading
  // a string-table reference.
  char printed[2 * ONE_BYTE_LINE_COLUMNS + 1];
  char* out = printed;
  for (const char* c = line; *c; ++c) {
    if (*c == '#') *out++ = '#';
    *out++ = *c;
  }
  *out = '\0';
  // The width covers the 20 columns and one more.
  PrintWindowText(kListTextX, kListTextY + kLinePitch * row, ONE_BYTE_LINE_COLUMNS + 1, 0, 0, printed);
}

void PrintDepotLines(int top, int showPrice) {
  // Always seven rows, and entries past the list print item 0's name.
  for (int row = 0; row < LIST_LINES; ++row) PrintItemLine(row, DepotEntry(top + row), showPrice, 1, 0);
}

void PrintGoldAmount(s32 amount) {
  char text[12];
  FormatGoldAmount(text, amount);
  // digits is the length without 'G'. "1500G" gives 4, so printing starts at x 315 - 8*5 = 275
  // with width 6.
  const int digits = static_cast<int>(std::strlen(text)) - 1;
  PrintWindowText(315 - 8 * (digits + 1), 109, digits + 2, 0, 0, text);
}

}  // namespace KS_EDITION_NS
