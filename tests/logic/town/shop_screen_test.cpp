// The shop and item screen around its steps: the set-up of both states,
// the gold cap and the gold box, the member list's rows and its scrolling,
// the highlighted item's description in every item list, and the one-byte
// lists of a language pack whose item names are one-byte text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/edition.h"
#include "host/lang/langpack.h"
#include "logic/text/text_tables.h"
#include "logic/town/item_rules.h"
#include "logic/town/shop_icons.h"
#include "logic/town/shop_steps.h"
#include "pc/lang/langpack_state.h"
#include "pc/lang/strings_format.h"
#include "tests/logic/town/shop_test.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_text.h"
#include "tools/langpack/langpack_writer.h"

#define ShopScreen KS_EDITION_NAME(ShopScreen)

namespace KS_EDITION_NS {
namespace {

class ShopScreen : public shoptest::ShopTest {
 protected:
  int FirstFrame() const {
    for (const ScreenHarness::Spawn& s : h.spawned())
      if (s.kind == KIND_SHOP_SCREEN) return s.frame;
    return -1;
  }
};

TEST_F(ShopScreen, BothStatesSetUpTheirPictureMessagesAndObjects) {
  struct Case {
    u32 state;
    int town;
    std::string picture;
    int shop;
    int firstList;  // the window whose list the screen opens first
  } cases[] = {
      {SHOP_STATE, 17, "LoadImageFile(360)", 4, SHOP_MENU},
      {SHOP_STATE, 40, "LoadImageFile(365)", 9, SHOP_MENU},  // past the last town: its shop
      {ITEM_SCREEN_STATE, 17, "LoadImageFile(399)", 4, SHOP_MEMBER_LIST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    h.Reset();
    gState.townIndex = static_cast<u8>(c.town);
    h.Enter(c.state);
    h.RunFrames(1);
    EXPECT_GE(FrameOf(c.picture), 0);
    EXPECT_GE(FrameOf("LoadMessageFile(267)"), 0);
    int icons = 0, layouts = 0;
    for (const GameObject& o : ObjectPool) {
      icons += o.kind == KIND_SHOP_ICON;
      layouts += o.kind == KIND_SHOP_ICON_LAYOUT;
    }
    EXPECT_EQ(icons, 7);
    EXPECT_EQ(layouts, 1);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->shop, c.shop);
    EXPECT_EQ(gState.secondary, 1u);
    ASSERT_TRUE(RunUntilList(c.firstList));
    EXPECT_EQ(gState.primary, c.state);
  }
}

TEST_F(ShopScreen, GoldIsCappedFromTheFirstFrameAndItsBoxOpensOnFrameFifty) {
  for (u32 state : {SHOP_STATE, ITEM_SCREEN_STATE}) {
    SCOPED_TRACE(state);
    h.Reset();
    gState.gold = 995000;
    h.Enter(state);
    h.RunFrames(1);
    ASSERT_GE(FirstFrame(), 0);
    EXPECT_EQ(gState.gold, GOLD_MAX);
    ASSERT_TRUE(RunUntilCall("MoveWindow(54,208,90)", 80));
    const std::string box = "OpenTextBox(54,256,98,104,36,408,90,0,0)";
    EXPECT_EQ(FrameOf(box) - FirstFrame() + 1, 50);
    BuildGoldText(990000);
    const std::string printed = std::string("\"") + gGoldText + "\")";
    const std::vector<std::string> prints = h.CallsNamed(kJapanese ? "PrintWindowText" : "PrintWindowSjisText");
    ASSERT_FALSE(prints.empty());
    EXPECT_EQ(prints.back().substr(prints.back().size() - printed.size()), printed);
    // A change of the gold prints the box again in the same frame.
    h.Clear();
    gState.gold = 1234;
    h.RunFrames(1);
    BuildGoldText(1234);
    EXPECT_EQ(Count(std::string(kJapanese ? "PrintWindowText" : "PrintWindowSjisText") + "(256,109,10,2,0,\"" +
                    gGoldText + "\")"),
              1);
  }
}

TEST_F(ShopScreen, TheMemberListHasAllPresentMembersAndTheDepotInAtMostSevenRows) {
  struct Case {
    int members;
    int entries;
    int rows;
  } cases[] = {{3, 4, 4}, {12, 13, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    h.Reset();
    for (int m = 1; m <= c.members; ++m) Member(m, 0);
    h.Enter(SHOP_STATE);
    ASSERT_TRUE(Choose(SHOP_MENU, 2));  // sell: whose items
    ASSERT_TRUE(RunUntilList(SHOP_MEMBER_LIST));
    EXPECT_EQ(ListMemberCount(), c.entries);
    EXPECT_EQ(ListMemberAt(c.entries - 1), DEPOT_MEMBER);
    EXPECT_EQ(Screen()->memberRows, c.rows);
    EXPECT_GE(FrameOf("OpenTextBox(59,412,100,96,136,90,90,0," + std::to_string(c.rows) + ")"), 0);
  }
}

TEST_F(ShopScreen, DownOnTheLastRowScrollsTheMemberListAndUpOnTheFirstScrollsBack) {
  for (int m = 1; m <= 12; ++m) Member(m, 0);
  h.Enter(SHOP_STATE);
  ASSERT_TRUE(Choose(SHOP_MENU, 2));
  ASSERT_TRUE(RunUntilList(SHOP_MEMBER_LIST));
  auto press = [&](u32 button) {
    h.Press(button);
    h.RunFrames(2);
  };
  for (int i = 0; i < 6; ++i) press(PAD_DOWN);
  ASSERT_EQ(WindowLine(SHOP_MEMBER_LIST), 7);
  EXPECT_EQ(Screen()->memberTop, 0);
  h.Clear();
  press(PAD_DOWN);
  EXPECT_EQ(Screen()->memberTop, 1);
  EXPECT_EQ(h.CallsNamed("OpenTextBox"), std::vector<std::string>{"OpenTextBox(59,412,100,96,136,84,250,0,7)"});
  EXPECT_EQ(HighlightedMember(Screen()), 8);
  for (int i = 0; i < 10; ++i) press(PAD_DOWN);
  EXPECT_EQ(Screen()->memberTop, 6) << "13 entries, 7 rows";
  EXPECT_EQ(HighlightedMember(Screen()), DEPOT_MEMBER);
  for (int i = 0; i < 6; ++i) press(PAD_UP);
  EXPECT_EQ(Screen()->memberTop, 6);
  press(PAD_UP);
  EXPECT_EQ(Screen()->memberTop, 5);
  // The chosen member is the one on the scrolled line.
  h.Answer(SHOP_MEMBER_LIST, 1);
  h.RunFrames(2);
  EXPECT_EQ(Screen()->member, 6);
}

// The text last printed into the message box (box 52, whose text area is
// the top-left 312 x 90 of its page) since the box was last opened, with
// the place and wrap it was printed at ("x,y,wrap: text").
std::string MessageBoxText(const ScreenHarness& h) {
  std::string text;
  for (const std::string& c : h.CallTexts()) {
    if (c.rfind("OpenTextBox(52,", 0) == 0) text = "(opened, nothing printed)";
    int x = 0, y = 0, wrap = 0, at = 0;
    if (std::sscanf(c.c_str(), "PrintWindowText(%d,%d,%d,%*d,%*d,\"%n", &x, &y, &wrap, &at) != 3 || at == 0) continue;
    if (x < 312 && y < 90)
      text = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(wrap) + ": " +
             c.substr(static_cast<std::size_t>(at), c.size() - static_cast<std::size_t>(at) - 2);
  }
  return text;
}

// An item's description as the edition's data file carries it for the
// message box: the texts with line breaks; in the Japanese edition its one
// item-description table.
std::string DataDescription(int item) {
  const char* table = kJapanese ? "gItemDescriptions" : "gItemDescriptions2";
  const std::vector<std::uint8_t> record = ksdisc::DemoRecord(table, kJapanese ? 2 : 1);
  return ksdisc::DemoTableEntry(record, ksdisc::DemoDescriptionWidth(table, record.size()),
                                static_cast<std::size_t>(item));
}

TEST_F(ShopScreen, EveryItemListDescribesTheHighlightedItemFromTheFirstUpOrDownOn) {
  // Member 1 wears 12 and 46; the depot holds 13 and 19 (weapons).
  const auto party = [] {
    Member(1, 0, {.weapon = 12, .head = 46});
    gState.itemTable[13] = 1;
    gState.itemTable[19] = 1;
  };
  struct Case {
    const char* what;
    u32 state;
    std::function<bool()> open;  // to the list, from the screen's first list
    int list;
    int first, second;  // the items on its first two lines
    int x, wrap;        // where the box prints descriptions
  } cases[] = {
      {"the BUY list", SHOP_STATE,
       [this] { return Choose(SHOP_MENU, 1) && Choose(SHOP_CATEGORIES, 1); }, SHOP_STOCK_LIST, 12,
       13, 68, kJapanese ? 19 : 29},
      {"a member's items when selling", SHOP_STATE,
       [this] { return Choose(SHOP_MENU, 2) && Choose(SHOP_MEMBER_LIST, 1); }, SHOP_MEMBER_ITEMS,
       12, 46, 68, kJapanese ? 19 : 29},
      {"the depot when selling", SHOP_STATE,
       [this] { return Choose(SHOP_MENU, 2) && Choose(SHOP_MEMBER_LIST, 2) && Choose(SHOP_CATEGORIES, 1); },
       SHOP_DEPOT_LIST, 13, 19, 68, kJapanese ? 19 : 29},
      {"a member's items in the item screen", ITEM_SCREEN_STATE,
       [this] { return Choose(SHOP_MEMBER_LIST, 1); }, SHOP_MEMBER_ITEMS, 12, 46, 20,
       kJapanese ? 19 : 35},
      {"the depot in the item screen", ITEM_SCREEN_STATE,
       [this] { return Choose(SHOP_MEMBER_LIST, 2) && Choose(SHOP_CATEGORIES, 1); },
       SHOP_DEPOT_LIST, 13, 19, 20, kJapanese ? 19 : 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.Reset();
    party();
    gState.townIndex = 0;  // shop 0
    gState.shopSource = 7;
    h.Enter(c.state);
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(RunUntilList(c.list));
    const auto shown = [&](int item) {
      return std::to_string(c.x) + ",20," + std::to_string(c.wrap) + ": " + DataDescription(item);
    };
    ASSERT_NE(DataDescription(c.second), "") << "the demo describes every item but 0";
    EXPECT_NE(MessageBoxText(h), shown(c.first)) << "the list's prompt stays until the cursor moves";
    h.Press(PAD_DOWN);
    h.RunFrames(2);
    EXPECT_EQ(MessageBoxText(h), shown(c.second));
    h.Press(PAD_UP);
    h.RunFrames(2);
    EXPECT_EQ(MessageBoxText(h), shown(c.first));
  }
}

TEST_F(ShopScreen, AOneByteItemNamePackWidensTheStockAndGoldBoxes) {
  if (kJapanese) GTEST_SKIP() << "the Japanese edition has no language packs";
  kstest::TempDir dir;
  kslang::Bytes names(sizeof gItemNamesSjis, 0);
  for (int item = 1; item < ITEM_NAME_SJIS_COUNT; ++item) {
    const std::string name = "Thing number " + std::to_string(item);
    std::copy(name.begin(), name.end(), names.begin() + item * sizeof gItemNamesSjis[0]);
  }
  kstest::WriteFile(dir.path() + "/pack/manifest.json", kslang::Manifest(ks::kLangGameId, 2, "One-byte names", ""));
  const kslang::Bytes strings = kslang::EncodeStrings({kslang::FixedSection(1, names)});
  kstest::WriteFile(dir.path() + "/pack/strings.bin", std::string(strings.begin(), strings.end()));
  kstest::ScopedEnv pack("KS_LANGPACK", (dir.path() + "/pack").c_str());
  PC_LangPackReset();
  ASSERT_EQ(PC_LangItemNamesReplaced(), 1);

  gState.gold = 100;
  h.Enter(SHOP_STATE);
  ASSERT_TRUE(RunUntilCall("MoveWindow(54,233,90)", 80));
  EXPECT_GE(FrameOf("OpenTextBox(54,256,98,80,36,408,90,0,0)"), 0);
  EXPECT_GE(FrameOf("PrintWindowText(283,109,5,0,0,\"100G\")"), 0);
  h.Clear();
  ASSERT_TRUE(Choose(SHOP_MENU, 1));
  ASSERT_TRUE(Choose(SHOP_CATEGORIES, 1));
  ASSERT_TRUE(RunUntilList(SHOP_STOCK_LIST));
  EXPECT_GE(FrameOf("OpenTextBox(58,0,100,208,136,84,250,0,7)"), 0);
  // Shop 0's weapons 12, 13, 19, ... in 20 columns, the price ending in the last.
  EXPECT_GE(FrameOf("PrintWindowText(28,110,21,0,0,\"Thing number 12   60\")"), 0);
  EXPECT_GE(FrameOf("PrintWindowText(28,195,21,0,0,\"Thing number 27  100\")"), 0);
  EXPECT_GE(FrameOf("PrintWindowText(28,212,21,0,0,\"                    \")"), 0) << "past the list's end";
  // The chosen item's name: eleven characters of the pack's name.
  ASSERT_TRUE(Choose(SHOP_STOCK_LIST, 1));
  ASSERT_TRUE(Choose(SHOP_YES_NO, 1));
  ASSERT_TRUE(RunUntilList(SHOP_MEMBER_LIST));
  EXPECT_GE(FrameOf("PrintWindowText(272,210,12,0,0,\"Thing numbe\")"), 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
