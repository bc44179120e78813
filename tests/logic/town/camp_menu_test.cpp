// The camp menu opened by a stand-in of the town (state 7) or destination
// (state 6) screen: a cancel does nothing, "Move" hands back, "Items",
// "Save" and "Load" leave 49 frames after their fade with their fields set,
// and the list reopens on the right line.
#include <gtest/gtest.h>

#include <string>

#include "base/edition.h"
#include "logic/battle/battle_entry.h"
#include "logic/core/game_state.h"
#include "logic/text/status_screens.h"
#include "logic/text/windows.h"
#include "logic/town/camp_menu.h"
#include "tests/logic/town/town_screen_test.h"

#define CampMenu KS_EDITION_NAME(CampMenu)

namespace KS_EDITION_NS {
namespace {

using towntest::StateStandIn;

// As the town and destination screens do: set up once, open the camp menu,
// wait for "Move" (secondary 2).
void CampOpener() {
  if (gState.secondary == 0) {
    ClearObjects();
    OpenCampMenu();
    gState.secondary = 1;
  } else if (gState.secondary == 1 && subMenuOpen == 0) {
    gState.secondary = 2;
  }
}

class CampMenu : public towntest::ScreenTest {
 protected:
  StateStandIn town{7, CampOpener};
  StateStandIn destinations{6, CampOpener};

  bool CampMenuLives() const {
    for (const GameObject& o : ObjectPool)
      if (o.kind == KIND_CAMP_MENU) return true;
    return false;
  }
};

TEST_F(CampMenu, ACancelDoesNothingAndMoveHandsBackToTheOpener) {
  h.Enter(7);
  ASSERT_TRUE(RunUntilList(CAMP_WINDOW));
  EXPECT_EQ(LastOpened(CAMP_WINDOW), "OpenWindow(52,0,1,0,0,0,0)");
  EXPECT_EQ(h.CallsNamed("OpenTextBox").back(), "OpenTextBox(52,256,0,104,126,10,16,0,6)");
  if (!kJapanese)
    EXPECT_EQ(h.CallsNamed("PrintWindowText").back(),
              "PrintWindowText(260,11,10,2,0,\"Move\nItems\nStatus\nOptions\nSave\nLoad\")");
  h.Clear();
  h.Cancel(CAMP_WINDOW);
  h.RunFrames(5);
  EXPECT_TRUE(h.calls().empty()) << h.calls().front().text;
  EXPECT_TRUE(CampMenuLives());
  EXPECT_EQ(focusWindow, CAMP_WINDOW);
  EXPECT_EQ(subMenuOpen, 1u);

  h.Answer(CAMP_WINDOW, 1);
  h.RunFrames(2);
  EXPECT_EQ(h.CallTexts(), std::vector<std::string>{"CloseWindow(52)"});
  EXPECT_FALSE(CampMenuLives());
  EXPECT_EQ(subMenuOpen, 0u);
  EXPECT_EQ(gState.secondary, 2u);
  EXPECT_EQ(gState.primary, 7u);
}

TEST_F(CampMenu, ItemsSaveAndLoadLeave49FramesAfterTheFadeWithTheirFields) {
  struct Case {
    u32 opener;
    int line;
    u32 next;
    u8 shopSource, resumeState;
    u32 state6;
  } cases[] = {
      {7, 2, 21, 7, 9, 99},  {6, 2, 21, 6, 9, 99},  // Items: where the item screen returns
      {7, 5, 22, 9, 3, 20},  {6, 5, 22, 9, 2, 28},  // Save: where a load resumes, where saving returns
      {7, 6, 24, 9, 9, 20},  {6, 6, 24, 9, 9, 28},  // Load: only where a cancelled load returns
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "opener " << c.opener << " line " << c.line);
    h.Reset();
    gState.shopSource = gState.resumeState = 9;
    gState.state6 = 99;
    h.Enter(c.opener);
    ASSERT_TRUE(RunUntilList(CAMP_WINDOW));
    h.Answer(CAMP_WINDOW, c.line);
    ASSERT_TRUE(RunUntilCall("FadeScreenOut(2,6)", 3));
    const int fade = FrameOf("FadeScreenOut(2,6)");
    h.RunFrames(fade + 48 - h.frame() + 1);
    EXPECT_EQ(gState.primary, c.opener) << "48 frames after the fade";
    h.RunFrames(1);
    EXPECT_EQ(gState.primary, c.next) << "49 frames after the fade";
    EXPECT_EQ(gState.secondary, 0u);
    EXPECT_EQ(gState.shopSource, c.shopSource);
    EXPECT_EQ(gState.resumeState, c.resumeState);
    EXPECT_EQ(gState.state6, c.state6);
    EXPECT_EQ(campLine, c.line - 1);
    EXPECT_EQ(Count("CloseWindow(52)"), 0) << "the list stays under the fade";
  }
}

TEST_F(CampMenu, TheListReopensOnStatusAndOptionsButANewMenuStartsOnMove) {
  h.Enter(7);
  ASSERT_TRUE(RunUntilList(CAMP_WINDOW));
  h.Answer(CAMP_WINDOW, 3);  // "Status": the default status screen ends at once
  h.RunFrames(2);
  ASSERT_TRUE(RunUntilList(CAMP_WINDOW));
  EXPECT_EQ(actionDone, STATUS_MEMBERS_ENDED);
  EXPECT_EQ(Count("CloseWindow(52)"), 1);
  EXPECT_EQ(LastOpened(CAMP_WINDOW), "OpenWindow(52,0,1,0,0,0,2)");

  h.Answer(CAMP_WINDOW, 4);  // "Options", then cancel the options list
  h.RunFrames(2);
  ASSERT_TRUE(RunUntilList(CAMP_WINDOW));
  EXPECT_EQ(h.CallsNamed("OpenTextBox").back(), "OpenTextBox(52,256,0,104,74,100,80,0,3)") << "the options list";
  h.Cancel(CAMP_WINDOW);
  h.RunFrames(2);
  ASSERT_TRUE(RunUntilList(CAMP_WINDOW));
  EXPECT_EQ(h.CallsNamed("OpenTextBox").back(), "OpenTextBox(52,256,0,104,126,10,16,0,6)") << "the camp list";
  EXPECT_EQ(LastOpened(CAMP_WINDOW), "OpenWindow(52,0,1,0,0,0,3)");

  // Back from another screen, the opener starts again with a new camp menu.
  h.Enter(7);
  h.RunFrames(2);
  ASSERT_TRUE(RunUntilList(CAMP_WINDOW));
  EXPECT_EQ(LastOpened(CAMP_WINDOW), "OpenWindow(52,0,1,0,0,0,0)");
}

}  // namespace
}  // namespace KS_EDITION_NS
