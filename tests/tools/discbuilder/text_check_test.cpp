// The demo's texts against their boxes and the editions' fonts: every demo
// text passes; a planted text that runs past its box (a speech line past
// the bottom speaker's face, or under the top one's, among them, an item's
// description past the message box's wrap, or a shop menu's word over its
// box's frame), shows more lines than it, has a character
// without a glyph, shows a message number, begins a line with a space or
// leaves a list's row blank stops ks-mkdisc --demo before it writes
// anything, naming the text, the line and the character.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "base/sjis_text.h"
#include "tests/support/test_support.h"
#include "tools/discbuilder/demo_name_check.h"
#include "tools/discbuilder/demo_text_check.h"

namespace {

std::string Mkdisc() { return kstest::BuildDir() + "/tools/discbuilder/ks-mkdisc"; }

TEST(DemoTextCheck, EveryDemoTextFitsItsBoxWithItsGlyphs) {
  for (int edition : {1, 2}) {
    SCOPED_TRACE(edition);
    std::string err;
    EXPECT_TRUE(ksdisc::CheckDemoTexts(edition, {}, &err)) << err;
    // The check reads what the disc carries: the scenes', battles' and
    // dojo's message files, the captions, the lists the town screens print
    // and the cues (the Japanese movie has none).
    int scene = 0, battle = 0, dojo = 0, captions = 0, townMenus = 0, menus = 0, dojoLists = 0, cues = 0;
    int shopMenus = 0, shopCategories = 0, itemCategories = 0, yesNo = 0;
    // The shop's and item screen's message box prints the item table with
    // line breaks, in the Japanese edition its one item table: each entry
    // in both places.
    const std::string boxTable = edition == 2 ? "gItemDescriptions entry " : "gItemDescriptions2 entry ";
    int inShop = 0, inItemScreen = 0;
    for (const ksdisc::DemoText& t : ksdisc::DemoTexts(edition)) {
      const bool fromBoxTable = t.name.rfind(boxTable, 0) == 0;
      inShop += fromBoxTable && t.box == ksdisc::DemoBox::kShopDescription;
      inItemScreen += fromBoxTable && t.box == ksdisc::DemoBox::kItemScreenDescription;
      if (t.box == ksdisc::DemoBox::kShopDescription && t.name == boxTable + "5") {
        EXPECT_NE(t.text, "");
      }
      scene += t.name.rfind("disc file 351,", 0) == 0;
      battle += t.name.rfind("disc file 610,", 0) == 0;
      dojo += t.name.rfind("disc file 645,", 0) == 0;
      captions += t.box == ksdisc::DemoBox::kCaption || t.box == ksdisc::DemoBox::kDaysCaption;
      townMenus += t.name.rfind("town menu list ", 0) == 0;
      menus += t.box == ksdisc::DemoBox::kMenu;
      dojoLists += t.box == ksdisc::DemoBox::kDojoList;
      cues += t.box == ksdisc::DemoBox::kSubtitle;
      shopMenus += t.box == ksdisc::DemoBox::kShopMenu;
      shopCategories += t.box == ksdisc::DemoBox::kShopCategories;
      itemCategories += t.box == ksdisc::DemoBox::kItemCategories;
      yesNo += t.box == ksdisc::DemoBox::kShopYesNo;
    }
    EXPECT_EQ(scene, 7);
    EXPECT_EQ(battle, 36);
    EXPECT_EQ(dojo, 99);
    EXPECT_EQ(captions, 2);
    EXPECT_EQ(townMenus, 8);
    // The town menus, the tavern's menu and its 13 lists of people; the
    // Japanese town-name boxes of the ten town rows; and the dojo's three
    // lists, at their printer's wrap.
    EXPECT_EQ(menus, 8 + 1 + 13 + (edition == 2 ? 10 : 0));
    EXPECT_EQ(dojoLists, 3);
    // The shop's words in their own boxes: its menu, the category box when
    // buying and selling and in the item screen, eight yes/no boxes.
    EXPECT_EQ(shopMenus, 1);
    EXPECT_EQ(shopCategories, 2);
    EXPECT_EQ(itemCategories, 1);
    EXPECT_EQ(yesNo, 8);
    EXPECT_EQ(cues, edition == 1 ? 3 : 0);
    EXPECT_EQ(inShop, 101);
    EXPECT_EQ(inItemScreen, 101);
    // The battle's four menus, its Move caption, its message and its ten
    // terrain labels.
    int battleWords = 0;
    for (const ksdisc::DemoText& t : ksdisc::DemoTexts(edition))
      battleWords += t.box == ksdisc::DemoBox::kCommandMenu || t.box == ksdisc::DemoBox::kMoveCaption ||
                t.box == ksdisc::DemoBox::kCommandMessage || t.box == ksdisc::DemoBox::kTerrainLabel;
    EXPECT_EQ(battleWords, 4 + 1 + 1 + 10);
  }
}

// What a line holds is what the printer draws of it: codes and substitutions
// as the edition's window reads them.
TEST(DemoTextCheck, MeasuresLinesAsTheEditionsPrinterDrawsThem) {
  std::string name1;  // string-table entry 1 in the USA/Asia edition
  int entries = 0;    // the string table's
  for (const ksdisc::DemoText& t : ksdisc::DemoTexts(1)) {
    if (t.name == "string-table entry 1") name1 = t.text;
    entries += t.name.rfind("string-table entry ", 0) == 0;
  }
  ASSERT_FALSE(name1.empty());
  const std::string a26(26, 'A'), a17 = kssjis::FullWidth(std::string(17, 'A'));
  const std::string a29(29, 'A'), a30(30, 'A');
  const std::string wide = kssjis::FullWidth(" ");  // a Japanese line's first column, under the top box's face
  const std::string entry70 = "#70";  // a place the town menu lists: a name in both editions
  // The Japanese command menu as the game prints it: two characters a row.
  std::string commands;
  for (const ksdisc::DemoText& t : ksdisc::DemoTexts(2))
    if (t.name == "the command menu's five rows (window 53)") commands = t.text;
  ASSERT_EQ(commands.size(), 20u);
  struct Case {
    const char* what;
    int edition;
    ksdisc::DemoBox box;
    std::string text;
    std::string fault;  // a part of the failure; empty: the text passes
  } cases[] = {
      {"a full speech line", 1, ksdisc::DemoBox::kSpeech, a26 + "\n" + a26, ""},
      {"one character more", 1, ksdisc::DemoBox::kSpeech, a26 + "\nB" + a26,
       "line 2 runs past its box: 27 characters, 26 fit; character 27, 'A' (0x41), is the first past it"},
      {"codes take no column", 1, ksdisc::DemoBox::kSpeech, "$S2" + a26 + "$W$T30$F", ""},
      {"a name takes its own length", 1, ksdisc::DemoBox::kSpeech,
       "#1" + std::string(26 - name1.size(), 'B'), ""},
      {"a name too long for the rest", 1, ksdisc::DemoBox::kSpeech,
       "#1" + std::string(27 - name1.size(), 'B'), "27 characters, 26 fit"},
      {"a doubled number sign prints one", 1, ksdisc::DemoBox::kSpeech, "##" + std::string(25, 'C'), ""},
      {"and its Japanese form a full-width one", 2, ksdisc::DemoBox::kSpeech,
       ksdisc::EditionWords(" ## AND #15", 2), ""},
      {"a number past the string table", 1, ksdisc::DemoBox::kSpeech, "#" + std::to_string(entries),
       "line 1: #" + std::to_string(entries) + " names no string-table entry (it holds " + std::to_string(entries)},
      {"a number of twenty digits", 1, ksdisc::DemoBox::kSpeech, "A\n#99999999999999999999",
       "line 2: #99999999999999999999 names no string-table entry"},
      {"a Japanese number past the int range", 2, ksdisc::DemoBox::kSpeech, "#4294967296",
       "#4294967296 names no string-table entry"},
      // The printers read the value: leading zeros name the same entry.
      {"a name with leading zeros", 1, ksdisc::DemoBox::kSpeech,
       "#0000000001" + std::string(26 - name1.size(), 'B'), ""},
      {"so does one past the table", 1, ksdisc::DemoBox::kSpeech, "#000000000000" + std::to_string(entries),
       "#000000000000" + std::to_string(entries) + " names no string-table entry"},
      {"a bracket is the solid block", 1, ksdisc::DemoBox::kNotice, "Go (now)", "character '(' (0x28) has no glyph"},
      {"one line too many", 1, ksdisc::DemoBox::kQuestion, "Yes\nNo\nMaybe", "3 lines, its box shows 2"},
      // The bottom box's face covers the Japanese window's last column, the
      // top box's its first.
      {"a full Japanese line", 2, ksdisc::DemoBox::kSpeech, wide + a17, ""},
      {"a Japanese line under the face", 2, ksdisc::DemoBox::kSpeech, kssjis::FullWidth(" BEL: THE OTHERS AR"),
       "19 characters, 18 fit; character 19, full-width 'R' (0x8271), is the first past it"},
      {"a Japanese line under the top box's face", 2, ksdisc::DemoBox::kSpeech,
       kssjis::FullWidth(" MASTER: WELCOME\nTO THE DOJO"),
       "line 2: character 1, full-width 'T' (0x8273), lies under the top box's face: the line starts 1 column(s) in"},
      {"the days caption's one Japanese line", 2, ksdisc::DemoBox::kDaysCaption, kssjis::FullWidth("LATER ON"), ""},
      {"a wider one", 2, ksdisc::DemoBox::kDaysCaption, kssjis::FullWidth("SYNTHETIC"),
       "9 characters, 8 fit; character 9, full-width 'C' (0x8262)"},
      {"a second one", 2, ksdisc::DemoBox::kDaysCaption, kssjis::FullWidth("LATER\nON"), "2 lines, its box shows 1"},
      {"bare letters are the Japanese codes", 2, ksdisc::DemoBox::kSpeech, "S1" + wide + a17 + "WF", ""},
      {"a one-byte character the Japanese printer skips", 2, ksdisc::DemoBox::kSpeech, "\x82\x60" "a",
       "character 'a' (0x61) has no glyph"},
      {"full-width punctuation has glyphs", 2, ksdisc::DemoBox::kSpeech, kssjis::FullWidth(" (A): B. C? D!"), ""},
      // Words, not what stands for them.
      {"a message number", 1, ksdisc::DemoBox::kTown, "645:16$W", "line 1 shows a message number (\"645:16$W\")"},
      {"a full-width message number", 2, ksdisc::DemoBox::kTown, kssjis::FullWidth("645:1") + "F",
       "line 1 shows a message number"},
      {"a time is not one", 1, ksdisc::DemoBox::kWord, "L20  20:00", ""},
      {"a line that begins with a space", 1, ksdisc::DemoBox::kSpeech, "You got 14\n experience points.",
       "line 2: character 1 is a space"},
      {"a full-width one", 2, ksdisc::DemoBox::kSpeech, kssjis::FullWidth(" ONE\n  TWO"),
       "line 2: character 2 is a space"},
      {"a member's name put in first", 1, ksdisc::DemoBox::kTown, "#32 has no room", ""},
      // The shop's message box prints where the town's top box prints its
      // Japanese lines: right of the shopkeeper's face.
      {"a Japanese shop prompt under the face", 2, ksdisc::DemoBox::kTown, kssjis::FullWidth("WHICH ONE"),
       "line 1: character 1, full-width 'W' (0x8276), lies under the top box's face: the line starts 1 column(s) in"},
      {"one clear of it", 2, ksdisc::DemoBox::kTown, kssjis::FullWidth(" ANYTHING\n ELSE"), ""},
      {"a name put in clear of it", 2, ksdisc::DemoBox::kTown, kssjis::FullWidth(" ") + "#32\n" +
       kssjis::FullWidth(" NO ROOM"), ""},
      {"the other edition's starts clear", 1, ksdisc::DemoBox::kTown, "Which one?", ""},
      // Every row of a list names its line.
      {"a list of places", 2, ksdisc::DemoBox::kMenu, "#63\n#64\n#65\n" + entry70 + "\n#66", ""},
      {"a row naming an empty entry", 2, ksdisc::DemoBox::kMenu, "#63\n#99\n#66",
       "line 2 names string-table entry 99, which is empty"},
      {"a blank row", 1, ksdisc::DemoBox::kMenu, "Shop\n \nLeave", "line 2 is blank"},
      // The dojo's lists wrap at 10: a row of ten and a break print an empty
      // row, which pushed the trial offer's second answer out of its box.
      {"a dojo row filling the wrap", 1, ksdisc::DemoBox::kDojoList, "Take trial\nForget it",
       "line 1 fills the printer's wrap of 10 characters and a line break follows: an empty line shows after it"},
      {"a dojo row short of it", 1, ksdisc::DemoBox::kDojoList, "Accept\nForget it", ""},
      {"the town's lists wrap later", 1, ksdisc::DemoBox::kMenu, "Take trial\nForget it", ""},
      {"a Japanese dojo row past its box", 2, ksdisc::DemoBox::kDojoList, kssjis::FullWidth("TRIALS\nLATER!!"),
       "line 2 runs past its box: 7 characters, 6 fit"},
      {"an entry's rows are lines", 1, ksdisc::DemoBox::kMenu, "#77\n" + std::string(21, 'C'),
       "line 6 runs past its box: 21 characters, 20 fit"},
      // The shop's and item screen's word boxes hold what the edition's
      // printer draws before their frames: the category box 7 one-byte
      // letters (80 wide) or 4 full-width ones (72 wide), as the menu 6 or 4,
      // the yes/no box 5 or 3; the item screen's category box three lines.
      {"the Japanese categories", 2, ksdisc::DemoBox::kShopCategories, kssjis::FullWidth("ARMS\nMAIL\nITEM\nBACK"),
       ""},
      {"a Japanese word over the category box's frame", 2, ksdisc::DemoBox::kShopCategories,
       kssjis::FullWidth("ARMS\nARMOR\nITEMS\nBACK"),
       "line 2 runs past its box: 5 characters, 4 fit; character 5, full-width 'R' (0x8271), is the first past it"},
      {"the other edition's box is wider", 1, ksdisc::DemoBox::kShopCategories, "Weapons\nArmour\nItems\nBack", ""},
      {"a letter more", 1, ksdisc::DemoBox::kShopCategories, "Weaponry", "8 characters, 7 fit"},
      {"the item screen's box is a line shorter", 1, ksdisc::DemoBox::kItemCategories,
       "Weapons\nArmour\nItems\nBack", "4 lines, its box shows 3"},
      {"a Japanese word over the menu's frame", 2, ksdisc::DemoBox::kShopMenu, kssjis::FullWidth("BUY\nSELL\nLEAVE"),
       "line 3 runs past its box: 5 characters, 4 fit"},
      {"the other edition's menu", 1, ksdisc::DemoBox::kShopMenu, "Buy\nSell\nLeave", ""},
      {"the Japanese YES", 2, ksdisc::DemoBox::kShopYesNo, kssjis::FullWidth("YES\nNO"), ""},
      {"a longer one", 2, ksdisc::DemoBox::kShopYesNo, kssjis::FullWidth("YESS\nNO"), "4 characters, 3 fit"},
      {"a blank yes/no row", 1, ksdisc::DemoBox::kShopYesNo, "Yes\n ", "line 2 is blank"},
      // The message box's descriptions: the printer's wrap (29 beside the
      // shopkeeper, 35 in the item screen, 19 Japanese), the line breaks
      // and three lines inside the frame.
      {"a description of two lines", 1, ksdisc::DemoBox::kShopDescription,
       "Item 01 of the demo,\ndescribed on two lines.", ""},
      {"a line past the shop's wrap", 1, ksdisc::DemoBox::kShopDescription, a30,
       "line 1 runs past the printer's wrap: 30 characters, 29 fit; character 30, 'A' (0x41)"},
      {"the item screen's wrap is wider", 1, ksdisc::DemoBox::kItemScreenDescription, a30, ""},
      {"a full line with a break after it", 1, ksdisc::DemoBox::kShopDescription, a29 + "\nB",
       "line 1 fills the printer's wrap of 29 characters and a line break follows: an empty line shows after it"},
      {"a full last line", 1, ksdisc::DemoBox::kShopDescription, "B\n" + a29, ""},
      {"a fourth line crosses the frame", 1, ksdisc::DemoBox::kItemScreenDescription, "A\nB\nC\nD",
       "4 lines, its box shows 3"},
      {"the Japanese wrap in the item screen", 2, ksdisc::DemoBox::kItemScreenDescription,
       kssjis::FullWidth(" " + std::string(19, 'A')), "20 characters, 19 fit"},
      // The Japanese one item table is printed beside the shopkeeper's face.
      {"a Japanese description under the face", 2, ksdisc::DemoBox::kShopDescription,
       kssjis::FullWidth("DEMO ITEM 01."), "line 1: character 1, full-width 'D' (0x8263), lies under"},
      {"one clear of it", 2, ksdisc::DemoBox::kShopDescription, kssjis::FullWidth(" DEMO ITEM 01."), ""},
      // The battle's menus: the Japanese words two characters a row, the
      // printer's wrap breaking the rows; a half-line mark, a word of one
      // character or a sixth row would put the rows out of line with the
      // menu's cursor, or past its frame.
      {"the Japanese command menu", 2, ksdisc::DemoBox::kCommandMenu, commands, ""},
      {"a half-line mark after its first row", 2, ksdisc::DemoBox::kCommandMenu,
       commands.substr(0, 4) + "D" + commands.substr(4),
       "line 2: character 'D' (0x44) is the Japanese printer's half-line mark: the row after it starts half a row up"},
      {"a word of one character", 2, ksdisc::DemoBox::kCommandMenu, commands.substr(0, 4) + commands.substr(6),
       "line 5 holds 1 character(s), its box's rows 2: the words after it start mid-row"},
      {"a line break after a full row", 2, ksdisc::DemoBox::kCommandMenu, commands.substr(0, 4) + "\n" +
       commands.substr(4), "line 1 fills the printer's wrap of 2 characters and a line break follows"},
      {"a sixth row", 2, ksdisc::DemoBox::kCommandMenu, commands + commands.substr(0, 4),
       "6 lines, its box shows 5"},
      {"a menu word past the frame", 1, ksdisc::DemoBox::kCommandMenu, "Move\nExamining",
       "line 2 runs past its box: 9 characters, 8 fit"},
      {"the caption's two characters", 2, ksdisc::DemoBox::kMoveCaption, commands.substr(0, 4), ""},
      {"a terrain label past its box", 2, ksdisc::DemoBox::kTerrainLabel, kssjis::FullWidth("ABCDE0%"),
       "line 1 runs past its box: 7 characters, 5 fit"},
      {"the other edition's widest", 1, ksdisc::DemoBox::kTerrainLabel, "Boundary30% ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fault = ksdisc::CheckDemoText({"planted", c.box, c.text}, c.edition);
    if (c.fault.empty()) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_NE(fault.find("planted (" + std::string(ksdisc::DemoBoxName(c.box)) + " box"), std::string::npos) << fault;
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
  }
}

// A name table's entry in the Japanese name records' form: the font's
// capitals and digits, ended by 0xFF.
std::string KanaCodes(const std::string& ascii) {
  std::string out;
  for (char c : ascii) out += static_cast<char>(c >= '0' && c <= '9' ? 2 + (c - '0') : 68 + (c - 'A'));
  return out + '\xFF';
}

// Every name reads as its word where the edition prints it, inside its
// box's frame: a planted entry that does not stops the check, naming the
// table, the entry and the place.
TEST(DemoTextCheck, NamesReadAsTheirWordsInsideTheirBoxes) {
  const std::string fw = "\x82\x60";  // the full-width 'A', a character the one-byte font shows as '?'
  struct Case {
    const char* what;
    int edition;
    ksdisc::PlantedName planted;
    std::string fault;  // a part of the failure; empty: the names pass
  } cases[] = {
      {"the demo's names", 1, {"gItemNames", 7, "ITEM07"}, ""},
      {"the Japanese demo's names", 2, {"gItemNames", 7, KanaCodes("ITEM07")}, ""},
      // The Japanese records are font codes: ASCII shows other letters.
      {"an ASCII item name in the Japanese edition", 2, {"gItemNames", 7, "ITEM07"},
       "gItemNames entry 7 reads \"FQBJ??\" in the status window's item row (Japanese edition), not \"ITEM07\""},
      {"a full-width one in the one-byte table", 1, {"gItemNames", 7, fw + "TEM07"},
       "gItemNames entry 7 reads \"??TEM07\" in the status window's item row (USA/Asia edition)"},
      {"a name over the status window's frame", 2, {"gItemNames", 7, KanaCodes("ITEM07ABCDEF")},
       "the status window's item row (Japanese edition): gItemNames entry 7 (\"ITEM07ABCD\") ends at pixel 224, past "
       "its box's frame, which begins at pixel 216"},
      {"an ASCII spell name in the Japanese edition", 2, {"gSpellNames", 3, "SPELL03"},
       "gSpellNames entry 3 reads \"\" in the spell list (Japanese edition), not \"SPELL03\""},
      {"a spell name past the spell list's frame", 1, {"gSpellNames", 3, "SPELL03 FIRE STORM"},
       "the spell list (USA/Asia edition): gSpellNames entry 3 (\"SPELL03 FIRE STORM\") ends at pixel 160, past its "
       "box's frame, which begins at pixel 136"},
      // The member list shows four characters of a Japanese name, and its
      // depot line is string-table entry 13.
      {"a Japanese member's name of six", 2, {"gStringTable", 1, kssjis::FullWidth("NAME01")},
       "string-table entry 1 reads \"NAME\" in the member list (Japanese edition), not \"NM01\""},
      {"the depot's line saying yes", 2, {"gStringTable", 13, kssjis::FullWidth("YES")},
       "string-table entry 13 reads \"YES\" in the member list (Japanese edition), not \"CART\""},
      {"a depot word of seven", 1, {"gShopMemberNames", 13, kssjis::FullWidth("STORAGE")},
       "gShopMemberNames entry 13 reads \"STORAG\" in the member list (USA/Asia edition), not \"Depot\""},
      {"a class named otherwise in the string table", 1, {"gStringTable", 15, "CLASS15"},
       "string-table entry 15 reads \"CLASS15\" in a printed text (USA/Asia edition), not \"CLASS01\""},
      {"a guest's name past the people list's frame", 2, {"gStringTable", 82, kssjis::FullWidth("YOUTH")},
       "the people list of tavern 0 (Japanese edition): line 2, string-table entry 82 (\"YOUTH\") ends at pixel 72, "
       "past its box's frame, which begins at pixel 64"},
      {"the same name in the other edition's box", 1, {"gStringTable", 82, "YOUTH"}, ""},
      // A unit type's tag names its class in gUnitTypeNames' 86 entries.
      {"an enemy type whose tag is past the names", 2,
       {"UnitTypeRows", 88, std::string("\x28\x58\x06\x04\x06\x01\x00\x01\x0d\x2e\x3a\x03\x0a\x00\x00", 15)},
       "unit type 88 (Japanese edition) names no class in its panels: its tag, 88, is past the 86 entries of "
       "gUnitTypeNames"},
      // An advanced member's type names the class the dojo offered for it,
      // not its base class.
      {"member 5's first class with the base class's tag", 1,
       {"UnitTypeRows", 17, std::string("\x05\x13\x20\x06\x09\x01\x01\x01\x00\x00\x00\x00\x00\x01\x00", 15)},
       "unit type 17 (USA/Asia edition) names another class in its panels than the dojo's gClassAdvancementNames "
       "entry 15 (\"CLASS15\") it is the change to: the name line reads \"NAME05 TYPE19\""},
      {"member 1's special class with the base class's tag", 2,
       {"UnitTypeRows", 49, std::string("\x01\x01\x1c\x00\x01\x02\x02\x01\x00\x00\x00\x00\x00\x01\x00", 15)},
       "unit type 49 (Japanese edition) names another class in its panels than the dojo's gClassAdvancementNames "
       "entry 17 (\"CLASS17\") it is the change to: the name line reads \"NM01 TYPE01\""},
      {"a name in no table", 1, {"gNoNames", 1, "X"}, "no name table gNoNames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fault = ksdisc::CheckDemoNames(c.edition, {c.planted});
    if (c.fault.empty()) EXPECT_EQ(fault, "");
    else EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
}

// A subtitle cue leaves the demo movie's frame counter readable, as wide
// as the counter grows while the cue shows.
TEST(DemoTextCheck, CuesStayClearOfTheFrameCounter) {
  struct Case {
    const char* what;
    int box[4];
    int lastFrame;
    bool covers;
  } cases[] = {
      {"across the top", {16, 16, 288, 32}, 143, true},
      {"right of a three-digit counter", {96, 12, 216, 32}, 143, false},
      {"at the foot", {16, 196, 288, 32}, 143, false},
      {"clear of one digit", {40, 16, 200, 32}, 9, false},
      {"not of three", {40, 16, 200, 32}, 143, true},
      {"no frame known", {16, 16, 288, 32}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ksdisc::DemoText t{"planted", ksdisc::DemoBox::kSubtitle, "A CUE\n"};
    std::copy(std::begin(c.box), std::end(c.box), t.cue);
    t.cueLastFrame = c.lastFrame;
    const std::string fault = ksdisc::CheckDemoText(t, 1);
    if (c.covers) EXPECT_NE(fault.find("covers the movie's frame counter"), std::string::npos) << fault;
    else EXPECT_EQ(fault, "");
  }
}

TEST(DemoTextCheck, FitLinesBreaksAtSpacesToTheColumns) {
  struct Case {
    std::string text;
    int columns;
    std::string fitted;
  } cases[] = {
      {"Aren: We made it to the square.", 26, "Aren: We made it to the \nsquare."},
      {"one two three", 8, "one two \nthree"},
      {"one two three", 7, "one two\nthree"},  // no room left for the space
      {"kept\nbreaks stay", 20, "kept\nbreaks stay"},
      {"a overlongword b", 5, "a \noverlongword\nb"},
  };
  for (const Case& c : cases) EXPECT_EQ(ksdisc::FitLines(c.text, c.columns), c.fitted) << c.text;
}

// Through the command: each planted text stops ks-mkdisc --demo with status
// 1, naming it, and nothing is written.
TEST(DemoTextCheck, MkdiscStopsOnAPlantedTextThatDoesNotFit) {
  kstest::TempDir dir;
  struct Case {
    const char* file;
    const char* box;
    const char* text;
    const char* release;
    std::string fault;
  } cases[] = {
      {"long.txt", "speech", "Aren: We made it to the square at last.\n", "usa",
       "(speech box, USA/Asia edition): line 1 runs past its box: 39 characters, 26 fit"},
      {"second.txt", "speech", " Aren: It fits.\n Bel: The second line does not fit.\n", "japan",
       "(speech box, Japanese edition): line 2 runs past its box"},
      {"number.txt", "town", "645:0\n", "usa", "(town box, USA/Asia edition): line 1 shows a message number"},
      {"blank.txt", "menu", "Shop\n\nLeave\n", "japan", "(menu box, Japanese edition): line 2 is blank"},
      {"bracket.txt", "speech", "Aren: A bracket (here).\n", "usa",
       "(speech box, USA/Asia edition): line 1: character '(' (0x28) has no glyph"},
      {"amp.txt", "notice", "Salt & pepper\n", "japan", "(notice box, Japanese edition): line 1: character '&' (0x26)"},
      {"cue.txt", "subtitle", "ONE LINE OF A CUE\nAND ONE MORE\nAND A THIRD\n", "usa",
       "(subtitle box, USA/Asia edition): line 3 runs past the cue's box"},
      {"jpcue.txt", "subtitle", "A CUE\n", "japan", "(subtitle box, Japanese edition): line 1: character 'A' (0x41)"},
      // "#N" names a string-table entry in the Japanese form too, as its
      // printer reads it: checked, and measured as the entry's text
      // (entry 15, CLASS01, seven full-width letters).
      {"jpempty.txt", "menu", "#99\n", "japan",
       "(menu box, Japanese edition): line 1 names string-table entry 99, which is empty"},
      {"jppast.txt", "notice", "#9999\n", "japan",
       "(notice box, Japanese edition): line 1: #9999 names no string-table entry"},
      {"jpname.txt", "notice", "#15 IS OURS NOW\n", "japan",
       "(notice box, Japanese edition): line 1 runs past its box: 19 characters, 18 fit"},
      {"desc.txt", "shop-description", "Item 01 of the demo, on one line.\n", "usa",
       "(shop-description box, USA/Asia edition): line 1 runs past the printer's wrap: 33 characters, 29 fit"},
      // A "#" that no digit follows is string-table entry 0 to the printers
      // (empty in the one edition, a word in the other), not a "#": "##"
      // prints one.
      {"jphashend.txt", "notice", "A#\n", "japan",
       "(notice box, Japanese edition): line 1: '#' ends the line, no digit after it: the printer reads it as "
       "string-table entry 0, not as a '#' (\"##\" prints one)"},
      {"jphashspace.txt", "notice", "# 15\n", "japan",
       "(notice box, Japanese edition): line 1: '#' is followed by full-width ' ' (0x8140), not a digit"},
      {"hashspace.txt", "notice", "A# B\n", "usa",
       "(notice box, USA/Asia edition): line 1: '#' is followed by ' ' (0x20), not a digit"},
      // The character after it named as written: a full-width 0 in
      // Shift-JIS, and in UTF-8.
      {"jphashsjis.txt", "notice", "A#\x82\x4f\n", "japan",
       "(notice box, Japanese edition): line 1: '#' is followed by full-width '0' (0x824F), not a digit"},
      {"jphashutf8.txt", "notice", "A#\xef\xbc\x90\n", "japan",
       "(notice box, Japanese edition): line 1: '#' is followed by '\xef\xbc\x90' (U+FF10), not a digit"},
      // Three full-width letters two to a row: the third starts a row alone.
      {"menu.txt", "command-menu", "ACT\n", "japan",
       "(command-menu box, Japanese edition): line 2 holds 1 character(s), its box's rows 2"},
      {"categories.txt", "shop-categories", "ARMS\nARMOR\nITEMS\nBACK\n", "japan",
       "(shop-categories box, Japanese edition): line 2 runs past its box: 5 characters, 4 fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir / c.file, out = dir / "demo";
    kstest::WriteFile(path, c.text);
    std::string text;
    EXPECT_EQ(kstest::RunCommand(Mkdisc() + " --demo " + out + " --release " + c.release + " --extra-text " + c.box +
                                     ":" + path,
                                 &text),
              1)
        << text;
    EXPECT_NE(text.find("ks-mkdisc: " + path + " " + c.fault), std::string::npos) << text;
    EXPECT_FALSE(kstest::FileExists(out)) << "nothing is written";
  }
  std::string text;
  EXPECT_EQ(kstest::RunCommand(Mkdisc() + " --demo " + (dir / "demo") + " --extra-text nobox:" + (dir / "long.txt"), &text), 2);
  EXPECT_NE(text.find("usage:"), std::string::npos) << text;
}

}  // namespace
