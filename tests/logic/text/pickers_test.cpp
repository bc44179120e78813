/*
 * Tests the item picker, the spell picker and the status chooser. Each one runs as a pool object
 * driven frame by frame, and the fixture resets the globals it touches and records every service
 * call into gPickerCalls through gServiceListener. A test sets up unit 1, spawns an object
 * pointing at it and runs one frame so it opens its windows. It then checks the recorded
 * OpenTextBox and print arguments, the icon sprites and globals such as actionDone, currentSpell
 * and gInputLocked. A confirm or cancel takes one more frame to reach a screen, because each frame
 * publishes the window answer before it runs the objects.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/balance/tactical_mode.h"
#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/units/party_roster.h"
#include "logic/units/unit_types.h"
#include "logic/units/spells.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/service_trace.h"
#include "logic/text/pickers.h"
#include "logic/text/portraits.h"
#include "logic/text/status_screens.h"
#include "logic/text/text_boxes.h"
#include "logic/text/text_tables.h"
#include "logic/text/unit_panels.h"
#include "logic/text/window_answer.h"
#include "logic/text/windows.h"
#include "tests/logic/render/ot_capture.h"

// Gives the status-chooser suite an edition-specific name, as is done for Pickers below.
#define StatusChooserTest KS_EDITION_NAME(StatusChooser)

namespace KS_EDITION_NS {
namespace {

// One recorded service call: its name, its arguments in order, and its text, or "" when there is
// none.
struct Call {
  std::string name;
  std::vector<int> args;
  std::string text;
};
// Global because the listener is a plain function pointer and cannot capture the fixture.
std::vector<Call> gPickerCalls;
void RecordPickerCall(const ServiceCall& c) {
  gPickerCalls.push_back({c.name, std::vector<int>(c.args, c.args + c.argCount), c.text ? c.text : ""});
}

// Keeps the recorded order, so back() is the latest call of that name.
std::vector<Call> CallsNamed(const char* name) {
  std::vector<Call> out;
  for (const Call& c : gPickerCalls)
    if (c.name == name) out.push_back(c);
  return out;
}

// The box OpenTextBox built for window `id` last: its arguments.
std::vector<int> LastBox(int id) {
  // Stays empty when no box with this id was opened; a later box replaces an earlier one.
  std::vector<int> last;
  for (const Call& c : CallsNamed("OpenTextBox"))
    if (c.args[0] == id) last = c.args;
  return last;
}

// Freed objects have kind 0, so only live objects of `kind` are counted.
int Live(u16 kind) {
  int n = 0;
  for (const GameObject& o : ObjectPool) n += o.kind == kind;
  return n;
}

// The name printer of full-width item names in each edition.
const char* kItemPrinter = kJapanese ? "PrintWindowText" : "PrintWindowSjisText";

// Shared by both suites: a unit, the frame loop and the answer presses.
class PickerFixture : public ::testing::Test {
 protected:
  // Tests with cases call SetUp again for each case, so the call log and unit 1 start fresh each
  // time and LastBox sees only that case.
  void SetUp() override {
    ClearAllObjects();
    ClearUnits();
    std::memset(&gState, 0, sizeof gState);
    focusWindow = 0;
    WindowAnswer = pendingWindowAnswer = 0;
    gInputLocked = 0;
    actionDone = 0;
    currentSpell = 0;
    gTacticalMode = 0;
    gPickerCalls.clear();
    gServiceListener = RecordPickerCall;
    // Every battle unit is blanked; the tests use slot 1 as id 1 on side 1.
    for (BattleUnit& b : gBattleUnits) b = BattleUnit{};
    u = &gBattleUnits[1];
    u->id = 1;
    u->side = 1;
  }
  // Unhooks the recorder so later suites' calls are not logged into gPickerCalls.
  void TearDown() override { gServiceListener = nullptr; }

  static void Frame(u32 pressed = 0) {
    // A press lasts one frame, since each later Frame() writes the pad again.
    gPadPressed = pressed;
    StartCaptureFrame();
    PublishWindowAnswer(nullptr);
    RunObjects();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Moves the focused window's cursor down `downs` lines and confirms (or
  // cancels); the answer reaches the screens in the frame after.
  static void Answer(int downs, u32 button = PAD_CIRCLE) {
    for (int i = 0; i < downs; ++i) Frame(PAD_DOWN);
    Frame(button);
    Frame();
  }
  // Returns the new object with only its kind set. Tests set the picker's unit before its first
  // frame runs.
  GameObject* Spawn(u16 kind) {
    GameObject* o = SpawnObject();
    o->kind = kind;
    return o;
  }
  BattleUnit* u = nullptr;
};

#define Pickers KS_EDITION_NAME(Pickers)
class Pickers : public PickerFixture {};

TEST_F(Pickers, TheItemPickerGreysWhatCannotBeUsedAndTakesWhatCan) {
  // Item 81 maps to spell 4; item 5 has no entry and so cannot be used.
  gItemSpell[81] = 4;  // usable; item 5 is not
  u->carriedItems[0] = 5;
  u->carriedItems[1] = 81;
  // An open terrain window 30, to check that the picker closes it.
  OpenWindowDefault(30);
  GameObject* picker = Spawn(KIND_ITEM_PICKER);
  ObjectView<Picker>(picker)->unit = u;
  Frame();
  EXPECT_EQ(FindListWindow(30), nullptr) << "the terrain window closes";
  ASSERT_NE(FindListWindow(56), nullptr);
  // The last argument is the box's line count, 2 for two slots, as in the spell boxes below.
  EXPECT_EQ(LastBox(56), (std::vector<int>{56, 0, 50, 136, 54, 70, 93, 0, 2}));
  EXPECT_EQ(focusWindow, 56);
  EXPECT_EQ(gInputLocked, 1);
  std::vector<std::vector<int>> printed;
  for (const Call& c : CallsNamed(kItemPrinter)) printed.push_back(c.args);
  // The fifth argument 1 greys item 5. The names sit 18 apart at y 60 and 78.
  EXPECT_EQ(printed, (std::vector<std::vector<int>>{{28, 60, 20, 0, 1}, {28, 78, 20, 0, 0}})) << "item 5 greyed";
  std::vector<std::vector<int>> icons;
  for (const GameObject& o : ObjectPool)
    if (o.kind == KIND_ICON_SPRITE) icons.push_back({o.x, o.y, ObjectView<SpriteDrawFields>(&o)->spriteId});
  // Icon sprites are 727 plus the item (732 and 808), 18 apart, beside the names.
  EXPECT_EQ(icons, (std::vector<std::vector<int>>{{79, 103, 732}, {79, 121, 808}}));

  Answer(0);  // item 5: nothing happens
  EXPECT_EQ(picker->kind, KIND_ITEM_PICKER);
  EXPECT_EQ(actionDone, 0);
  EXPECT_EQ(currentSpell, 0);
  // One line down and confirm picks item 81: its spell and slot are published, the slot is emptied
  // and input is unlocked.
  Answer(1);
  EXPECT_EQ(picker->kind, 0);
  EXPECT_EQ(actionDone, PICKER_CHOSEN);
  EXPECT_EQ(currentSpell, 4);
  EXPECT_EQ(gState.pickedItem, 81);
  EXPECT_EQ(gState.pickedItemSlot, 1);
  EXPECT_EQ(u->carriedItems[1], 0) << "taken out of its slot";
  EXPECT_EQ(gInputLocked, 0);
  for (int id : {56, 60, 61}) EXPECT_EQ(FindListWindow(id), nullptr) << id;
  EXPECT_EQ(Live(KIND_ICON_SPRITE), 0);
}

TEST_F(Pickers, ACancelAnswersOneAndKeepsTheInputLocked) {
  // Covers both kinds; SetUp is rerun so each kind starts from a blank unit and log.
  for (u16 kind : {KIND_ITEM_PICKER, KIND_SPELL_PICKER}) {
    SCOPED_TRACE(kind);
    SetUp();
    u->spells[0] = 3;
    u->carriedItems[0] = 81;
    GameObject* picker = Spawn(kind);
    ObjectView<Picker>(picker)->unit = u;
    Frame();
    Answer(0, PAD_CROSS);
    EXPECT_EQ(picker->kind, 0);
    EXPECT_EQ(actionDone, PICKER_CANCELLED);
    EXPECT_EQ(gInputLocked, 1);
    // Window 62 is the spell picker's magic-point box.
    for (int id : {56, 60, 61, 62}) EXPECT_EQ(FindListWindow(id), nullptr) << id;
    EXPECT_EQ(Live(KIND_ICON_SPRITE), 0);
  }
}

TEST_F(Pickers, TheDescriptionFollowsTheHighlightedEntry) {
  static const char kFirst[] = "FIRST", kSecond[] = "SECOND";
  gItemDescriptions[81] = kFirst;
  gItemDescriptions[82] = kSecond;
  u->carriedItems[0] = 81;
  u->carriedItems[1] = 82;
  GameObject* picker = Spawn(KIND_ITEM_PICKER);
  ObjectView<Picker>(picker)->unit = u;
  auto recomposes = [&] {
    // Starts at -1 so the box's first opening is not counted as a recompose.
    int n = -1;  // the box's opening
    for (const Call& c : CallsNamed("OpenTextBox")) n += c.args[0] == 60;
    return n;
  };
  Frame();
  EXPECT_EQ(LastBox(60), (std::vector<int>{60, 0, 0, 288, 36, 14, 192, 0, 0}));
  EXPECT_NE(FindListWindow(61), nullptr);
  Frames(3);
  // Three idle frames add one recompose and no more.
  EXPECT_EQ(recomposes(), 1) << "described once, then kept";
  // The recomposed box's sixth argument differs from the opening's 14 outside the Japanese
  // edition.
  EXPECT_EQ(LastBox(60)[5], kJapanese ? 14 : 4) << "where the box is composed again";
  Frame(PAD_DOWN);
  Frames(2);
  EXPECT_EQ(recomposes(), 2);
  // With two entries a second down press wraps to the first, and that still recomposes once.
  Frame(PAD_DOWN);  // wraps back to the first
  Frames(2);
  EXPECT_EQ(recomposes(), 3);
}

// The descriptions come with the data file: a loaded text is what the
// pickers describe (a record that fills its width read only that far), an
// empty record keeps what the table had.
TEST_F(Pickers, TheDataFilesDescriptionsAreTheOnesDescribed) {
  static const char kEarlier[] = "EARLIER";
  std::memset(gSpellDescriptionText, 0, sizeof gSpellDescriptionText);
  std::memset(gItemDescriptionText, 0, sizeof gItemDescriptionText);
  std::strcpy(gSpellDescriptionText[3], "Spell 03 of the disc.");
  // A record with no terminator. The loaded description comes out DESCRIPTION_TEXT_SIZE - 1 long.
  std::memset(gSpellDescriptionText[4], 'A', DESCRIPTION_TEXT_SIZE);
  std::strcpy(gItemDescriptionText[81], "Item 81 of the disc.");
  // Record 5 stays all zero, so the same pointer (compared as a pointer below) must survive
  // SetUpDescriptions.
  gSpellDescriptions[5] = kEarlier;
  SetUpDescriptions();
  EXPECT_STREQ(gSpellDescriptions[3], "Spell 03 of the disc.");
  EXPECT_EQ(std::strlen(gSpellDescriptions[4]), static_cast<std::size_t>(DESCRIPTION_TEXT_SIZE - 1));
  EXPECT_EQ(gSpellDescriptions[5], kEarlier);
  EXPECT_STREQ(gItemDescriptions[81], "Item 81 of the disc.");
}

TEST_F(Pickers, ItemsPastTheTablesAreNeitherNamedNorUsable) {
  // Item 120 lies beyond the tables: no name is printed for it and confirming it does nothing.
  u->carriedItems[0] = 120;
  GameObject* picker = Spawn(KIND_ITEM_PICKER);
  ObjectView<Picker>(picker)->unit = u;
  Frame();
  EXPECT_EQ(CallsNamed(kItemPrinter).size(), 1u) << "only the empty second slot's name";
  Answer(0);
  EXPECT_EQ(picker->kind, KIND_ITEM_PICKER);
  EXPECT_EQ(currentSpell, 0);
  bool emptyIcon = false;
  for (const GameObject& o : ObjectPool)
    emptyIcon |= o.kind == KIND_ICON_SPRITE && o.y == 103 && ObjectView<SpriteDrawFields>(&o)->spriteId == 727;
  EXPECT_TRUE(emptyIcon);
}

TEST_F(Pickers, ANameThatFillsItsRecordIsReadOnlyThatFar) {
  // A full-width name without its end, the next record right behind it.
  for (int i = 0; i < ITEM_NAME_SJIS_SIZE; i += 2) {
    gItemNamesSjis[81][i] = '\x82';
    if (i + 1 < ITEM_NAME_SJIS_SIZE) gItemNamesSjis[81][i + 1] = '\x60';
  }
  // A different pair in record 82, so any read past 81's end would show in the printed text.
  std::memcpy(gItemNamesSjis[82], "\x82\x61\x82\x61", 5);
  u->carriedItems[0] = 81;
  ObjectView<Picker>(Spawn(KIND_ITEM_PICKER))->unit = u;
  Frame();
  const std::vector<Call> names = CallsNamed(kItemPrinter);
  ASSERT_FALSE(names.empty());
  // The printed name is exactly one record long.
  EXPECT_EQ(names[0].text.size(), static_cast<std::size_t>(ITEM_NAME_SJIS_SIZE));
  EXPECT_EQ(names[0].text.find("\x82\x61"), std::string::npos) << "nothing of the next record";
}

TEST_F(Pickers, SpellListsSitLowerTheShorterTheyAre) {
  struct Case {
    int spells;
    std::vector<int> box;
    int cursorTop, firstY;
  };
  // The seventh box argument drops 9 per spell (100 - 9n: 91 for one, 10 for ten). In every case
  // firstY is cursorTop + 51.
  const Case cases[] = {
      {0, {56, 0, 50, 144, 18, 70, 100, 0, 0}, 9, -1},
      {1, {56, 0, 50, 144, 36, 70, 91, 0, 1}, 9, 60},
      {2, {56, 0, 50, 144, 54, 70, 82, 0, 2}, 10, 61},
      {6, {56, 0, 50, 144, 126, 70, 46, 0, 6}, 12, 63},
      {7, {56, 0, 50, 144, 136, 70, 37, 0, 7}, 9, 60},
      {10, {56, 0, 50, 144, 190, 70, 10, 0, 10}, 10, 61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spells);
    SetUp();
    for (int k = 0; k < c.spells; ++k) u->spells[k] = static_cast<u8>(k + 1);
    // Enough magic points that no spell is greyed.
    u->mp = 99;
    ObjectView<Picker>(Spawn(KIND_SPELL_PICKER))->unit = u;
    Frame();
    EXPECT_EQ(LastBox(56), c.box);
    EXPECT_EQ(FindListWindow(56)->cursorTop, c.cursorTop);
    std::vector<Call> names;
    // Spell names are printed with first argument 12.
    for (const Call& call : CallsNamed("PrintWindowText"))
      if (call.args[0] == 12) names.push_back(call);
    ASSERT_EQ(names.size(), static_cast<std::size_t>(c.spells));
    if (c.spells) {
      EXPECT_EQ(names[0].args[1], c.firstY);
      // Names stand 17 apart, so the last is at firstY + 17 * (spells - 1).
      EXPECT_EQ(names.back().args[1], c.firstY + 17 * (c.spells - 1));
    }
  }
}

TEST_F(Pickers, AnUnaffordableSpellIsGreyedAndNeverChosen) {
  SpellRecords[3].mpCost = 4;
  SpellRecords[5].mpCost = 9;
  u->spells[0] = 5;
  u->spells[1] = 3;
  // 6 points: spell 3 (cost 4) is affordable and spell 5 (cost 9) is not.
  u->mp = 6;
  GameObject* picker = Spawn(KIND_SPELL_PICKER);
  ObjectView<Picker>(picker)->unit = u;
  Frame();
  std::vector<Call> names;
  for (const Call& call : CallsNamed("PrintWindowText"))
    if (call.args[0] == 12) names.push_back(call);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].args[4], 1) << "spell 5 greyed";
  EXPECT_EQ(names[1].args[4], 0);
  // The magic-point box: full-width "MP" and two digits.
  EXPECT_EQ(LastBox(62), (std::vector<int>{62, 400, 200, 72, 36, 214, 140, 0, 0}));
  // In each edition the MP text goes through the printer used for item names, with first argument
  // 404.
  const std::vector<Call> mp = CallsNamed(kJapanese ? "PrintWindowText" : "PrintWindowSjisText");
  bool shown = false;
  for (const Call& c : mp) shown |= c.args[0] == 404 && c.text == "\x82\x6C\x82\x6F\x81\x40\x82\x55";
  EXPECT_TRUE(shown);
  // Confirming the unaffordable first line leaves the picker open and no spell set.
  Answer(0);
  EXPECT_EQ(picker->kind, KIND_SPELL_PICKER);
  EXPECT_EQ(currentSpell, 0);
  // The second line, spell 3, is chosen, and the MP box closes with the picker.
  Answer(1);
  EXPECT_EQ(picker->kind, 0);
  EXPECT_EQ(currentSpell, 3);
  EXPECT_EQ(actionDone, PICKER_CHOSEN);
  EXPECT_EQ(FindListWindow(62), nullptr);
}

TEST_F(Pickers, TheFullListPagesThroughEverySpell) {
  struct Case {
    const char* what;
    u32 debug;
    int weapon, tactical;
    bool full;
  };
  // The full list comes from debug mode or weapon 84 in equipment slot 2 outside Tactical Mode.
  // Weapon 83 never gives it.
  const Case cases[] = {
      {"debug mode", 1, 0, 0, true},
      {"the blade", 0, 84, 0, true},
      {"the blade in Tactical Mode", 0, 84, 1, false},
      {"another weapon", 0, 83, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    gState.debugMode = c.debug;
    gTacticalMode = c.tactical;
    u->equipment[2] = static_cast<u16>(c.weapon);
    u->spells[0] = 1;
    u->mp = 99;
    GameObject* picker = Spawn(KIND_SPELL_PICKER);
    ObjectView<Picker>(picker)->unit = u;
    Frame();
    // The full list opens 190 high, the same as ten spells; otherwise one spell gives 36.
    EXPECT_EQ(LastBox(56)[4], c.full ? 190 : 36);
    if (!c.full) continue;
    // Eight right presses are more than enough to reach the last page, where paging stops.
    for (int i = 0; i < 8; ++i) Frame(PAD_RIGHT);
    EXPECT_EQ(ObjectView<Picker>(picker)->page, SPELL_PAGE_LAST) << "stops at the last page";
    // The last argument is the page's line count: 10 on the last page, 8 on the one before.
    EXPECT_EQ(LastBox(56)[8], 10);
    Frame(PAD_LEFT);
    EXPECT_EQ(LastBox(56)[8], 8) << "the box after a left press";
    Answer(1);
    EXPECT_EQ(currentSpell, 52) << "page 5, line 2";
  }
}

class StatusChooserTest : public PickerFixture {
 protected:
  // A chooser for u; paging 1 turns on the left and right answers and their arrows.
  GameObject* Chooser(int paging = 0) {
    GameObject* o = Spawn(KIND_STATUS_CHOOSER);
    StatusChooser* c = ObjectView<StatusChooser>(o);
    c->unit = u;
    c->paging = static_cast<u8>(paging);
    return o;
  }
};

TEST_F(StatusChooserTest, TheMenuHasTheRowsTheUnitNeeds) {
  struct Case {
    bool spells, items;
    const char* text;
    int height;
  };
  const Case cases[] = {
      {false, false, nullptr, 0},
      {true, false, kJapanese ? "\x94\x5c\x97\xcd\x96\x82\x96\x40" : "Skill\nSpell", 54},
      {false, true, kJapanese ? "\x94\x5c\x97\xcd\x8e\x9d\x95\xa8" : "Skill\nItems", 54},
      {true, true, kJapanese ? "\x94\x5c\x97\xcd\x96\x82\x96\x40\x8e\x9d\x95\xa8" : "Skill\nSpell\nItems", 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    SetUp();
    u->unitType = 7;
    // The unit's type 7 maps to portrait 55, which the face must show.
    UnitPortraitTable[7] = 55;
    if (c.spells) u->spells[0] = 2;
    if (c.items) u->carriedItems[1] = 9;
    Chooser();
    Frame();
    EXPECT_NE(FindListWindow(32), nullptr);
    // Focus moves to window 60 even in the first case, where no window 60 opens.
    EXPECT_EQ(focusWindow, 60);
    const GameObject* face = FindKind(KIND_FIXED_PORTRAIT);
    ASSERT_FALSE(IsDummyObject(face));
    EXPECT_EQ(ObjectView<FixedPortrait>(face)->portraitId, 55);
    // The face takes the last pool slot rather than the first free one.
    EXPECT_EQ(face, &ObjectPool[OBJECT_POOL_SIZE - 1]) << "from the top of the pool";
    if (!c.text) {
      EXPECT_EQ(FindListWindow(60), nullptr);
      continue;
    }
    EXPECT_EQ(LastBox(60), (std::vector<int>{60, 316, 0, kJapanese ? 48 : 64, c.height, kJapanese ? 242 : 241, 90, 0,
                                             c.height == 72 ? 3 : 2}));
    EXPECT_EQ(CallsNamed("PrintWindowText").back().text, c.text);
    EXPECT_NE(FindListWindow(60), nullptr);
  }
}

TEST_F(StatusChooserTest, TheMenuCursorSwitchesTheDetailListLive) {
  u->spells[0] = 2;
  u->spells[1] = 4;
  u->carriedItems[0] = 9;
  u->carriedItems[1] = 12;
  Chooser();
  Frame();
  auto shown = [] {
    // Status window 32, detail window 61, and whether the face is live.
    return std::vector<bool>{FindListWindow(32) != nullptr, FindListWindow(61) != nullptr,
                             !IsDummyObject(FindKind(KIND_FIXED_PORTRAIT))};
  };
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, true}));
  Frame(PAD_DOWN);
  // The chooser sees the cursor's new line only in the frame after the press.
  Frame();  // the chooser sees the new line
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false})) << "the spells";
  EXPECT_EQ(LastBox(61), (std::vector<int>{61, 0, 50, 144, 54, 70, 82, 0, 0}));
  EXPECT_EQ(Live(KIND_ICON_SPRITE), 0);
  Frame(PAD_DOWN);
  Frame();
  // Two items give the same box as two spells.
  EXPECT_EQ(LastBox(61), (std::vector<int>{61, 0, 50, 144, 54, 70, 82, 0, 0})) << "the items: two of them";
  EXPECT_EQ(Live(KIND_ICON_SPRITE), 2);
  // The second item's name is at y 78.
  EXPECT_EQ(CallsNamed(kItemPrinter).back().args[1], 78);
  Frame(PAD_UP);
  Frame();
  EXPECT_EQ(Live(KIND_ICON_SPRITE), 0) << "back to the spells";
  Frame(PAD_UP);
  Frame();
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, true})) << "Skill restores the status";
  EXPECT_EQ(Live(KIND_ICON_SPRITE), 3) << "the status window's icons";
  EXPECT_EQ(actionDone, 0) << "nothing is confirmed";
}

TEST_F(StatusChooserTest, CrossClosesAndPagingAnswersLeftAndRight) {
  struct Case {
    int paging;
    u32 button;
    s32 answer;  // 0: still open
  };
  const Case cases[] = {
      {0, PAD_CROSS, STATUS_CHOOSER_CLOSED}, {1, PAD_LEFT, STATUS_CHOOSER_PREVIOUS},
      {1, PAD_RIGHT, STATUS_CHOOSER_NEXT},   {0, PAD_LEFT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.paging) + " " + std::to_string(c.button));
    SetUp();
    u->carriedItems[0] = 9;
    GameObject* o = Chooser(c.paging);
    Frame();
    // The second frame draws the arrows this test counts in PrimBuffer[0]'s order table.
    Frame();
    int arrows = 0;
    for (const LinkedQuad& q : CaptureOt(PrimBuffer[0].ot))
      arrows += (q.quad->x0 > q.quad->x1 && q.quad->x0 <= 33) || (q.quad->x0 >= 287 && q.quad->x1 <= 313);
    EXPECT_EQ(arrows, c.paging ? 2 : 0);
    // The chooser answers within the press's own frame, with no extra frame after it.
    Frame(c.button);
    EXPECT_EQ(actionDone, c.answer);
    if (c.answer == 0) {
      EXPECT_EQ(o->kind, KIND_STATUS_CHOOSER);
      continue;
    }
    EXPECT_EQ(o->kind, 0);
    // Its windows and sprites are gone one frame later.
    Frame();
    for (int id : {32, 60, 61}) EXPECT_EQ(FindListWindow(id), nullptr) << id;
    EXPECT_EQ(Live(KIND_FIXED_PORTRAIT), 0);
    EXPECT_EQ(Live(KIND_ICON_SPRITE), 0);
  }
}

TEST_F(StatusChooserTest, ThePartyScreenPagesThroughTheMembersOnTheMap) {
  // Members 1, 3 and 5 are present in the roster, but only 1 and 5 have a unit on the map.
  for (int member : {1, 3, 5}) PartyRoster[member].present = 1;
  // Members 5 and 1 stand on the map (in that record order); member 3 does not.
  gBattleUnits[4] = {};
  gBattleUnits[4].id = 4;
  gBattleUnits[4].characterId = 5;
  gBattleUnits[6].id = 6;
  gBattleUnits[6].characterId = 1;
  gBattleUnits[1].characterId = 20;  // not a member
  GameObject* list = Spawn(KIND_STATUS_MEMBERS);
  Frame();
  EXPECT_EQ((std::vector<int>{StatusMemberList[0], StatusMemberList[1], StatusMemberList[2]}),
            (std::vector<int>{6, 4, 0})) << "roster order";
  auto shownUnit = [] {
    const GameObject* c = FindKind(KIND_STATUS_CHOOSER);
    return IsDummyObject(c) ? -1 : static_cast<int>(ObjectView<StatusChooser>(c)->unit - gBattleUnits);
  };
  // The chooser opens on the first listed unit, with paging on.
  Frame();
  EXPECT_EQ(shownUnit(), 6);
  EXPECT_EQ(ObjectView<StatusChooser>(FindKind(KIND_STATUS_CHOOSER))->paging, 1);
  // Paging wraps both ways, from the first unit to the last and back.
  Frame(PAD_LEFT);  // from the first to the last
  Frames(2);
  EXPECT_EQ(shownUnit(), 4);
  Frame(PAD_RIGHT);  // from the last to the first
  Frames(2);
  EXPECT_EQ(shownUnit(), 6);
  // Cross ends the whole party screen, and the list object is freed.
  Frame(PAD_CROSS);
  Frame();
  EXPECT_EQ(actionDone, STATUS_MEMBERS_ENDED);
  EXPECT_EQ(list->kind, 0);
}

// The carried-items box keeps its frame whole with any number of items: its
// bottom row (each of its 9 lines, every cell) is the frame's bottom pieces
// as the box composed them; an empty slot's name (eight full-width spaces,
// as the item tables hold it) must not be printed over it.
TEST_F(StatusChooserTest, TheCarriedItemsBoxKeepsItsBottomFrameRowWhole) {
  // Every font-sheet word tells its cell and line: line << 8 | code.
  for (int c = 0; c < 256; ++c)
    for (int line = 0; line < 9; ++line)
      for (int k = 0; k < 2; ++k)
        gVram[(FONT_SHEET_Y + 9 * (c >> 5) + line) * 1024 + FONT_SHEET_X + 2 * (c & 31) + k] =
            static_cast<u16>(line << 8 | c);
  // The item-name table is global; this copy is written back after the last case.
  std::vector<char> names(sizeof gItemNamesSjis);
  std::memcpy(names.data(), gItemNamesSjis, names.size());
  for (int i = 0; i + 1 < ITEM_NAME_SJIS_SIZE; i += 2) {
    gItemNamesSjis[0][i] = '\x81';
    gItemNamesSjis[0][i + 1] = '\x40';
  }
  gItemNamesSjis[0][ITEM_NAME_SJIS_SIZE - 1] = '\0';
  // Names for items 9 and 12, so each case can fill zero, one or two lines.
  std::memcpy(gItemNamesSjis[9], "\x82\x60\x82\x61", 5);
  std::memcpy(gItemNamesSjis[12], "\x82\x62\x82\x63", 5);
  struct Case {
    int first, second, lines;  // the box's lines of items
  };
  const Case cases[] = {{0, 0, 0}, {9, 0, 1}, {0, 12, 1}, {9, 12, 2}};
  // The box's text area begins at x 512, y 50 in VRAM, with 18 cells of 8 pixels, each 2 words
  // wide.
  constexpr int kTextX = 512, kTextY = 50, kCells = 144 / 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "items " << c.first << ", " << c.second);
    u->carriedItems[0] = static_cast<u16>(c.first);
    u->carriedItems[1] = static_cast<u16>(c.second);
    ShowCarriedItemsWindow(u, 61);
    // Two 9-line rows per line of items, plus the top rows. Two items give 6 rows and a bottom row
    // at y 95.
    const int rows = 2 * (c.lines + 1);  // of 9 lines, 18 lines a line of items
    const int top = kTextY + 9 * (rows - 1);
    int wrong = 0;
    std::string first;
    for (int line = 0; line < 9; ++line)
      for (int x = 0; x < 2 * kCells; ++x) {
        const int cell = x / 2;
        // The first cell, the last cell and the cells between each expect their own piece code.
        const u16 piece = cell == 0 ? 0xA1 : cell == kCells - 1 ? 0xA3 : 0xA2;
        if (gVram[(top + line) * 1024 + kTextX + x] == (line << 8 | piece)) continue;
        // Only the first wrong word is named in the failure message; the rest are just counted.
        if (wrong++ == 0) first = "line " + std::to_string(line) + ", word " + std::to_string(x);
      }
    EXPECT_EQ(wrong, 0) << "words of the bottom row not its frame pieces', the first at " << first;
  }
  std::memcpy(gItemNamesSjis, names.data(), names.size());
}

TEST_F(StatusChooserTest, WithoutMembersOnTheMapThePartyScreenEndsAtOnce) {
  // Member 2 is present, but after SetUp no unit on the map carries that character.
  PartyRoster[2].present = 1;
  GameObject* list = Spawn(KIND_STATUS_MEMBERS);
  Frame();
  // The screen ends in its first frame without spawning a chooser.
  EXPECT_EQ(actionDone, STATUS_MEMBERS_ENDED);
  EXPECT_EQ(list->kind, 0);
  EXPECT_EQ(Live(KIND_STATUS_CHOOSER), 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
