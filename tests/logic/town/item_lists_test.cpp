// The item lists' texts (stock, depot, a member's items, the member list,
// the comparison and the gold amount, in both forms), the scroll arrows and
// the icon layout beside a list window, on small tables of their own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "logic/units/party_roster.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/text/printing.h"
#include "logic/text/text_tables.h"
#include "logic/text/windows.h"
#include "logic/town/item_lists.h"
#include "logic/town/item_rules.h"
#include "logic/town/shop_icons.h"
#include "logic/town/shop_screen.h"
#include "tests/logic/render/ot_capture.h"

namespace KS_EDITION_NS {
namespace {

#define ItemLists KS_EDITION_NAME(ItemLists)

// Each byte becomes two uppercase hex digits, so whole lines compare as text and a failure prints
// every byte. The buffer of three holds two digits and the terminator that snprintf writes.
std::string Hex(const char* bytes, std::size_t n) {
  std::string out;
  char two[3];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(bytes[i]));
    out += two;
  }
  return out;
}
// The terminating zero is included, so every expected HexText value ends in "00", and text that
// stops early or runs on shows in the comparison.
std::string HexText(const char* text) { return Hex(text, std::strlen(text) + 1); }
std::string ListLine(int k) { return Hex(gShopListText + k * LIST_LINE_BYTES, LIST_LINE_BYTES); }

const std::string kSp = "8140";  // a full-width space
std::string Spaces(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kSp;
  return s;
}
// "ＩＴＥＭnn" padded to 16 bytes, as the game stores item names.
std::string NameHex(int item) {
  // Item 0 stands for an empty slot: eight full-width spaces, the same 16 bytes as a name.
  if (item == 0) return Spaces(8);
  std::string s = "826882738264826C";
  char digits[8];
  // The id is formatted with at least two digits, so item 5 gives "05" and item 100 gives "100".
  std::snprintf(digits, sizeof digits, "%02d", item);
  for (const char* d = digits; *d; ++d) {
    char two[5];
    // Each digit d becomes the pair 82 and 0x4F + d, so item 12 gives 8250 then 8251.
    std::snprintf(two, sizeof two, "82%02X", 0x4F + (*d - '0'));
    s += two;
  }
  // Spaces fill the name to eight characters. Four prefix characters and two digits leave two
  // spaces; a three-digit id leaves one.
  return s + Spaces(8 - static_cast<int>(std::strlen(digits)) - 4);
}
void PutName(int item) {
  const std::string h = NameHex(item);
  // Each pair of hex digits is parsed back into one byte, so the name table holds exactly the
  // bytes NameHex describes, with byte 16 ending the record.
  for (std::size_t i = 0; i < 16; ++i)
    gItemNamesSjis[item][i] = static_cast<char>(std::stoi(h.substr(2 * i, 2), nullptr, 16));
  gItemNamesSjis[item][16] = 0;
}
// A stock or depot line: the name, then the price field (bytes 16..25).
std::string StockLine(int item, const std::string& price) { return NameHex(item) + kSp + price + "0A"; }

class ItemLists : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts from a zeroed state, party, battle units, object pool and member list, and
    // a generated name in every name record, so expected lines can be built from NameHex.
    std::memset(&gState, 0, sizeof gState);
    std::memset(PartyRoster, 0, sizeof PartyRoster);
    std::memset(gBattleUnits, 0, sizeof gBattleUnits);
    std::memset(ObjectPool, 0, sizeof ObjectPool);
    std::memset(gListMembers, 0, sizeof gListMembers);
    for (int item = 0; item < ITEM_NAME_SJIS_COUNT; ++item) PutName(item);
  }
  // Puts member m in the party with the given weapon, head and body ids and its first two carried
  // items. The unit category goes into gBattleUnits under the same index m, which is where the
  // equip checks look.
  static void Member(int m, int category, int weapon = 0, int head = 0, int body = 0, int c1 = 0, int c2 = 0) {
    PartyMember& p = PartyRoster[m];
    p.present = 1;
    p.equipment[SLOT_WEAPON] = static_cast<u8>(weapon);
    p.equipment[SLOT_HEAD] = static_cast<u8>(head);
    p.equipment[SLOT_BODY] = static_cast<u8>(body);
    p.carriedItems[0] = static_cast<u8>(c1);
    p.carriedItems[1] = static_cast<u8>(c2);
    gBattleUnits[m].unitCategory = static_cast<u8>(category);
  }
};

TEST_F(ItemLists, StockAndDepotLinesShowNamesAndFourPlacePrices) {
  // One line from entry 0 of shop 0's weapon list: the 16-byte name, a full-width space, a
  // four-place price aligned right, then 0A.
  BuildShopStockLines(0, SHOP_WEAPONS, 0, 1);
  EXPECT_EQ(ListLine(0), "826882738264826C82508251814081408140814081408255824F0A") << "item 12 at 60";
  // After the last requested line the text ends with its zero.
  EXPECT_EQ(HexText(gShopListText + LIST_LINE_BYTES), "00");

  // Shop 9's armour from entry 5: 63, 67, 69, then blank lines past the list's end.
  BuildShopStockLines(9, SHOP_ARMOUR, 5, 4);
  EXPECT_EQ(ListLine(0), StockLine(63, "825582558255824F")) << "6660";
  EXPECT_EQ(ListLine(2), StockLine(69, "825482508257824F")) << "5180";
  EXPECT_EQ(ListLine(3), StockLine(0, Spaces(4))) << "past the list: blank, no price";

  // A single unit of item 12 in the depot makes it the only entry of category 0's list.
  gState.itemTable[12] = 1;
  BuildDepotList(0, 0, 2, 1);
  // The last argument turns prices on. The depot shows the sale price, half of 60.
  EXPECT_EQ(ListLine(0), StockLine(12, Spaces(2) + "8252824F")) << "sold for 30";
  EXPECT_EQ(ListLine(1), StockLine(0, Spaces(4)));
  BuildDepotList(0, 0, 1, 0);
  EXPECT_EQ(ListLine(0), StockLine(12, Spaces(4))) << "no prices in the item screen";
  BuildShopStockLines(0, SHOP_WEAPONS, 0, 0);
  EXPECT_STREQ(gShopListText, "") << "a count of 0";
}

TEST_F(ItemLists, TheDepotListsEachUnitInIdOrderWithinItsCategoryAndWithinTheWorkBuffer) {
  // Units per id: item 1 twice, item 5 three times, item 12 once. Category 2's list takes items 1
  // and 5 but not 12.
  gState.itemTable[5] = 3;
  gState.itemTable[1] = 2;
  gState.itemTable[12] = 1;
  gState.itemTable[3] = static_cast<u16>(-4);  // a damaged count lists nothing
  BuildDepotList(2, 0, 7, 1);
  ASSERT_EQ(DepotListCount(), 5);
  // Each unit gets its own entry, ids ascending: 1, 1, 5, 5, 5.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(DepotEntry(i), i < 2 ? 1 : 5) << i;
  for (int i = 5; i < 13; ++i) EXPECT_EQ(gDepotList[i], 0) << "eight zeros end it";
  EXPECT_EQ(ListLine(4), StockLine(5, Spaces(2) + "8254824F")) << "item 5 sells for 50";
  EXPECT_EQ(ListLine(5), StockLine(0, Spaces(4)));
  // An index before the start or past the count reads as 0.
  EXPECT_EQ(DepotEntry(-1), 0);
  EXPECT_EQ(DepotEntry(5), 0);

  // Another category value keeps the list; a category without units is empty.
  BuildDepotList(3, 3, 2, 0);
  EXPECT_EQ(DepotListCount(), 5);
  // Starting at entry 3 of 1, 1, 5, 5, 5, the top line is item 5. It has no price because the last
  // argument is 0.
  EXPECT_EQ(ListLine(0), StockLine(5, Spaces(4)));
  // Category 1 takes none of items 1, 5 or 12, so all seven lines are blank.
  BuildDepotList(1, 0, 7, 1);
  EXPECT_EQ(DepotListCount(), 0);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(ListLine(k), StockLine(0, Spaces(4))) << k;

  // Ids past the name table come only from saves: listed as blanks without a price.
  gState.itemTable[120] = 2;
  BuildDepotList(2, 5, 2, 1);
  // Id 120's two units follow the five earlier entries, at positions 5 and 6.
  EXPECT_EQ(DepotEntry(5), 120);
  EXPECT_EQ(ListLine(0), StockLine(0, Spaces(4)));

  // A list longer than the work buffer holds stops listing units there.
  gState.itemTable[2] = gState.itemTable[3] = 32767;
  // Items 2 and 3 hold 32767 units each. Item 2's units alone run past the capacity, so no unit of
  // item 3 is ever listed.
  BuildDepotList(2, 32759, 2, 0);
  EXPECT_EQ(DepotListCount(), DEPOT_LIST_CAPACITY);
  EXPECT_EQ(DepotEntry(DEPOT_LIST_CAPACITY - 1), 2);
  EXPECT_EQ(DepotEntry(DEPOT_LIST_CAPACITY), 0);
  // The full list plus its eight terminating zeros ends exactly at the end of gWorkBuffer.
  EXPECT_EQ(reinterpret_cast<u8*>(gDepotList + DEPOT_LIST_CAPACITY + 8), gWorkBuffer + WORK_BUFFER_SIZE);
}

TEST_F(ItemLists, AMembersItemsAreMarkedAndTheSecondCarriedItemMovesUp) {
  // Member 4: weapon 16, head 46, an empty body slot, an empty first carried slot and item 3 in
  // the second.
  Member(4, 0, 16, 46, 0, 0, 3);
  BuildMemberItemLines(4, 1);
  // The carried items are packed, so item 3 moves into the first carried entry and the last entry
  // stays 0.
  const u8 expected[5] = {16, 46, 0, 3, 0};
  EXPECT_EQ(std::memcmp(gMemberItemList, expected, 5), 0);
  // Each of the three equipment lines starts with a mark for its slot, and the marks differ by
  // edition. Carried lines start with a full-width space. A member line is as wide as a stock line
  // because the leading mark replaces the space after the name.
  const std::string marks[3] = {kJapanese ? "9590" : "8194", kJapanese ? "93AA" : "8194", kJapanese ? "91CC" : "8194"};
  EXPECT_EQ(ListLine(0), marks[0] + NameHex(16) + "82528256824F824F0A") << "7400 sells for 3700";
  EXPECT_EQ(ListLine(1), marks[1] + NameHex(46) + Spaces(2) + "8251824F0A");
  EXPECT_EQ(ListLine(2), marks[2] + NameHex(0) + Spaces(4) + "0A") << "an empty slot";
  EXPECT_EQ(ListLine(3), kSp + NameHex(3) + Spaces(1) + "8251824F824F0A");
  EXPECT_EQ(ListLine(4), kSp + NameHex(0) + Spaces(4) + "0A");
  EXPECT_EQ(HexText(gShopListText + 5 * LIST_LINE_BYTES), "00");

  // Bytes a save may hold: no name and no price.
  Member(4, 0, 200, 0, 0, 150, 0);
  BuildMemberItemLines(4, 1);
  EXPECT_EQ(ListLine(0), marks[0] + NameHex(0) + Spaces(4) + "0A");
  EXPECT_EQ(ListLine(3), kSp + NameHex(0) + Spaces(4) + "0A");
  // Ids 200 and 0 have no icon sprite; id 100 has one.
  EXPECT_EQ(ShopIconSprite(200), 0);
  EXPECT_EQ(ShopIconSprite(0), 0);
  EXPECT_EQ(ShopIconSprite(100), 827);

  BuildMemberItemLines(13, 0);  // the depot has no items of its own
  for (int k = 0; k < 5; ++k) EXPECT_EQ(gMemberItemList[k], 0);
}

TEST_F(ItemLists, TheComparisonShowsThePowerDifferenceOrBlanks) {
  struct Case {
    int item, held, category;
    const char* us;
    const char* jp;
  } cases[] = {
      {14, 15, 0, "8260827381400A817C8140825700", "8D558C8297CD0A817C8140825700"},  // power 10 against 18
      {14, 15, 1, "8140814081400A81408140814000", "919594F50A8140957389C200"},      // axes only
      {46, 0, 0, "8263826581400A817B8140825100", "96688CE497CD0A817B8140825100"},   // a helm on an empty head
      {84, 12, 8, "8260827381400A817B8256824F00", "8D558C8297CD0A817B8256824F00"},  // 72 against 2: +70
      {13, 13, 0, "8260827381400A817B8140824F00", "8D558C8297CD0A817B8140824F00"},  // the same: +0
      {5, 0, 0, "8140814081400A81408140814000", "919594F50A8140957389C200"},        // nobody wears kind 13
      {12, 0, 7, "8140814081400A81408140814000", "919594F50A8140957389C200"},       // category 7 wears nothing
      {200, 0, 0, "8140814081400A81408140814000", "919594F50A8140957389C200"},      // an id from a save
  };
  for (const Case& c : cases) {
    // The held item goes into the compared item's own slot, since the difference is taken within
    // that slot. The other two slots stay empty.
    const int slot = SlotOfItem(c.item);
    Member(2, c.category, slot == SLOT_WEAPON ? c.held : 0, slot == SLOT_HEAD ? c.held : 0,
           slot == SLOT_BODY ? c.held : 0);
    // The comparison text for member 2 goes into gCompareText. A category that cannot equip the
    // item gets blanks in place of the difference.
    BuildEquipCompareText(c.item, 2);
    EXPECT_EQ(HexText(gCompareText), kJapanese ? c.jp : c.us) << c.item << " over " << c.held;
  }
}

TEST_F(ItemLists, GoldInSixFullWidthPlacesOrOneByteDigits) {
  struct Case {
    s32 gold;
    const char* sjis;
    const char* oneByte;
  } cases[] = {
      {0, "81408140814081408140824F826600", "0G"},
      {990000, "82588258824F824F824F824F826600", "990000G"},
      {-5, "81408140814081408140824F826600", "0G"},
      {1234567, "825882588258825882588258826600", "1234567G"},  // too wide for the box: nines
  };
  for (const Case& c : cases) {
    // The full-width form fills six places aligned right with spaces, then the G. Negative gold
    // shows 0, and an amount wider than six places shows six nines.
    BuildGoldText(c.gold);
    EXPECT_EQ(HexText(gGoldText), c.sjis) << c.gold;
    // Twelve bytes hold ten digits, the G and the terminator, which is the most a non-negative s32
    // needs.
    char text[12];
    FormatGoldAmount(text, c.gold);
    EXPECT_STREQ(text, c.oneByte) << c.gold;
  }
}

TEST_F(ItemLists, OneByteLinesPutThePriceEndingInColumnNineteen) {
  // One-byte names replace the generated ones for these cases. This one is padded with zeros.
  std::memcpy(gItemNamesSjis[12], "Dagger\0\0\0\0\0\0\0\0\0\0", 17);
  // All 17 bytes are letters with no terminator; the line shows only the first 16.
  std::memcpy(gItemNamesSjis[16], "ABCDEFGHIJKLMNOPQ", 17);  // a record filled to its end
  std::memcpy(gItemNamesSjis[0], "\0", 1);
  struct Case {
    // showPrice 0 puts spaces where the digits go, half halves the price (60 gives 30), and a
    // nonzero prefix takes column 0 and shifts the name right. The price still ends in column 19.
    int item, showPrice, half, prefix;
    const char* line;
  } cases[] = {
      {12, 1, 0, 0, "Dagger            60"},
      {12, 1, 1, '#', "#Dagger           30"},
      {12, 0, 1, ' ', " Dagger             "},
      {16, 1, 0, 0, "ABCDEFGHIJKLMNOP7400"},
      {18, 1, 1, 0, "                    "},  // price 0: no digits (and a blank name here)
      {200, 1, 0, '#', "#                   "},
  };
  // Clearing item 18's record gives its case a blank name as well as the missing digits of a zero
  // price.
  std::memset(gItemNamesSjis[18], 0, 17);
  for (const Case& c : cases) {
    // ONE_BYTE_LINE_COLUMNS plus the terminator; every expected line is 20 characters long.
    char line[ONE_BYTE_LINE_COLUMNS + 1];
    FormatItemLine(line, c.item, c.showPrice, c.half, c.prefix);
    EXPECT_STREQ(line, c.line) << c.item;
  }
}

// A one-byte line is drawn as it reads: the equipment lines' '#' mark is
// drawn, and neither the mark nor a '#' in a pack's name starts a
// string-table reference (the mark was swallowed, and a name's leading
// digits were read as the number of the entry drawn in their place).
std::vector<int> DrawnSlots;
// Only the glyph slot of each drawn character is kept, in drawing order.
void NoteSlot(int slot, int, int, const u16*) { DrawnSlots.push_back(slot); }

TEST_F(ItemLists, AOneByteLineIsDrawnAsItReadsItsMarkAndAll) {
  if (kJapanese) GTEST_SKIP() << "the Japanese edition prints no one-byte lists";
  // These names start with digits or contain '#', and string-table entries 0, 3 and 12 are filled.
  // A '#' read as a reference would therefore draw one of those words and change the slot
  // sequence.
  std::memcpy(gItemNamesSjis[12], "12 Blade\0\0\0\0\0\0\0\0\0", 17);
  std::memcpy(gItemNamesSjis[13], "Axe #3\0\0\0\0\0\0\0\0\0\0\0", 17);
  std::memset(gItemNamesSjis[0], 0, 17);  // the pack's names are one-byte text
  gStringTable[0] = "ZERO";
  gStringTable[3] = "THREE";
  gStringTable[12] = "TWELVE";
  struct Case {
    int item, prefix;
    const char* drawn;
  } cases[] = {
      {12, '#', "#12 Blade           "},
      {0, '#', "#                   "},  // an empty equipment slot
      {13, ' ', " Axe #3             "},
      {12, 0, "12 Blade            "},
  };
  // Every glyph PrintItemLine draws is reported to NoteSlot until the hook is cleared.
  gFontGlyphObserver = NoteSlot;
  for (const Case& c : cases) {
    DrawnSlots.clear();
    PrintItemLine(0, c.item, 0, 0, c.prefix);
    std::vector<int> expected;
    // The expected sequence maps each character of the plain line through BuildGlyphMap. It
    // matches only if every character, '#' included, is drawn once and in order.
    for (const char* ch = c.drawn; *ch; ++ch) expected.push_back(BuildGlyphMap(static_cast<u8>(*ch)));
    EXPECT_EQ(DrawnSlots, expected) << "item " << c.item << ": " << c.drawn;
  }
  // The hook is cleared so later tests draw without recording.
  gFontGlyphObserver = nullptr;
}

TEST_F(ItemLists, TheMemberListEndsWithTheDepotAndNamesEachLine) {
  // Members 9, 2 and 5 are made present, deliberately out of order.
  for (int m : {9, 2, 5}) PartyRoster[m].present = 1;
  // The list sorts by member number and, when asked, appends 13 for the depot: four entries
  // followed by zeros.
  EXPECT_EQ(BuildListMembers(true), 4);
  const u8 withDepot[6] = {2, 5, 9, 13, 0, 0};
  EXPECT_EQ(std::memcmp(gListMembers, withDepot, 6), 0);
  EXPECT_EQ(ListMemberAt(3), 13);
  EXPECT_EQ(ListMemberAt(4), 0);
  EXPECT_EQ(ListMemberAt(-1), 0);

  // The names: the shop's full-width records, or the string table's in the
  // Japanese edition, cut at six (four) characters.
  std::memcpy(gShopMemberNames[2], "\x82\x60\x82\x61", 5);                                  // ＡＢ
  // Member 5's 13 bytes have no terminator in the copied span; only six characters reach the line.
  std::memcpy(gShopMemberNames[5], "\x82\x60\x82\x61\x82\x62\x82\x63\x82\x64\x82\x65\x82", 13);  // filled to its end
  std::memcpy(gShopMemberNames[13], "\x82\x63\x82\x85", 5);                                 // Ｄｅ
  static char jpNames[3][16] = {"\x82\x60\x82\x61", "\x82\x60\x82\x61\x82\x62\x82\x63\x82\x64", "\x91\x71\x8c\xc9"};
  gStringTable[2] = jpNames[0];
  gStringTable[5] = jpNames[1];
  gStringTable[13] = jpNames[2];
  // Member 9's empty name yields an empty line, not a skipped one.
  gStringTable[9] = "";
  // The arguments are the first entry and the line count. Each line holds a name and 0A, and the
  // text ends in a zero.
  BuildMemberNameLines(0, 4);
  const std::string expected = kJapanese ? "826082610A82608261826282630A0A91718CC90A00"
                                         : "826082610A8260826182628263826482650A0A826382850A00";
  EXPECT_EQ(HexText(gMemberNamesText), expected) << "member 9 has no name here";
  // Starting at entry 2: member 9's empty line, the depot's name, then five empty lines to make
  // seven.
  BuildMemberNameLines(2, 7);
  EXPECT_EQ(HexText(gMemberNamesText), kJapanese ? "0A91718CC90A0A0A0A0A0A00" : "0A826382850A0A0A0A0A0A00")
      << "lines past the list are empty";
  // A count of 0 writes only the terminator.
  BuildMemberNameLines(0, 0);
  EXPECT_STREQ(gMemberNamesText, "");

  // The dojo's list has no depot; a full party lists thirteen entries.
  EXPECT_EQ(BuildListMembers(false), 3);
  EXPECT_EQ(gListMembers[3], 0);
  for (int m = 1; m <= PARTY_MEMBER_COUNT; ++m) PartyRoster[m].present = 1;
  EXPECT_EQ(BuildListMembers(true), 13);
  EXPECT_EQ(ListMemberCount(), 13);
  EXPECT_EQ(gListMembers[13], 0);
}

// ---- arrows and icons ------------------------------------------------------------------

// An open box window of `id` centred on (cx, cy), half sizes hw x hh.
ListWindow* PutWindow(int slot, int id, int step, int cx, int cy, int hw, int hh) {
  // The window record goes in pool slot `slot`, and its frame pointer aims at slot + 1. A non-null
  // frame counts as a drawn frame in the icon test.
  GameObject* o = &ObjectPool[slot];
  o->kind = KIND_OWNED_WINDOW;
  ListWindow* w = ObjectView<ListWindow>(o);
  w->windowId = static_cast<s8>(id);
  // In these tests step 1 means still opening and step 2 means open.
  w->step = static_cast<u16>(step);
  w->x = static_cast<s16>(cx);
  w->y = static_cast<s16>(cy);
  // Corners are offsets from the centre: top-left, top-right, bottom-left, bottom-right. A window
  // at (110, 158) with half sizes 100 x 68 spans (10, 90) to (210, 226).
  const s16 c[4][2] = {{static_cast<s16>(-hw), static_cast<s16>(-hh)},
                       {static_cast<s16>(hw), static_cast<s16>(-hh)},
                       {static_cast<s16>(-hw), static_cast<s16>(hh)},
                       {static_cast<s16>(hw), static_cast<s16>(hh)}};
  std::memcpy(w->corners, c, sizeof c);
  w->frameSprite = &ObjectPool[slot + 1];
  return w;
}

TEST_F(ItemLists, ArrowsGoOnOpenWindowsOnlyAndPulseBetweenFourAndTen) {
  // Both are set to -1 so that a failed search can be seen to leave them unchanged.
  gArrowX = gArrowY = -1;
  ListWindow* w = PutWindow(300, SHOP_STOCK_LIST, 1, 110, 158, 100, 68);
  EXPECT_EQ(FindScrollArrowPos(SHOP_STOCK_LIST, 0), 0) << "still opening";
  EXPECT_EQ(gArrowX, -1);
  EXPECT_EQ(FindScrollArrowPos(SHOP_DEPOT_LIST, 0), 0) << "no such window";
  w->step = 2;
  ASSERT_EQ(FindScrollArrowPos(SHOP_STOCK_LIST, 0), 1);
  EXPECT_EQ(gArrowX, 110);
  // The up arrow sits on the top edge, 158 - 68 = 90. The down arrow sits on the bottom edge, 158
  // + 68 = 226.
  EXPECT_EQ(gArrowY, 90);
  ASSERT_EQ(FindScrollArrowPos(SHOP_STOCK_LIST, 1), 1);
  EXPECT_EQ(gArrowY, 226);

  struct Case {
    s32 phase;
    int down, e;
  } cases[] = {{0, 0, 10}, {2048, 0, 4}, {1024, 1, 7}, {0, 1, 10}};
  for (const Case& c : cases) {
    // Each case draws a single arrow into a fresh frame and reads the ordering table back.
    StartCaptureFrame();
    gHighlightPhase = c.phase;
    DrawScrollArrow(c.down, 100, 50);
    const std::vector<LinkedQuad> quads = CaptureOt(gPrimBuffer->ot);
    ASSERT_EQ(quads.size(), 1u) << c.phase;
    const POLY_FT4* q = quads[0].quad;
    EXPECT_EQ(quads[0].entry, 1023 - SCROLL_ARROW_DEPTH);
    // The up arrow's first vertices lie above the point, at 50 - e. The down arrow swaps them
    // below it.
    const int top = c.down ? 50 + c.e : 50 - c.e, bottom = c.down ? 50 - c.e : 50 + c.e;
    EXPECT_EQ(q->x0, 100 + c.e) << "mirrored: the left edge on the right";
    EXPECT_EQ(q->x1, 100 - c.e);
    EXPECT_EQ(q->y0, top) << c.phase << " down " << c.down;
    EXPECT_EQ(q->y2, bottom);
    EXPECT_EQ(q->x3, 100 - c.e);
    EXPECT_EQ(q->y3, bottom);
  }
  for (const GameObject& o : ObjectPool) EXPECT_NE(o.kind, 1) << "the scratch record stays free";
}

TEST_F(ItemLists, IconsFollowTheVisibleLinesOfTheNamedList) {
  // A shop screen sits in slot 40, and the icon layout in slot 41 points at it. LayOutShopIcons
  // reads the list tops, the shop and the buy list from that screen.
  GameObject* screen = &ObjectPool[40];
  screen->kind = KIND_SHOP_SCREEN;
  ShopScreen* s = ObjectView<ShopScreen>(screen);
  GameObject* layout = &ObjectPool[41];
  layout->kind = KIND_SHOP_ICON_LAYOUT;
  ObjectView<ShopIconLayout>(layout)->screen = screen;
  // Window 64 from (10, 90) to (210, 226); window 63 from (10, 90) to (210, 198).
  PutWindow(300, SHOP_DEPOT_LIST, 1, 110, 158, 100, 68);
  PutWindow(310, SHOP_MEMBER_ITEMS, 2, 110, 144, 100, 54);
  PutWindow(320, SHOP_STOCK_LIST, 2, 110, 158, 100, 68);
  gState.itemTable[5] = 3;
  // Category 2's list from item 5's three units is 5, 5, 5; no text lines are written.
  BuildDepotList(2, 0, 0, 0);

  auto ids = [] {
    std::string out;
    for (const ShopIcon& i : gState.shopIconLayout) out += std::to_string(i.spriteId) + " ";
    return out;
  };
  // gIconListWindow chooses which window's visible lines get icons.
  gIconListWindow = SHOP_DEPOT_LIST;
  s->depotTop = 1;
  LayOutShopIcons(layout);
  EXPECT_EQ(ids(), "732 732 0 0 0 0 0 ") << "entries 1 and 2 of 5, 5, 5";
  // Seven rows down the window: y0 + 10 + i x ((y2 - y0 - 16) / 7).
  for (int i = 0; i < 7; ++i) {
    // x is the window's left edge, 10, plus 9.
    EXPECT_EQ(gState.shopIconLayout[i].x, 19) << i;
    // The step is (226 - 90 - 16) / 7 = 17, and the first row is at 90 + 10.
    EXPECT_EQ(gState.shopIconLayout[i].y, 100 + i * 17) << i;
  }

  gIconListWindow = SHOP_STOCK_LIST;
  s->shop = 9;
  s->buyList = SHOP_WEAPONS;
  // Starting at entry 10 of shop 9's twelve weapons leaves two visible entries; the rest of the
  // rows are 0.
  s->stockTop = 10;
  LayOutShopIcons(layout);
  EXPECT_EQ(ids(), "770 772 0 0 0 0 0 ") << "items 43 and 45, the end of the list";

  // Member 3 has weapon 16 and id 200 in the second carried slot. Packing moves the 200 up into
  // the list.
  Member(3, 0, 16, 0, 0, 0, 200);
  BuildMemberItemLines(3, 0);
  gIconListWindow = SHOP_MEMBER_ITEMS;
  LayOutShopIcons(layout);
  EXPECT_EQ(ids(), "743 0 0 0 0 0 0 ") << "five rows; an id from a save has no icon";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(gState.shopIconLayout[i].y, 100 + i * 17) << i;  // (108 - 20) / 5

  // A window id of 0 and the member list both give no icons.
  for (u16 window : {u16{0}, u16{SHOP_MEMBER_LIST}}) {
    gIconListWindow = window;
    LayOutShopIcons(layout);
    EXPECT_EQ(ids(), "0 0 0 0 0 0 0 ") << window;
  }
  ObjectView<ListWindow>(&ObjectPool[310])->frameSprite = nullptr;  // no frame yet
  gIconListWindow = SHOP_MEMBER_ITEMS;
  LayOutShopIcons(layout);
  EXPECT_EQ(ids(), "0 0 0 0 0 0 0 ");
}

}  // namespace
}  // namespace KS_EDITION_NS
