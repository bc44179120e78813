// The story router and the scene set-up on a zeroed game record: the routes
// of every step, the two questions, the steps that touch the party, and the
// line-up the set-up leaves for the event-scene entry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/units/party_roster.h"
#include "logic/units/experience.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/core/service_trace.h"
#include "logic/flow/story_router.h"

namespace KS_EDITION_NS {
namespace {

std::vector<std::string> gRouterCalls;

void RecordRouterCall(const ServiceCall& c) {
  std::string s = std::string(c.name) + "(";
  for (int i = 0; i < c.argCount; ++i) s += (i ? "," : "") + std::to_string(c.args[i]);
  gRouterCalls.push_back(s + ")");
}

void RouteFrom(unsigned step, u8 endFlag = 0) {
  std::memset(&gState, 0, sizeof gState);
  gState.primary = 15;
  gState.secondary = gState.state3 = gState.state4 = 7;
  gState.scene = static_cast<u8>(step);
  gState.sceneEndFlag = endFlag;
  RouteStory();
}

struct RouteCase {
  unsigned step;
  u8 endFlag;
  u32 primary;
  int scene, mapNum, chapter, section, movieIdx, townIndex, destinationScene, destination, pictureIdx;
};

TEST(KS_EDITION_NAME(StoryRouter), RoutesStepsToTheirStates) {
  const RouteCase cases[] = {
      {0, 0, 10, 0, 0, 0, 0, 3, 0, 0, 0, 0},     {1, 0, 30, 1, 10, 1, 1, 0, 0, 0, 0, 0},
      {2, 0, 6, 2, 0, 0, 0, 0, 0, 11, 0, 0},     {3, 0, 7, 3, 0, 0, 0, 0, 2, 0, 0, 0},
      {5, 0, 12, 6, 0, 0, 0, 0, 0, 0, 0, 0},     {14, 0, 20, 14, 0, 0, 0, 0, 9, 0, 0, 0},
      {18, 0, 13, 18, 0, 2, 1, 0, 0, 0, 0, 0},   {25, 0, 18, 26, 0, 0, 0, 0, 0, 0, 0, 0},
      {28, 1, 12, 29, 0, 0, 0, 0, 0, 0, 0, 0},   {28, 0, 6, 28, 0, 0, 0, 0, 0, 24, 9, 0},
      {49, 0, 30, 49, 28, 3, 7, 0, 0, 0, 0, 0},  {71, 0, 3, 71, 35, 5, 2, 0, 0, 0, 0, 0},
      {78, 0, 3, 78, 38, 5, 5, 0, 0, 0, 0, 0},   {83, 0, 13, 83, 0, 6, 1, 0, 0, 0, 0, 4},
      {91, 1, 12, 92, 0, 0, 0, 0, 0, 0, 0, 0},   {91, 0, 6, 91, 0, 0, 0, 0, 0, 74, 32, 0},
      {92, 0, 30, 92, 43, 6, 5, 0, 0, 0, 0, 0},  {93, 0, 10, 93, 0, 0, 0, 9, 0, 0, 0, 0},
      {94, 0, 14, 94, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const RouteCase& c : cases) {
    RouteFrom(c.step, c.endFlag);
    SCOPED_TRACE("step " + std::to_string(c.step) + " flag " + std::to_string(c.endFlag));
    EXPECT_EQ(gState.primary, c.primary);
    EXPECT_EQ(gState.scene, c.scene);
    EXPECT_EQ(gState.mapNum, c.mapNum);
    EXPECT_EQ(gState.chapter, c.chapter);
    EXPECT_EQ(gState.section, c.section);
    EXPECT_EQ(gState.movieIdx, c.movieIdx);
    EXPECT_EQ(gState.townIndex, c.townIndex);
    EXPECT_EQ(gState.destinationScene, c.destinationScene);
    EXPECT_EQ(gState.destination, c.destination);
    EXPECT_EQ(gState.pictureIdx, c.pictureIdx);
    EXPECT_EQ(gState.secondary + gState.state3 + gState.state4, 0u);
  }
}

// Over every value the step byte can hold: no route for 45, 58, 59 and
// anything past 94; every route goes forward in the story, and battles and
// pictures never go back a chapter.
TEST(KS_EDITION_NAME(StoryRouter), EveryStepGoesForwardOrStays) {
  int lastChapter = 0;
  for (unsigned step = 0; step < 256; ++step) {
    for (u8 flag : {0, 1}) {
      RouteFrom(step, flag);
      SCOPED_TRACE("step " + std::to_string(step));
      const bool none = step == 45 || step == 58 || step == 59 || step > 94;
      if (none) {
        EXPECT_EQ(gState.primary, 15u);
        EXPECT_EQ(gState.scene, step);
        EXPECT_EQ(gState.mapNum + gState.chapter + gState.townIndex + gState.destinationScene, 0);
        continue;
      }
      EXPECT_NE(gState.primary, 15u);
      EXPECT_GE(gState.scene, step);
      if (gState.primary == 12 || gState.primary == 18 || gState.primary == 19) EXPECT_GT(gState.scene, step);
      if (gState.chapter) {
        EXPECT_GE(gState.chapter, lastChapter);
        lastChapter = gState.chapter;
      }
    }
  }
  EXPECT_EQ(lastChapter, 6);
}

TEST(KS_EDITION_NAME(StoryRouter), StepsThatTouchTheParty) {
  RouteFrom(1);
  gState.gold = 1234;
  gState.scene = 1;
  gState.primary = 15;
  RouteStory();
  EXPECT_EQ(gState.gold, 0);

  // Step 66: member 6 gains experience row 20 (2^27) on top of what it has.
  std::memset(PartyRoster, 0, sizeof PartyRoster);
  PartyRoster[6].experience = MakeBigNumber(5);
  RouteFrom(66);
  EXPECT_EQ(gState.primary, 19u);
  EXPECT_EQ(gState.scene, 67);
  const BigNumber expected = MakeBigNumber((static_cast<unsigned __int128>(1) << 27) + 5);
  EXPECT_EQ(CompareBigNumber(&PartyRoster[6].experience, &expected), 1);
  EXPECT_EQ(PartyRoster[5].experience.digits[7], 0);

  // Step 83: member 1's weapon 7 goes to the wagon and becomes item 18.
  PartyRoster[1].equipment[SLOT_WEAPON] = 7;
  RouteFrom(83);
  EXPECT_EQ(gState.itemTable[7], 1);
  EXPECT_EQ(PartyRoster[1].equipment[SLOT_WEAPON], 18);

  // A weapon id past the wagon's table is replaced without a count.
  PartyRoster[1].equipment[SLOT_WEAPON] = 200;
  RouteFrom(83);
  EXPECT_EQ(PartyRoster[1].equipment[SLOT_WEAPON], 18);
}

void FillLineupRows() {
  for (std::size_t r = 0; r < kStageLineupRows; ++r) {
    for (std::size_t c = 0; c < kStageLineupCols; ++c) {
      gStageLineupTypes[r][c] = static_cast<s16>(100 + r);
      gStageLineupParams[r][c] = static_cast<s16>(c % 2 ? 0 : 200 + r);
    }
  }
}

void SetUpAt(u32 primary, unsigned step) {
  gState.primary = primary;
  gState.secondary = gState.state3 = gState.state4 = 3;
  gState.scene = static_cast<u8>(step);
  gRouterCalls.clear();
  gServiceListener = RecordRouterCall;
  SetUpScene();
  gServiceListener = nullptr;
}

TEST(KS_EDITION_NAME(SceneSetUp), NewLineupOrKept) {
  std::memset(&gState, 0, sizeof gState);
  FillLineupRows();
  gStageLineupTypes[5][3] = 37;
  gStageLineupParams[5][3] = 0;
  gInputLocked = 0;

  SetUpAt(12, 5);
  EXPECT_EQ(gState.primary, 4u);
  EXPECT_EQ(gState.state7, 252u);
  EXPECT_EQ(gState.mapNum, 45);
  EXPECT_EQ(gState.fieldDis, 1);
  EXPECT_EQ(gState.frameRateMode, 0);
  EXPECT_EQ(gInputLocked, 1);
  EXPECT_EQ(gState.secondary + gState.state3 + gState.state4, 0u);
  EXPECT_EQ(gLineupTypes[0], 105);
  EXPECT_EQ(gLineupSprites[0], 205);
  EXPECT_EQ(gLineupSprites[1], 105);  // 0 takes the unit type
  EXPECT_EQ(gLineupSprites[3], 37);
  EXPECT_TRUE(gRouterCalls.empty());

  // States 19 and 18 keep the line-up of the previous step.
  SetUpAt(19, 10);
  EXPECT_EQ(gState.primary, 17u);
  EXPECT_EQ(gState.state7, 492u);
  EXPECT_EQ(gState.mapNum, 46);
  EXPECT_EQ(gLineupTypes[0], 105);
  EXPECT_EQ(gRouterCalls, std::vector<std::string>{"LoadRosterPreset(1)"});
  SetUpAt(18, 25);
  EXPECT_EQ(gState.primary, 16u);
  EXPECT_EQ(gLineupSprites[0], 205);

  SetUpAt(26, 31);
  EXPECT_EQ(gState.primary, 25u);
  EXPECT_EQ(gLineupTypes[0], 131);
  EXPECT_EQ(gRouterCalls, std::vector<std::string>{"LoadRosterPreset(7)"});
}

// Steps past the tables: nothing is read beyond them; the scene has no
// object kind, map 0 and an empty line-up.
TEST(KS_EDITION_NAME(SceneSetUp), StepsPastTheTables) {
  std::memset(&gState, 0, sizeof gState);
  FillLineupRows();
  for (unsigned step : {95u, 104u, 105u, 255u}) {
    SetUpAt(12, step);
    SCOPED_TRACE(step);
    EXPECT_EQ(gState.primary, 4u);
    EXPECT_EQ(gState.state7, 0u);
    EXPECT_EQ(gState.mapNum, 0);
    EXPECT_EQ(gLineupTypes[0], step < kStageLineupRows ? static_cast<s16>(100 + step) : 0);
  }
  for (int i = 0; i < 23; ++i) EXPECT_EQ(gLineupTypes[i], 0) << i;
}

}  // namespace
}  // namespace KS_EDITION_NS
