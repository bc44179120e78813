// The camp item screen (state 21) played through its lists: an item taken
// from a member's slots or the depot and given to a member or the depot is
// worn, exchanged, carried, stored or refused by the rules; and the screen
// hands the game back to whoever opened the camp menu.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "logic/town/item_rules.h"
#include "tests/logic/town/shop_test.h"

// The macro turns CampItems into the edition's own suite name, so each edition's build registers
// these tests under a name of its own.
#define CampItems KS_EDITION_NAME(CampItems)

namespace KS_EDITION_NS {
namespace {

using shoptest::Items;

// Play tests for this value before anything else, so a script step with window 0 is always a press
// and never a list choice; its line is then ignored.
constexpr int kPress = 0;  // a circle press in a script

// One step of a script: the window is the list to answer and the line is the line chosen in it.
struct Choice {
  int window;  // kPress for a press
  int line;
};

class CampItems : public shoptest::ShopTest {
 protected:
  // shopSource is set before the state is entered so the screen can read it from its first frame.
  // The default of 7 is a camp menu opened from the town, which the leaving test maps to state 20.
  void OpenItems(u8 source = 7) {
    gState.shopSource = source;
    h.Enter(ITEM_SCREEN_STATE);
  }
  // Steps run in order, and the first choice that fails ends the script with false so the caller's
  // ASSERT_TRUE stops the case. A press cannot fail.
  bool Play(const std::vector<Choice>& script) {
    for (const Choice& c : script) {
      if (c.window == kPress) PressOn();
      else if (!Choose(c.window, c.line)) return false;
    }
    return true;
  }
  // Once a transfer message has been dismissed, the screen must show the source list again, and
  // Step() must then give 51.
  bool BackAtSources() { return RunUntilList(SHOP_MEMBER_LIST) && Step() == 51; }
};

// Each slot is checked on its own, so a failure names the slot that differs.
void Same(const Items& got, const Items& want) {
  EXPECT_EQ(got.weapon, want.weapon);
  EXPECT_EQ(got.head, want.head);
  EXPECT_EQ(got.body, want.body);
  EXPECT_EQ(got.c1, want.c1);
  EXPECT_EQ(got.c2, want.c2);
}

// Member 1 (A) gives to member 2 (B): the source list holds 1, 2, the depot.
TEST_F(CampItems, TransfersFollowTheRulesOfWhoMayWearWhat) {
  struct Case {
    const char* what;
    Items a, b;
    int bCategory;
    std::vector<Choice> script;
    int line;  // the message line the transfer shows
    Items aAfter, bAfter;
  } cases[] = {
      {"a worn sword to a member who may not wear swords", {.weapon = 12}, {}, 3,
       {{SHOP_MEMBER_LIST, 1}, {SHOP_MEMBER_ITEMS, 1}, {SHOP_MEMBER_LIST, 2}}, 54, {.weapon = 12}, {}},
      {"a carried sword into a free carried slot", {.c1 = 12}, {.c1 = 3}, 3,
       {{SHOP_MEMBER_LIST, 1}, {SHOP_MEMBER_ITEMS, 4}, {SHOP_MEMBER_LIST, 2}}, 55, {}, {.c1 = 3, .c2 = 12}},
      {"a carried sword to full carried slots", {.c1 = 12}, {.c1 = 3, .c2 = 5}, 3,
       {{SHOP_MEMBER_LIST, 1}, {SHOP_MEMBER_ITEMS, 4}, {SHOP_MEMBER_LIST, 2}}, 56, {.c1 = 12}, {.c1 = 3, .c2 = 5}},
      {"an exchange gives A the bow A may not wear", {.weapon = 12}, {.weapon = 19}, 0,
       {{SHOP_MEMBER_LIST, 1}, {SHOP_MEMBER_ITEMS, 1}, {SHOP_MEMBER_LIST, 2}, {SHOP_YES_NO, 1}}, 59,
       {.weapon = 19}, {.weapon = 12}},
      {"an exchange with an empty slot leaves A's empty", {.head = 46}, {}, 0,
       {{SHOP_MEMBER_LIST, 1}, {SHOP_MEMBER_ITEMS, 2}, {SHOP_MEMBER_LIST, 2}, {SHOP_YES_NO, 1}}, 59, {},
       {.head = 46}},
      {"carried slot 2 on line 4, worn by B: B's old sword into A's slot 2", {.c2 = 13}, {.weapon = 12}, 0,
       {{SHOP_MEMBER_LIST, 1}, {SHOP_MEMBER_ITEMS, 4}, {SHOP_MEMBER_LIST, 2}, {SHOP_YES_NO, 1}}, 63,
       {.c2 = 12}, {.weapon = 13}},
      {"declined wearing goes to a free carried slot", {.c1 = 13}, {.weapon = 12}, 0,
       {{SHOP_MEMBER_LIST, 1}, {SHOP_MEMBER_ITEMS, 4}, {SHOP_MEMBER_LIST, 2}, {SHOP_YES_NO, 2}}, 55, {},
       {.weapon = 12, .c1 = 13}},
      {"the fixed weapon is never worn here, but can be handed on", {.c1 = FIXED_WEAPON_ITEM}, {}, 0,
       {{SHOP_MEMBER_LIST, 1}, {SHOP_MEMBER_ITEMS, 4}, {SHOP_MEMBER_LIST, 2}}, 55, {},
       {.c1 = FIXED_WEAPON_ITEM}},
      {"a carried sword worn by its own member", {.weapon = 12, .c1 = 13}, {}, 0,
       {{SHOP_MEMBER_LIST, 1}, {SHOP_MEMBER_ITEMS, 4}, {SHOP_MEMBER_LIST, 1}, {SHOP_YES_NO, 1}}, 63,
       {.weapon = 13, .c1 = 12}, {}},
      {"the fixed weapon given to its own member", {.c1 = FIXED_WEAPON_ITEM}, {}, 0,
       {{SHOP_MEMBER_LIST, 1}, {SHOP_MEMBER_ITEMS, 4}, {SHOP_MEMBER_LIST, 1}}, 51, {.c1 = FIXED_WEAPON_ITEM}, {}},
      {"a worn item to the depot", {.weapon = 12}, {}, 0,
       {{SHOP_MEMBER_LIST, 1}, {SHOP_MEMBER_ITEMS, 1}, {SHOP_MEMBER_LIST, 3}}, 52, {.weapon = 12}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a reset harness, so roster and depot changes from the case before
    // cannot leak in.
    h.Reset();
    Member(1, 0, c.a);
    Member(2, c.bCategory, c.b);
    OpenItems();
    // An ASSERT here ends the whole test, not only the case, because the script's lists must all
    // open for the later checks to mean anything.
    ASSERT_TRUE(Play(c.script));
    // Two frames give the message time to be printed before Shown looks for it.
    h.RunFrames(2);
    EXPECT_TRUE(Shown(c.line));
    // The press dismisses the message. Only then does the screen go back to the source list.
    PressOn();
    ASSERT_TRUE(BackAtSources());
    Same(Held(1), c.aAfter);
    Same(Held(2), c.bAfter);
    // Several cases move an empty slot (item 0) into another slot or toward the depot. Such a move
    // must not raise the depot count for item 0.
    EXPECT_EQ(gState.itemTable[0], 0) << "item 0 is never counted";
  }
}

TEST_F(CampItems, TheDepotGivesAndTakesCountedUnits) {
  struct Case {
    const char* what;
    Items a;
    int depot12, depot13;
    std::vector<Choice> script;
    int line;
    Items aAfter;
    int depot12After, depot13After;
  } cases[] = {
      {"a carried item stored", {.c1 = 12}, 0, 0,
       {{SHOP_MEMBER_LIST, 1}, {SHOP_MEMBER_ITEMS, 4}, {SHOP_MEMBER_LIST, 2}}, 53, {}, 1, 0},
      {"a depot sword worn on an empty slot: nothing counted for it", {}, 1, 0,
       {{SHOP_MEMBER_LIST, 2}, {SHOP_CATEGORIES, 1}, {SHOP_DEPOT_LIST, 1}, {SHOP_MEMBER_LIST, 1}, {SHOP_YES_NO, 1}},
       63, {.weapon = 12}, 0, 0},
      {"a depot sword worn over another: the old one counted", {.weapon = 13}, 2, 0,
       {{SHOP_MEMBER_LIST, 2}, {SHOP_CATEGORIES, 1}, {SHOP_DEPOT_LIST, 1}, {SHOP_MEMBER_LIST, 1}, {SHOP_YES_NO, 1}},
       63, {.weapon = 12}, 1, 1},
      {"a depot sword carried instead", {.weapon = 13}, 1, 0,
       {{SHOP_MEMBER_LIST, 2}, {SHOP_CATEGORIES, 1}, {SHOP_DEPOT_LIST, 1}, {SHOP_MEMBER_LIST, 1}, {SHOP_YES_NO, 2}},
       55, {.weapon = 13, .c1 = 12}, 0, 0},
      {"the depot to the depot", {}, 1, 0,
       {{SHOP_MEMBER_LIST, 2}, {SHOP_CATEGORIES, 1}, {SHOP_DEPOT_LIST, 1}, {SHOP_MEMBER_LIST, 2}}, 51, {}, 1, 0},
      {"a full count takes no more", {.c1 = 12}, DEPOT_COUNT_MAX, 0,
       {{SHOP_MEMBER_LIST, 1}, {SHOP_MEMBER_ITEMS, 4}, {SHOP_MEMBER_LIST, 2}}, 51, {.c1 = 12}, DEPOT_COUNT_MAX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.Reset();
    Member(1, 0, c.a);
    // itemTable entries are the depot counts, written directly and read back through Depot. For
    // example, in "worn over another" the depot holds 2 of item 12 and A wears 13. Afterwards A
    // wears 12, and the depot holds one of each.
    gState.itemTable[12] = static_cast<u16>(c.depot12);
    gState.itemTable[13] = static_cast<u16>(c.depot13);
    OpenItems();
    ASSERT_TRUE(Play(c.script));
    h.RunFrames(2);
    EXPECT_TRUE(Shown(c.line));
    PressOn();
    ASSERT_TRUE(BackAtSources());
    Same(Held(1), c.aAfter);
    EXPECT_EQ(Depot(12), c.depot12After);
    EXPECT_EQ(Depot(13), c.depot13After);
    EXPECT_EQ(gState.itemTable[0], 0);
  }
}

// Sources 7 and 20 lead to 20, sources 6 and 28 lead to 28, and any other source, such as 9,
// leaves the game on the item screen.
TEST_F(CampItems, LeavingReturnsToTheCampMenusOpener) {
  struct Case {
    u8 source;
    u32 next;
  } cases[] = {{7, 20}, {20, 20}, {6, 28}, {28, 28}, {9, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.source));
    h.Reset();
    OpenItems(c.source);
    ASSERT_TRUE(CancelList(SHOP_MEMBER_LIST));
    // The fade must start within 60 frames of the cancel, and its frame is the base for the timing
    // checks below.
    ASSERT_TRUE(RunUntilCall("FadeScreenOut(2,6)", 60));
    const int fade = FrameOf("FadeScreenOut(2,6)");
    // The harness runs up to the last frame before the state may change. The single frame after
    // that must bring the change.
    h.RunFrames(fade + 50 - h.frame());
    EXPECT_EQ(gState.primary, ITEM_SCREEN_STATE) << "49 frames after the fade";
    h.RunFrames(1);
    EXPECT_EQ(gState.primary, c.next) << "50 frames after the fade";
    // secondary is checked only when the state actually changed, because a screen that stays put
    // keeps its own step.
    if (c.next != ITEM_SCREEN_STATE) EXPECT_EQ(gState.secondary, 0u);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
