// The received-item message boxes and the name length they measure, in each
// edition's form.
#include "logic/combat/item_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/start/pad.h"
#include "logic/text/text_tables.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

#if defined(KS_EDITION_JP)

// Zero-fills the whole record before copying, so a shorter name leaves zero bytes after it; bytes
// beyond ITEM_NAME_SJIS_SIZE are dropped.
void SetSjisName(int item, const std::string& bytes) {
  std::memset(gItemNamesSjis[item], 0, ITEM_NAME_SJIS_SIZE);
  std::memcpy(gItemNamesSjis[item], bytes.data(), std::min<std::size_t>(bytes.size(), ITEM_NAME_SJIS_SIZE));
}

const std::string kFour = "\x8C\x95\x8C\x95\x8C\x95\x8C\x95";  // four characters
// The two-byte full-width space, used as padding after a name.
const std::string kPad = "\x81\x40";

// The cases fit a count of two-byte characters that stops at a zero byte or at the first
// full-width space, with eight at most; ids below 0 or from ITEM_NAME_SJIS_COUNT up count as 0.
TEST(KS_EDITION_NAME(ExamineItemTexts), JapaneseNameLength) {
  struct Case {
    std::string name;
    int length;
  } cases[] = {
      {"", 0},
      {kFour, 4},
      {kFour + kPad + kPad, 4},                          // padded with full-width spaces
      {kFour + kFour + "\x8C", 8},                       // all 17 bytes used: eight at most
      {std::string("\x8C\x95") + kPad + "\x8C\x95", 1},  // the first space ends it
  };
  for (const Case& c : cases) {
    SetSjisName(7, c.name);
    EXPECT_EQ(ItemNameLength(7), c.length) << c.name.size();
  }
  for (int id : {-1, ITEM_NAME_SJIS_COUNT, 1000}) EXPECT_EQ(ItemNameLength(id), 0) << id;
}

TEST(KS_EDITION_NAME(ExamineItemTexts), JapaneseBoxesFitTheName) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0\n")) << f.Error();
  SetSjisName(7, kFour + kPad + kPad);
  const std::string found = "\x82\xF0\x94\xAD\x8C\xA9\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x49";
  const std::string obtained = "\x82\xF0\x8A\x6C\x93\xBE\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";
  const std::string stored =
      "\x8E\x9D\x95\xA8\x82\xAA\x82\xA2\x82\xC1\x82\xCF\x82\xA2\x82\xC8\x82\xCC\x82\xC5\x91\x71\x8C\xC9\x82\xC9\x91"
      "\x97\x82\xE8\x82\xDC\x82\xB7\x81\x42";
  // The name line prints the whole record, padding spaces included, inside quotes.
  const std::string name = "\"" + kFour + kPad + kPad + "\"";

  ShowItemReceived(7, 60, 1);
  EXPECT_EQ(gInputLocked, 1);
  // Worked numbers: four characters of 12 pixels widen the 120-pixel empty box to 168, centred at
  // (320 - 168) / 2 = 76, and the phrase starts at 16 + 4 x 12 = 64.
  EXPECT_EQ(f.WindowCalls(), (std::vector<std::string>{
                                 "OpenTextBox(60,0,0,168,36,76,90,0,0)",  // 4 characters: w = 21
                                 "PrintWindowSjisText(16,11,25,2,0) " + name,
                                 "PrintWindowSjisText(64,11,25,2,0) \"" + found + "\"",
                                 "OpenWindow(60,0,1,0,0,0,0)",
                             }));
  // Mark resets what WindowCalls reports, so the next comparison holds only the calls made from
  // here on.
  f.Mark();
  ShowItemReceivedOrStored(7, 61, 0);
  // With this name, the stored variant uses a 240 x 54 box at x 40 and adds a third line at y 29
  // under the name line.
  EXPECT_EQ(f.WindowCalls(), (std::vector<std::string>{
                                 "OpenTextBox(61,0,0,240,54,40,80,0,0)",
                                 "PrintWindowSjisText(16,11,25,2,0) " + name,
                                 "PrintWindowSjisText(64,11,25,2,0) \"" + obtained + "\"",
                                 "PrintWindowSjisText(16,29,25,2,0) \"" + stored + "\"",
                                 "OpenWindow(61,0,1,0,0,0,0)",
                             }));
  // An id without a name: the smallest box, the phrase right after the margin.
  f.Mark();
  ShowItemReceived(500, 60, 0);
  // With no name the box is 120 wide at x 100, and the phrase takes the name's place at x 16.
  EXPECT_EQ(f.WindowCalls()[0], "OpenTextBox(60,0,0,120,36,100,90,0,0)");
  EXPECT_EQ(f.WindowCalls()[2], "PrintWindowSjisText(16,11,25,2,0) \"" + obtained + "\"");
}

#else

// Zero-fills the record and copies at most ITEM_NAME_SIZE bytes of the name, so a name of that
// length leaves no terminator in the record.
void SetName(int item, const char* name) {
  std::memset(gItemNames[item], 0, ITEM_NAME_SIZE);
  std::memcpy(gItemNames[item], name, std::min<std::size_t>(std::strlen(name), ITEM_NAME_SIZE));
}

// Names longer than twelve letters count as twelve, and out-of-range ids count as 0.
TEST(KS_EDITION_NAME(ExamineItemTexts), NameLength) {
  struct Case {
    const char* name;
    int length;
  } cases[] = {{"", 0}, {"Sword", 5}, {"Twelve chars", 12}, {"Thirteen char", 12}};
  for (const Case& c : cases) {
    SetName(7, c.name);
    EXPECT_EQ(ItemNameLength(7), c.length) << c.name;
  }
  for (int id : {-1, ITEM_NAME_COUNT, 1000}) EXPECT_EQ(ItemNameLength(id), 0) << id;
}

TEST(KS_EDITION_NAME(ExamineItemTexts), TheExclamationFollowsTheName) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0\n")) << f.Error();
  SetName(7, "Sword");
  ShowItemReceived(7, 60, 1);
  EXPECT_EQ(gInputLocked, 1);
  // The exclamation mark follows the name at 80 + 5 x 8 = 120, inside a 240 x 36 box at x 40, y
  // 90.
  EXPECT_EQ(f.WindowCalls(), (std::vector<std::string>{
                                 "OpenTextBox(60,0,0,240,36,40,90,0,0)",
                                 "PrintWindowText(80,11,25,2,0) \"Sword\"",
                                 "PrintWindowText(120,11,25,2,0) \"!\"",
                                 "PrintWindowText(16,11,25,2,0) \"you got \"",
                                 "OpenWindow(60,0,1,0,0,0,0)",
                             }));
  f.Mark();
  SetName(7, "Thirteen char");  // no terminator in the record: twelve letters
  ShowItemReceivedOrStored(7, 61, 0);
  // Twelve letters put the mark at 80 + 12 x 8 = 176; the stored variant grows the box to 72 tall
  // for the two extra lines at y 28 and 45.
  EXPECT_EQ(f.WindowCalls(), (std::vector<std::string>{
                                 "OpenTextBox(61,0,0,240,72,40,90,0,0)",
                                 "PrintWindowText(80,11,25,2,0) \"Thirteen cha\"",
                                 "PrintWindowText(176,11,25,2,0) \"!\"",
                                 "PrintWindowText(16,11,25,2,0) \"you got \"",
                                 "PrintWindowText(16,28,25,2,0) \"Can't hold anymore.\"",
                                 "PrintWindowText(16,45,25,2,0) \"Sent to supply wagon.\"",
                                 "OpenWindow(61,0,1,0,0,0,0)",
                             }));
}

#endif

}  // namespace
}  // namespace KS_EDITION_NS
