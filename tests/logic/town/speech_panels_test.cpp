// The speech panels: one portrait per panel whatever is opened in it, the
// window the portrait follows, where each move puts a panel's two windows,
// the message call, and the party's item tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/edition.h"
#include "logic/units/party_roster.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/service_trace.h"
#include "logic/text/windows.h"
#include "logic/town/speech_panels.h"

#define SpeechPanels KS_EDITION_NAME(SpeechPanels)

namespace KS_EDITION_NS {
namespace {

// The fixture turns every service call reported through gServiceListener into a "Name(a,b,...)"
// string; the static self_ lets the static Record callback reach the running fixture's call list.
class SpeechPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    // self_ has to be set before the listener is installed, because Record dereferences it on the
    // first reported call.
    self_ = this;
    gServiceListener = Record;
  }
  // Clearing the listener keeps calls made after this test from reaching a fixture that no longer
  // exists.
  void TearDown() override { gServiceListener = nullptr; }

  // The calls of one service, as "Name(a,b,...)".
  std::vector<std::string> Calls(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& c : calls_)
      if (c.compare(0, name.size() + 1, name + "(") == 0) out.push_back(c);
    return out;
  }
  void ClearCalls() { calls_.clear(); }

  // A panel's box and frame windows, open (kind 5) as the screens open them.
  static void OpenPanelWindows(int box) {
    // The top panel's box sits at y 0 and any other box at y 100; these are the arguments the
    // first test expects to see reopened.
    OpenTextBox(box, 0, box == TOP_PANEL_BOX ? 0 : 100, 312, 90, 4, -390, 1, 0);
    OpenWindowEx(box, 0, 1, 50, 0, 0);
    // A panel's frame window is always box + 1, so the top panel uses 65 and 66, as the move test
    // expects.
    OpenWindowEx(box + 1, 0, 1, 50, 0, 0);
  }
  static std::vector<Portrait*> Portraits() {
    std::vector<Portrait*> out;
    for (GameObject& o : ObjectPool)
      if (o.kind == KIND_PORTRAIT) out.push_back(ObjectView<Portrait>(&o));
    return out;
  }
  static GameObject* SpriteChild() {
    GameObject* o = SpawnObject();
    o->kind = KIND_SPRITE_OBJECT;
    return o;
  }

 private:
  static void Record(const ServiceCall& c) {
    std::string text = std::string(c.name) + "(";
    // Arguments are joined by commas with no spaces, so a call with no arguments records as
    // "Name()".
    for (int i = 0; i < c.argCount; ++i) text += (i ? "," : "") + std::to_string(c.args[i]);
    self_->calls_.push_back(text + ")");
  }
  static inline SpeechPanels* self_ = nullptr;
  std::vector<std::string> calls_;
};

TEST_F(SpeechPanels, ASecondSpeakerTakesOverThePanelsPortraitAndDropsItsSprites) {
  gState.primary = 7;
  OpenPanelWindows(TOP_PANEL_BOX);
  OpenPanelWindows(BOTTOM_PANEL_BOX);
  ClearCalls();
  GameObject* first = OpenPortraitBox(589, PANEL_TOP);
  ASSERT_EQ(first->kind, KIND_PORTRAIT);
  EXPECT_EQ(first, &ObjectPool[OBJECT_POOL_SIZE - 1]) << "taken from the top of the pool";
  // As the running portrait leaves it: its three sprites, a later step.
  Portrait* p = ObjectView<Portrait>(first);
  // Giving the portrait three real sprite objects lets the take-over below show that they are
  // freed, not merely unlinked.
  GameObject* sprites[3] = {p->face = SpriteChild(), p->mouth = SpriteChild(), p->eyes = SpriteChild()};
  p->step = 5;
  p->step2 = 3;

  GameObject* bottom = OpenPortraitBox(4, PANEL_BOTTOM);
  EXPECT_NE(bottom, first) << "the other panel has its own portrait";
  EXPECT_EQ(sprites[0]->kind, KIND_SPRITE_OBJECT) << "another panel's speaker leaves this one alone";

  // A new speaker on the same panel reuses the panel's portrait object, resets its steps and drops
  // its sprites; the bottom panel's portrait is untouched.
  GameObject* second = OpenPortraitBox(17, PANEL_TOP);
  EXPECT_EQ(second, first);
  for (GameObject* s : sprites) EXPECT_EQ(s->kind, 0) << "the old sprites are freed at once";
  EXPECT_EQ(p->face, nullptr);
  EXPECT_EQ(p->step, 0);
  EXPECT_EQ(p->step2, 0);
  EXPECT_EQ(p->portraitId, 17);
  EXPECT_EQ(Portraits().size(), 2u);
  // Each portrait opening reopens its panel's box: 65 at y 0 for the top panel and 67 at y 100 for
  // the bottom, with the same box size for both.
  EXPECT_EQ(Calls("OpenTextBox"),
            (std::vector<std::string>{"OpenTextBox(65,0,0,312,90,4,-390,1,0)", "OpenTextBox(67,0,100,312,90,4,540,1,0)",
                                      "OpenTextBox(65,0,0,312,90,4,-390,1,0)"}));
}

TEST_F(SpeechPanels, ThePortraitFollowsTheShopWindowInTheShopElseItsPanelsBox) {
  struct Case {
    u32 primary;
    u8 position;
    int follows;  // window id, 0: none
    s16 dx, dy;
  } cases[] = {
      {7, PANEL_TOP, TOP_PANEL_BOX, -100, -24},    {7, PANEL_BOTTOM, BOTTOM_PANEL_BOX, 116, -24},
      {8, PANEL_BOTTOM, BOTTOM_PANEL_BOX, 116, -24}, {5, PANEL_TOP, 52, -100, -24},
      {5, PANEL_BOTTOM, 52, 116, -24},              {9, PANEL_TOP, 0, -100, -24},
  };
  // In state 5 the portrait follows window 52 on either panel, in states 7 and 8 its own panel's
  // box, and in state 9 nothing; the offset depends only on the panel, for example (-100,-24) on
  // top and (116,-24) at the bottom.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.primary << " panel " << int(c.position));
    ClearAllObjects();
    gState.primary = c.primary;
    if (c.follows) {
      // Window 51 is opened first so that a lookup returning the first open window would pick the
      // wrong one.
      OpenTextBox(51, 256, 0, 104, 126, 10, 16, 0, 6);  // a box window that is no panel's
      OpenWindowEx(51, 0, 1, 0, 0, 0);
      OpenTextBox(c.follows, 0, 0, 200, 90, 4, 20, 1, 0);
      OpenWindowEx(c.follows, 0, 1, 50, 0, 0);
    }
    const Portrait* p = ObjectView<Portrait>(OpenPortraitBox(62, c.position));
    const GameObject* want = c.follows ? AsObject(FindListWindow(c.follows)) : nullptr;
    EXPECT_EQ(p->follow, want);
    EXPECT_EQ(p->box, c.position);
    EXPECT_EQ(p->followOffset[0], c.dx);
    EXPECT_EQ(p->followOffset[1], c.dy);
  }
}

TEST_F(SpeechPanels, MovesPutBothWindowsOfAPanelAtItsPlace) {
  struct Case {
    u32 primary;
    void (*move)(int);
    int position;
    int y;
  } cases[] = {
      {7, ShowPortraitPanel, PANEL_TOP, 75},    {8, ShowPortraitPanel, PANEL_BOTTOM, 75},
      {7, PairPortraitPanel, PANEL_TOP, 44},    {8, PairPortraitPanel, PANEL_TOP, 10},
      {5, PairPortraitPanel, PANEL_TOP, 10},    {20, PairPortraitPanel, PANEL_TOP, 10},
      {7, PairPortraitPanel, PANEL_BOTTOM, 140}, {8, PairPortraitPanel, PANEL_BOTTOM, 140},
      {7, HidePortraitPanel, PANEL_TOP, -90},   {7, HidePortraitPanel, PANEL_BOTTOM, 250},
  };
  // Each move puts the box at x 4 and its frame at x 252 on the same y; for example, pairing the
  // top panel gives y 44 in state 7 but y 10 in states 8, 5 and 20.
  for (const Case& c : cases) {
    ClearCalls();
    gState.primary = c.primary;
    c.move(c.position);
    const int box = c.position == PANEL_TOP ? 65 : 67;
    const std::string y = std::to_string(c.y) + ")";
    EXPECT_EQ(Calls("MoveWindow"), (std::vector<std::string>{"MoveWindow(" + std::to_string(box) + ",4," + y,
                                                             "MoveWindow(" + std::to_string(box + 1) + ",252," + y}))
        << "state " << c.primary << " panel " << c.position;
  }
}

TEST_F(SpeechPanels, AMessageClearsBothTextFlagsAndTypesInItsBox) {
  // Box n types in text window 3 + n, so box 2 gives "OpenTextWindow(5,40,128)".
  for (u8 box : {0, 1, 2, 3}) {
    ClearCalls();
    // Both flags start at 1 so that the cleared page signal can be told apart from its starting
    // value.
    gState.textWindowFlags[0] = gState.textWindowFlags[1] = 1;
    ShowMessage(40, box);
    // The default text window closes at once: only the page signal shows
    // that the flags were cleared first.
    EXPECT_EQ(gState.textWindowFlags[1], 0);
    EXPECT_EQ(Calls("OpenTextWindow"), (std::vector<std::string>{"OpenTextWindow(" + std::to_string(3 + box) + ",40,128)"}));
  }
}

TEST_F(SpeechPanels, ItemTestsLookAtTheDepotAndThePresentMembersCarriedItems) {
  // Member 2 is present, carrying 30 and wearing 40; member 5 carries 50 but is not present; the
  // depot holds one of item 60.
  PartyRoster[2] = {};
  PartyRoster[2].present = 1;
  PartyRoster[2].carriedItems[1] = 30;
  PartyRoster[2].equipment[SLOT_WEAPON] = 40;  // equipped, not carried
  PartyRoster[5] = {};
  PartyRoster[5].carriedItems[0] = 50;  // not in the party
  gState.itemTable[60] = 1;
  struct Case {
    int item;
    int carries, has;
  } cases[] = {{30, 1, 1}, {40, 0, 0}, {50, 0, 0}, {60, 0, 1}, {61, 0, 0}, {-1, 0, 0}, {200, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(PartyCarriesItem(c.item), c.carries) << c.item;
    EXPECT_EQ(PartyHasItem(c.item), c.has) << c.item;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
