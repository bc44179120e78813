// The dojo and class advancement on the demo disc: the set-up of the
// portrait slots and music, the guidance list's memory, the trial offer and
// its map, the return check after a trial, the member list's scrolling, the
// advancement rules, the offers, the confirmation, the class the member's
// panel and status name after a change and the equipment the changes bring;
// the bounds on unit types from saves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/units/party_roster.h"
#include "logic/combat/levels.h"
#include "logic/render/unit_sprites.h"
#include "logic/units/unit_types.h"
#include "logic/units/experience.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/render/sprite_tables.h"
#include "logic/text/text_tables.h"
#include "logic/text/windows.h"
#include "logic/town/dojo.h"
#include "logic/text/unit_panels.h"
#include "tests/logic/town/town_screen_test.h"
#include "tools/discbuilder/demo_name_check.h"
#include "tools/discbuilder/demo_names.h"

// Both fixture names are turned into the edition's own suite names.
#define DojoScreen KS_EDITION_NAME(DojoScreen)
#define ClassAdvance KS_EDITION_NAME(ClassAdvance)

namespace KS_EDITION_NS {
namespace {

// The glyph rows of the name lines: the dojo's member panel (DrawUnitPanel
// variant 2) and the status window's.
constexpr int kPanelNameRow = 88, kStatusNameRow = 104;

// Members start at level 1 with every other field 0. Cases set only the fields they need through
// designated initializers.
struct MemberSetup {
  int level = 1;
  int advFirst = 0, advSecond = 0, pathB = 0;
  int weapon = 0, head = 0, body = 0, c1 = 0, c2 = 0;
};

class DojoTest : public towntest::ScreenTest {
 protected:
  // The base set-up runs first. Tests that call h.Reset() call ReadInstantly again after it.
  void SetUp() override {
    ScreenTest::SetUp();
    h.ReadInstantly();
  }
  // Experience is taken from ExperienceTable at index level - 1, so a level of 1 reads entry 0 and
  // the level must be at least 1. RefreshRosterUnit runs only after every field has been written.
  static void Member(int m, const MemberSetup& s) {
    PartyMember& p = PartyRoster[m];
    p.present = 1;
    p.experience = ExperienceTable[static_cast<std::size_t>(s.level - 1)];
    p.advFirst = static_cast<u8>(s.advFirst);
    p.advSecond = static_cast<u8>(s.advSecond);
    p.pathB = static_cast<u8>(s.pathB);
    p.equipment[SLOT_WEAPON] = static_cast<u8>(s.weapon);
    p.equipment[SLOT_HEAD] = static_cast<u8>(s.head);
    p.equipment[SLOT_BODY] = static_cast<u8>(s.body);
    p.carriedItems[0] = static_cast<u8>(s.c1);
    p.carriedItems[1] = static_cast<u8>(s.c2);
    RefreshRosterUnit(m);
  }
  // The dojo lines typed since the last Clear, in order.
  std::vector<int> Lines() const {
    std::vector<int> out;
    for (const std::string& c : h.CallsNamed("OpenTextWindow")) {
      // This takes the second argument of each OpenTextWindow call. For example,
      // "OpenTextWindow(5,14,0)" gives the text between the first and second commas, so 14 is
      // pushed.
      const std::size_t a = c.find(',') + 1;
      out.push_back(std::stoi(c.substr(a, c.find(',', a) - a)));
    }
    return out;
  }
  bool Said(int line) const {
    const std::vector<int> l = Lines();
    return std::find(l.begin(), l.end(), line) != l.end();
  }
  // Through "Advance" to member `line` of the list.
  void ChooseMember(int line) {
    h.Enter(9);
    ASSERT_TRUE(Choose(DOJO_MAIN_WINDOW, 2));
    // The clear comes after "Advance" so the messages typed on the way in are dropped.
    h.Clear();
    ASSERT_TRUE(Choose(DOJO_MEMBER_WINDOW, line));
    h.RunFrames(3);
  }
  // This returns the first dojo object in the pool, or nullptr if there is none. The callers
  // dereference the result without checking.
  static const Dojo* Object() {
    for (GameObject& o : ObjectPool)
      if (o.kind == KIND_DOJO) return ObjectView<Dojo>(&o);
    return nullptr;
  }
};

using DojoScreen = DojoTest;
using ClassAdvance = DojoTest;

TEST_F(DojoScreen, SetUpFillsThePortraitSlotsAndOnlyTheReturnPlaysTheTownMusic) {
  for (u32 state : {9u, 29u}) {
    SCOPED_TRACE(state);
    h.Reset();
    h.ReadInstantly();
    // Every slot is filled with 9, so any slot the set-up leaves alone still reads 9.
    std::fill(std::begin(gState.spriteSlots), std::end(gState.spriteSlots), 9);
    gState.townIndex = 5;
    h.Enter(state);
    h.RunFrames(1);
    EXPECT_EQ(h.CallsNamed("LoadImageFile"), std::vector<std::string>{"LoadImageFile(302)"});
    EXPECT_EQ(Count("SetMusicTrack(16)"), state == 29 ? 1 : 0);
    // The dojo's slots are filled from DojoPortraitSlots and their uploaded copies are zeroed. The
    // slot just past them still reads 9, so the set-up writes exactly DOJO_PORTRAIT_SLOTS entries.
    for (int i = 0; i < DOJO_PORTRAIT_SLOTS; ++i) EXPECT_EQ(gState.spriteSlots[i], DojoPortraitSlots[i]) << i;
    for (int i = 0; i < DOJO_PORTRAIT_SLOTS; ++i) EXPECT_EQ(gState.spriteSlots[UPLOADED_SLOT_BASE + i], 0) << i;
    EXPECT_EQ(gState.spriteSlots[UPLOADED_SLOT_BASE + DOJO_PORTRAIT_SLOTS], 9) << "past the dojo's slots";
    EXPECT_EQ(gSlotPalettes[24], SpritePaletteTable[589]);
    EXPECT_GE(FrameOf("OpenPortraitBox(589,0)"), 0);
  }
}

TEST_F(DojoScreen, CancellingTheMainListLeavesLikeLeaveDojo) {
  for (int answer : {3, 0xFF}) {
    SCOPED_TRACE(answer);
    h.Reset();
    h.ReadInstantly();
    h.Enter(9);
    ASSERT_TRUE(Choose(DOJO_MAIN_WINDOW, answer));
    // The comma operator runs the wait and then takes the fade's frame, throwing away the wait's
    // result.
    const int fade = (RunUntilCall("FadeScreenOut(2,6)", 200), FrameOf("FadeScreenOut(2,6)"));
    EXPECT_EQ(RunWhileState(9), fade + 50);
    EXPECT_EQ(gState.primary, 20u);
    EXPECT_EQ(Lines(), (std::vector<int>{0, 16}));
    // Every sprite slot, including the dojo's portrait slots, is zeroed on the way out.
    EXPECT_TRUE(std::all_of(std::begin(gState.spriteSlots), std::end(gState.spriteSlots), [](u16 s) { return s == 0; }));
  }
}

TEST_F(DojoScreen, TheGuidanceListRemembersATopicButNotQuit) {
  h.Enter(9);
  ASSERT_TRUE(Choose(DOJO_MAIN_WINDOW, 1));
  ASSERT_TRUE(RunUntilList(DOJO_GUIDANCE_WINDOW));
  EXPECT_EQ(LastOpened(DOJO_GUIDANCE_WINDOW), "OpenWindow(55,2,1,30,0,0,0)");
  const struct {
    int line, message;
  } topics[] = {{1, 3}, {2, 4}, {3, 5}, {4, 2}};
  for (const auto& t : topics) {
    h.Clear();
    ASSERT_TRUE(Choose(DOJO_GUIDANCE_WINDOW, t.line));
    ASSERT_TRUE(RunUntilList(DOJO_GUIDANCE_WINDOW));
    EXPECT_EQ(Lines(), (std::vector<int>{t.message, 6})) << t.line;
  }
  h.Press(PAD_DOWN);
  h.RunFrames(2);
  h.Press(PAD_DOWN);
  h.RunFrames(2);
  ASSERT_TRUE(Choose(DOJO_GUIDANCE_WINDOW, 0xFF));
  // The cancelled list's cursor line is kept in townMenuState[0], and the reopened list starts
  // there, as the last OpenWindow argument 2 shows.
  EXPECT_EQ(gState.townMenuState[0], 2);
  ASSERT_TRUE(Choose(DOJO_MAIN_WINDOW, 1));
  ASSERT_TRUE(RunUntilList(DOJO_GUIDANCE_WINDOW));
  EXPECT_EQ(LastOpened(DOJO_GUIDANCE_WINDOW), "OpenWindow(55,2,1,30,0,0,2)");
  // "Quit", chosen where it stands.
  h.Press(PAD_DOWN);
  h.RunFrames(2);
  h.Press(PAD_DOWN);
  h.RunFrames(2);
  ASSERT_TRUE(Choose(DOJO_GUIDANCE_WINDOW, 5));
  EXPECT_EQ(gState.townMenuState[0], 0);
}

TEST_F(DojoScreen, LeavingWithATrialItemOffersTheTrialOnItsMap) {
  struct Case {
    const char* what;
    int c1, c2, answer;
    u32 next;
    int map;
  } cases[] = {
      {"slot 1", 70, 0, 1, 27, 0},        {"slot 1 before slot 2", 71, 70, 1, 27, 1},
      {"slot 2", 12, 75, 1, 27, 5},       {"forget it", 72, 0, 2, 20, -1},
      {"cancelled", 72, 0, 0xFF, 20, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.Reset();
    h.ReadInstantly();
    // mapNum starts at 99, so a trial that is not taken can be seen to leave it alone.
    gState.mapNum = 99;
    Member(1, {.c1 = c.c1, .c2 = c.c2});
    h.Enter(9);
    ASSERT_TRUE(Choose(DOJO_MAIN_WINDOW, 3));
    ASSERT_TRUE(Choose(DOJO_TRIAL_WINDOW, c.answer));
    RunWhileState(9);
    EXPECT_EQ(gState.primary, c.next);
    EXPECT_EQ(gState.mapNum, c.map < 0 ? 99 : c.map);
    // Message 20 is shown only when the player leaves to state 20 without a trial.
    EXPECT_EQ(Said(20), c.next == 20);
    EXPECT_EQ(PartyRoster[1].carriedItems[0], c.c1) << "the trial item stays where it is";
  }
}

TEST_F(DojoScreen, BackFromATrialTheCheckItemTakesTheTrialItemBack) {
  struct Case {
    const char* what;
    int c1, c2;
    std::vector<int> store;
    int line, c1After, c2After;
  } cases[] = {
      {"check item held", 70, 0, {76}, 22, 0, 0},
      {"check item missing", 70, 0, {}, 21, 70, 0},
      {"slot 2's trial", 5, 73, {79}, 22, 5, 0},
      {"slot 1's check decides", 71, 70, {76}, 21, 71, 70},
      {"no trial item: item 69 goes with 75", 69, 0, {75}, 22, 0, 0},
      {"no trial item, no 75", 69, 0, {}, 21, 69, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.Reset();
    h.ReadInstantly();
    // A count of 1 puts each listed item into the depot.
    for (int item : c.store) gState.itemTable[item] = 1;
    Member(1, {.c1 = c.c1, .c2 = c.c2});
    gState.townIndex = 5;
    h.Enter(29);
    // State 29 runs its check and ends in state 20, having typed exactly one message.
    RunWhileState(29);
    EXPECT_EQ(gState.primary, 20u);
    EXPECT_EQ(Lines(), std::vector<int>{c.line});
    EXPECT_EQ(PartyRoster[1].carriedItems[0], c.c1After);
    EXPECT_EQ(PartyRoster[1].carriedItems[1], c.c2After);
  }
}

TEST_F(DojoScreen, EightOrMoreMembersScrollOneLineAtTheEdges) {
  // Nine level-5 members are one more than the eight-line threshold the test name gives.
  for (int m = 1; m <= 9; ++m) Member(m, {.level = 5});
  h.Enter(9);
  ASSERT_TRUE(Choose(DOJO_MAIN_WINDOW, 2));
  ASSERT_TRUE(RunUntilList(DOJO_MEMBER_WINDOW));
  EXPECT_EQ(h.CallsNamed("OpenTextBox").back(), "OpenTextBox(63,320,0,72,72,130,108,0,0)");
  EXPECT_GE(FrameOf("OpenTextBox(56,412,100,96,136,420,290,0,7)"), 0);
  for (int i = 0; i < 6; ++i) {
    h.Press(PAD_DOWN);
    h.RunFrames(2);
  }
  ASSERT_EQ(focusWindowLine, 7);
  EXPECT_EQ(Object()->memberTop, 0);
  h.Clear();
  h.Press(PAD_DOWN);
  // Three frames are given because the scrolled list is printed over two frames.
  h.RunFrames(3);
  EXPECT_EQ(Object()->memberTop, 1);
  EXPECT_EQ(Object()->member, 8);
  EXPECT_EQ(Count("OpenTextBox(56,412,100,96,136,84,250,0,7)"), 2) << "printed in two frames";
  h.Press(PAD_DOWN);
  h.RunFrames(3);
  EXPECT_EQ(Object()->memberTop, 2);
  h.Press(PAD_DOWN);
  h.RunFrames(3);
  // With nine members and a top of 2, the last member is already on the bottom line, so the top
  // stays at 2.
  EXPECT_EQ(Object()->memberTop, 2) << "nothing hidden below";
  for (int i = 0; i < 6; ++i) {
    h.Press(PAD_UP);
    h.RunFrames(2);
  }
  // Six presses bring the cursor back to the top line, which shows member 3. One more press
  // scrolls the top to 1 and selects member 2.
  h.Press(PAD_UP);
  h.RunFrames(3);
  EXPECT_EQ(Object()->memberTop, 1);
  EXPECT_EQ(Object()->member, 2);
}

TEST_F(ClassAdvance, TheRulesChooseTheMessageOrTheOffer) {
  struct Case {
    const char* what;
    int member;
    MemberSetup setup;
    bool item81;
    int line;            // 14, 15 or the offer's 8
    int first, second;   // the offered classes, 0 an empty line
  } cases[] = {
      {"level 9", 2, {.level = 9}, false, 14, 0, 0},
      {"level 10", 2, {.level = 10}, false, 8, 3, 5},
      {"member 1 at 10", 1, {.level = 10}, false, 8, 1, 0},
      {"level 19 after the first", 3, {.level = 19, .advFirst = 10}, false, 14, 0, 0},
      {"level 20, path 0", 3, {.level = 20, .advFirst = 10}, false, 8, 8, 0},
      {"level 20, path 1", 3, {.level = 20, .advFirst = 10, .pathB = 1}, false, 8, 10, 0},
      {"both taken", 4, {.level = 30, .advFirst = 10, .advSecond = 20}, false, 15, 0, 0},
      {"member 1 special", 1, {.level = 30, .advFirst = 10, .advSecond = 20, .weapon = 18}, true, 8, 17, 0},
      {"member 1 without 81", 1, {.level = 30, .advFirst = 10, .advSecond = 20, .weapon = 18}, false, 15, 0, 0},
      {"member 1 other weapon", 1, {.level = 30, .advFirst = 10, .advSecond = 20, .weapon = 19}, true, 15, 0, 0},
      {"member 1 on path 1", 1, {.level = 30, .advFirst = 10, .advSecond = 20, .pathB = 1, .weapon = 18}, true, 15,
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.Reset();
    h.ReadInstantly();
    // Item 81 is placed in the depot only for the cases that need it.
    if (c.item81) gState.itemTable[81] = 1;
    Member(c.member, c.setup);
    ChooseMember(1);
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().front(), c.line);
    // Messages 14 and 15 are followed by 13, with no offer.
    if (c.line != 8) {
      EXPECT_EQ(Lines().back(), 13) << "choose again";
      continue;
    }
    const int x = kJapanese ? 260 : 256, cols = kJapanese ? 10 : 20;
    const std::string pre = "PrintWindowText(" + std::to_string(x) + ",";
    // The two offered classes are printed at y 160 and y 178. A 0 in a case prints
    // gClassAdvancementNames[0] for the empty line.
    EXPECT_GE(FrameOf(pre + "160," + std::to_string(cols) + ",2,0,\"" + gClassAdvancementNames[c.first] + "\")"), 0);
    EXPECT_GE(FrameOf(pre + "178," + std::to_string(cols) + ",2,0,\"" + gClassAdvancementNames[c.second] + "\")"), 0);
    // specialAdvance is set only when the offer is member 1's special one.
    EXPECT_EQ(specialAdvance, std::string(c.what) == "member 1 special" ? 1 : 0);
  }
}

TEST_F(ClassAdvance, TheEmptySecondLineIsIgnoredAndNoOrCancelAskAgain) {
  // A level-12 member 1 is offered class 1 with an empty second line.
  Member(1, {.level = 12});
  ChooseMember(1);
  // Choosing the empty second line must not ask for confirmation (message 9), and the focus stays
  // on the class list.
  ASSERT_TRUE(Choose(DOJO_CLASS_WINDOW, 2));
  h.RunFrames(5);
  EXPECT_FALSE(Said(9));
  EXPECT_EQ(focusWindow, DOJO_CLASS_WINDOW);
  h.Clear();
  ASSERT_TRUE(Choose(DOJO_CLASS_WINDOW, 1));
  // Saying no asks again with message 8 and leaves advFirst at 0.
  ASSERT_TRUE(Choose(DOJO_CONFIRM_WINDOW, 2));
  ASSERT_TRUE(RunUntilList(DOJO_CLASS_WINDOW));
  EXPECT_EQ(Lines(), (std::vector<int>{9, 8}));
  EXPECT_EQ(PartyRoster[1].advFirst, 0);
  h.Clear();
  // A cancel of the class list goes back to the member list with message 7.
  ASSERT_TRUE(Choose(DOJO_CLASS_WINDOW, 0xFF));
  ASSERT_TRUE(RunUntilList(DOJO_MEMBER_WINDOW));
  EXPECT_EQ(Lines(), std::vector<int>{7});
}

TEST_F(ClassAdvance, ChangesCommitAtYesAndBringTheirEquipment) {
  struct Case {
    const char* what;
    int member;
    MemberSetup setup;
    int offerLine;
    MemberSetup after;
    std::vector<int> stored;  // depot counts raised by one
    int classReached;
  } cases[] = {
      {"path 0 first", 3, {.level = 12, .weapon = 19}, 1, {.advFirst = 12, .pathB = 0, .weapon = 19}, {}, 7},
      {"path 1 first", 2, {.level = 10, .weapon = 19}, 2, {.advFirst = 10, .pathB = 1, .weapon = 33}, {19}, 5},
      {"path 1 first, empty hand", 4, {.level = 11}, 2, {.advFirst = 11, .pathB = 1, .weapon = 42}, {}, 13},
      {"second on path 1", 2, {.level = 25, .advFirst = 10, .pathB = 1, .weapon = 33}, 1,
       {.advFirst = 10, .advSecond = 25, .pathB = 1, .weapon = 33}, {}, 6},
      {"special", 1, {.level = 30, .advFirst = 10, .advSecond = 20, .weapon = 18, .head = 50, .body = 60}, 1,
       {.advFirst = 10, .advSecond = 20, .pathB = 1, .weapon = 84, .head = 82, .body = 83}, {50, 60}, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.Reset();
    h.ReadInstantly();
    // Item 81 is always in the depot here, so member 1's special case is offered.
    gState.itemTable[81] = 1;
    Member(c.member, c.setup);
    ChooseMember(1);
    ASSERT_TRUE(Choose(DOJO_CLASS_WINDOW, c.offerLine));
    h.Clear();
    ASSERT_TRUE(Choose(DOJO_CONFIRM_WINDOW, 1));
    const PartyMember& p = PartyRoster[c.member];
    // The classes are checked right after yes, before any frames run, which shows the change is
    // made at once.
    EXPECT_EQ(p.advFirst, c.after.advFirst);
    EXPECT_EQ(p.advSecond, c.after.advSecond);
    EXPECT_EQ(p.pathB, c.after.pathB);
    EXPECT_EQ(std::string(gStringTable[0]), std::string(gStringTable[14 + c.classReached]));
    // The wait for message 11 lasts up to 900 frames, enough to cover the 570 frames of sound that
    // follow yes.
    ASSERT_TRUE(h.RunUntil([this] { return Said(11); }, 900));
    // The member's panel, redrawn after the change, names the class reached
    // as the offer named it, and so does the status window of the unit.
    const std::string reached = ksdisc::DemoNameWord("gClassAdvancementNames", c.classReached, kJapanese ? 2 : 1);
    EXPECT_THAT(DemoGlyphRowText(kPanelNameRow), testing::HasSubstr(reached)) << "the panel's name line";
    // The change: its track made ready at yes, the music faded, 70 frames
    // later the track, 500 frames later the music back.
    EXPECT_GE(FrameOf("IssueSoundCommand(4964)"), 0);
    // The change's track is readied before the music fades. The track starts 70 frames after the
    // fade, and the music returns 500 frames after the track.
    EXPECT_LT(FrameOf("IssueSoundCommand(4964)"), FrameOf("IssueSoundCommand(82)"));
    EXPECT_EQ(FrameOf("IssueSoundCommand(82)") + 70, FrameOf("IssueSoundCommand(868)"));
    EXPECT_EQ(FrameOf("IssueSoundCommand(868)") + 500, FrameOf("IssueSoundCommand(83)"));
    h.RunFrames(2);
    h.Press(PAD_CIRCLE);
    ASSERT_TRUE(RunUntilList(DOJO_MEMBER_WINDOW));
    EXPECT_EQ(p.equipment[SLOT_WEAPON], c.after.weapon);
    EXPECT_EQ(p.equipment[SLOT_HEAD], c.after.head);
    EXPECT_EQ(p.equipment[SLOT_BODY], c.after.body);
    // Message 12 is shown only when the change swapped the weapon.
    EXPECT_EQ(Said(12), c.after.weapon != c.setup.weapon);
    // For every other item the count must be 0, apart from item 81 and the items replaced by the
    // change. For example, "path 1 first" replaces weapon 19 with 33 and raises item 19's count to
    // 1. The empty-hand case replaces nothing, so no count rises. Item 81 stays at 1, so the
    // special change does not take it.
    for (int item = 1; item < ITEM_TABLE_SIZE; ++item) {
      const bool raised = std::find(c.stored.begin(), c.stored.end(), item) != c.stored.end();
      EXPECT_EQ(gState.itemTable[item], (item == 81 ? 1 : 0) + (raised ? 1 : 0)) << "item " << item;
    }
    EXPECT_EQ(gState.itemTable[0], 0) << "an empty hand counts nothing";
    // The status window is built from the member's unit after the change.
    BuildStatusWindowText(&gBattleUnits[c.member]);
    EXPECT_THAT(DemoGlyphRowText(kStatusNameRow), testing::HasSubstr(reached)) << "the status window's name line";
  }
}

TEST_F(ClassAdvance, TheClassPortraitAndPictureFollowTheMemberAndStayInsideTheirTables) {
  Member(3, {.level = 12, .advFirst = 10, .pathB = 1});
  // The unit type is set directly, as a save would set it.
  gBattleUnits[3].unitType = 21;
  // Member 3 at level 12, after a first advancement on path 1, is at stage 2.
  EXPECT_EQ(ClassStage(3), 2);
  // The portrait is the type's base portrait plus 84 for each stage: 21's entry plus 168.
  EXPECT_EQ(ClassPortrait(3), UnitPortraitTable[21] + 2 * 84);
  SetMemberPicture(3);
  // The picture for member 3 sits at u 48 × 3 = 144 and v 48.
  EXPECT_EQ(SpriteRect[660].u, 48 * 3);
  EXPECT_EQ(SpriteRect[660].v, 48);
  EXPECT_EQ(gSpriteTpages[660], gBlendTpages[0][12]);
  EXPECT_EQ(gSpriteCluts[660], gPaletteCluts[gUnitTypePalettes[21]]);
  Member(12, {.level = 30, .advFirst = 10, .advSecond = 20});
  SetMemberPicture(12);
  // Member 12, after both advancements, sits at u 96, v 0, on tpage entry 29.
  EXPECT_EQ(SpriteRect[660].u, 96);
  EXPECT_EQ(SpriteRect[660].v, 0);
  EXPECT_EQ(gSpriteTpages[660], gBlendTpages[0][29]);
  // A unit type or palette from a damaged save: portrait and palette 0.
  gBattleUnits[12].unitType = 500;
  EXPECT_EQ(ClassPortrait(12), 0);
  SetMemberPicture(12);
  EXPECT_EQ(gSpriteCluts[660], gPaletteCluts[0]);
  // A negative type gives portrait 0 as well, and so do members 0 and 13.
  gBattleUnits[12].unitType = -3;
  EXPECT_EQ(ClassPortrait(12), 0);
  EXPECT_EQ(ClassPortrait(0), 0);
  EXPECT_EQ(ClassPortrait(13), 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
