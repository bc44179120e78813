#include "tools/discbuilder/demo_campaign.h"

#include <string>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_battle.h"
#include "tools/discbuilder/demo_words.h"
#include "tools/discbuilder/scene_file.h"

#define KS_EDITION_US 1
#include "logic/story/scene_rows.h"

namespace ksdisc {

namespace demo_road {

// The scene opcodes this file uses (the scene actor's instruction numbers).
enum : std::uint16_t {
  kWaitCue = 1, kSetAnim = 2, kWalkToX = 3, kWalkToZ = 4, kSetWalkStep = 7, kSetFacing = 8, kWaitArrival = 9,
  kWaitFrames = 11, kCameraFollow = 13, kRaiseCue = 17, kSetX = 21, kSetZ = 22, kOpenPanel = 30,
  kHide = 28, kClosePanel = 31, kText1 = 32, kText2 = 33, kWaitText = 34, kSetYaw = 36, kTurnToYaw = 37,
  kSetCameraDistance = 45, kPortraitUpper = 49, kPortraitLower = 50, kFadeToBlack = 67, kEndScene = 64,
};

constexpr int kStep3Scene = 377;
constexpr int kStep3Messages = 352;
constexpr int kStep4Scene = 502;     // map 11, before its battle
constexpr int kStep4Messages = 402;
constexpr int kStep5Scene = 380;     // map 45, after it (no words)
constexpr int kStep5Messages = 10;   // its row's message file, loaded though the scene says nothing
constexpr int kStep6Scene = 378;     // map 45, on to town 5
constexpr int kStep6Messages = 353;
constexpr int kStep8Scene = 504;     // map 12, before its battle
constexpr int kStep8Messages = 404;
constexpr int kStep9Scene = 505;     // map 12, after its battle
constexpr int kStep9Messages = 405;
constexpr int kStep10Scene = 506;    // map 46, on to the travel map of scene 13
constexpr int kStep10Messages = 406;
constexpr int kStep92Scene = 571;    // map 43, before the last battle
constexpr int kStep92Messages = 471;
constexpr int kStep93Scene = 572;    // map 43, after it
constexpr int kStep93Messages = 472;
constexpr int kStep94Scene = 573;    // map 62, after the last movies
constexpr int kStep94Messages = 473;

std::vector<std::string> Step3Lines() {
  return {"Aren: The village is behind us now. -synthetic-", "Bel: The road runs on to the next town.",
          "Aren: Then on we go."};
}
std::vector<std::string> Step4Lines() {
  return {"Aren: The pass is held against us. -synthetic-", "Bel: Slip through to the west gate.",
          "Aren: To the gate, then."};
}
std::vector<std::string> Step5Lines() {
  return {"Aren: Through the gate. -synthetic-", "Bel: Quietly, now.", "Aren: On."};
}
std::vector<std::string> Step6Lines() {
  return {"Aren: We are through the pass. -synthetic-", "Bel: The next town is near.", "Aren: Let us rest there."};
}
std::vector<std::string> Step8Lines() {
  return {"Aren: Chests, and a guard on them. -synthetic-", "Bel: Mind the blocks on the floor.",
          "Aren: Clear the hall."};
}
std::vector<std::string> Step9Lines() {
  return {"Aren: The hall is ours. -synthetic-", "Bel: And the chests with it.", "Aren: Out, before more come."};
}
std::vector<std::string> Step10Lines() {
  return {"Aren: Open country at last. -synthetic-", "Bel: Which way now?", "Aren: We choose on the road."};
}

std::vector<std::string> Step92Lines() {
  return {"Aren: This is the last of them. -synthetic-", "Bel: Their captain waits beyond.",
          "Aren: Then we end it here."};
}
std::vector<std::string> Step93Lines() {
  return {"Aren: It is over. -synthetic-", "Bel: The road home is open.", "Aren: Let us go home."};
}
std::vector<std::string> Step94Lines() {
  return {"Aren: Home at last. -synthetic-", "Bel: And peace with it.", "Aren: Peace, then."};
}

// Map 11's battle (line-up row 4): three of the party against three; it is
// won when the whole party stands in the pass's west gate (column 3, rows
// 7..10, or column 4, rows 8..9), one tile from where each starts.
constexpr int kMap11 = 11;
constexpr int kLineupRowMap11 = 4;
constexpr std::int16_t kMap11Lineup[20] = {1, 2, 3, 88, 96, 120};
constexpr std::int16_t kMap11Sheets[20] = {1, 2, 3, 12, 7, 12};
constexpr std::uint8_t kMap11Enemies[][8] = {{4, 3, 16, 2, 3, 1, 10, 3}, {5, 6, 18, 2, 3, 1, 10, 3},
                                             {6, 9, 16, 2, 3, 1, 10, 3}};
constexpr std::uint8_t kMap11Party[][4] = {{1, 8, 2, 1}, {2, 7, 2, 1}, {3, 9, 2, 1}};

// The last battle, map 43 (line-up row 92, step 92's): members 1..4
// against four of different classes; it is won when its captain (slot 13,
// character 29) falls. The first stands with its back to the leader; two
// more come at the party from the east, and the captain, placed last (so it
// acts after them) and farther off, behind them.
constexpr int kMap43 = 43;
constexpr int kLineupRowMap43 = 92;
constexpr int kMap43CaptainType = 92;
constexpr std::uint8_t kMap43Captain = 29;  // characterId whose defeat wins map 43
constexpr std::int16_t kMap43Lineup[20] = {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 70, kMap43CaptainType, 75, 88};
constexpr std::int16_t kMap43Sheets[20] = {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 7, 12, 7, 12};
constexpr std::uint8_t kMap43Enemies[][8] = {{12, 8, 13, 2, 1, 100, 13, 6}, {14, 5, 17, 2, 3, 100, 13, 6},
                                             {15, 11, 17, 2, 3, 100, 13, 6}, {13, 8, 22, 4, 3, 100, 22, 6}};
constexpr std::uint8_t kMap43Party[][4] = {{1, 8, 12, 1}, {2, 7, 11, 1}, {3, 9, 11, 1}, {4, 8, 10, 1}};
constexpr int kCampaignTypeRowBytes = 15;

// The actors of a story step's cast, as the game's set-up builds it (the
// tables are the same in both editions).
int CastOf(int step) {
  us::SceneSetUpPlan plan{};
  return us::SceneSetUpOf(static_cast<unsigned>(step), &plan) ? plan.cast.count : 0;
}

}  // namespace demo_road

std::vector<std::uint8_t> DemoRoadSceneFile(bool words, int cast) {
  using namespace demo_road;
  std::vector<SceneScript> s;
  // The rest of the step's cast stands aside, hidden; a cast of fewer keeps
  // the first scripts (the leader's and the answer's).
  const auto forCast = [&s, cast] {
    s.resize(static_cast<std::size_t>(cast < 1 ? 1 : cast), SceneScript{{kHide, 0}});
    return BuildSceneFile(s);
  };
  if (!words) {  // the party walks on and the scene fades out
    s.push_back({{kSetX, 2304}, {kSetZ, 2048}, {kSetFacing, 1}, {kSetWalkStep, 16}, {kCameraFollow, 0},
                 {kSetYaw, 1}, {kSetCameraDistance, 700}, {kSetAnim, 1}, {kWalkToX, 3072}, {kWaitArrival, 0},
                 {kSetAnim, 0}, {kFadeToBlack, 8}, {kWaitFrames, 40}, {kEndScene, 0}});
    return forCast();
  }
  // The leader walks up the road with the camera, speaks, hears the answer,
  // turns to the road ahead and the scene fades out.
  s.push_back({{kSetX, 2304}, {kSetZ, 2048}, {kSetFacing, 1}, {kSetWalkStep, 16}, {kCameraFollow, 0}, {kSetYaw, 1},
               {kSetCameraDistance, 700}, {kWaitFrames, 20}, {kSetAnim, 1}, {kWalkToX, 3072}, {kWaitArrival, 0},
               {kSetAnim, 0}, {kRaiseCue, 1}, {kWaitCue, 2}, {kOpenPanel, 0}, {kPortraitUpper, 1}, {kText1, 1},
               {kWaitText, 0}, {kClosePanel, 0}, {kRaiseCue, 3}, {kWaitCue, 4}, {kOpenPanel, 0}, {kPortraitUpper, 1},
               {kText1, 3}, {kWaitText, 0}, {kClosePanel, 0}, {kTurnToYaw, 0}, {kFadeToBlack, 8}, {kWaitFrames, 40},
               {kEndScene, 0}});
  // The second follows and answers.
  s.push_back({{kSetX, 1792}, {kSetZ, 2048}, {kSetFacing, 1}, {kSetWalkStep, 16}, {kWaitCue, 1}, {kSetAnim, 1},
               {kWalkToX, 2816}, {kWaitArrival, 0}, {kSetAnim, 0}, {kRaiseCue, 2}, {kWaitCue, 3}, {kOpenPanel, 1},
               {kPortraitLower, 2}, {kText2, 2}, {kWaitText, 0}, {kClosePanel, 1}, {kRaiseCue, 4}});
  // Two more of the party come up behind.
  for (int i = 0; i < 2; ++i)
    s.push_back({{kSetX, static_cast<std::int16_t>(1280 + 256 * i)}, {kSetZ, static_cast<std::int16_t>(1792 + 512 * i)},
                 {kSetFacing, 1}, {kSetWalkStep, 8}, {kWaitCue, 1}, {kSetAnim, 1},
                 {kWalkToX, static_cast<std::int16_t>(2304 + 256 * i)}, {kWaitArrival, 0}, {kSetAnim, 0},
                 {kWalkToZ, 2048}, {kWaitArrival, 0}});
  return forCast();
}

std::vector<StageFile> DemoCampaignFiles(int edition) {
  using namespace demo_road;
  return {{kStep3Scene, DemoRoadSceneFile(true, CastOf(3)), kSceneBuffer},
          {kStep3Messages, SpeechMessageFile(Step3Lines(), edition), kWorkBuffer},
          {kStep4Scene, DemoRoadSceneFile(true, CastOf(4)), kSceneBuffer},
          {kStep4Messages, SpeechMessageFile(Step4Lines(), edition), kWorkBuffer},
          {kStep5Scene, DemoRoadSceneFile(false, CastOf(5)), kSceneBuffer},
          {kStep5Messages, SpeechMessageFile(Step5Lines(), edition), kWorkBuffer},
          {kStep6Scene, DemoRoadSceneFile(true, CastOf(6)), kSceneBuffer},
          {kStep6Messages, SpeechMessageFile(Step6Lines(), edition), kWorkBuffer},
          {kStep8Scene, DemoRoadSceneFile(true, CastOf(8)), kSceneBuffer},
          {kStep8Messages, SpeechMessageFile(Step8Lines(), edition), kWorkBuffer},
          {kStep9Scene, DemoRoadSceneFile(true, CastOf(9)), kSceneBuffer},
          {kStep9Messages, SpeechMessageFile(Step9Lines(), edition), kWorkBuffer},
          {kStep10Scene, DemoRoadSceneFile(true, CastOf(10)), kSceneBuffer},
          {kStep10Messages, SpeechMessageFile(Step10Lines(), edition), kWorkBuffer},
          {600 + kMap11, DemoBattleMessageFile(kMap11, edition), kWorkBuffer},
          {kStep92Scene, DemoRoadSceneFile(true, CastOf(92)), kSceneBuffer},
          {kStep92Messages, SpeechMessageFile(Step92Lines(), edition), kWorkBuffer},
          {kStep93Scene, DemoRoadSceneFile(true, CastOf(93)), kSceneBuffer},
          {kStep93Messages, SpeechMessageFile(Step93Lines(), edition), kWorkBuffer},
          {kStep94Scene, DemoRoadSceneFile(true, CastOf(94)), kSceneBuffer},
          {kStep94Messages, SpeechMessageFile(Step94Lines(), edition), kWorkBuffer},
          {600 + kMap43, DemoBattleMessageFile(kMap43, edition), kWorkBuffer}};
}

void DemoCampaignRecord(const std::string& id, std::vector<std::uint8_t>* bytes) {
  using namespace demo_road;
  if (id == "gStageLineupTypes") {
    PutDemoLineupRow(bytes, kLineupRowMap11, kMap11Lineup);
    PutDemoLineupRow(bytes, kLineupRowMap43, kMap43Lineup);
  } else if (id == "SceneSpriteRows") {
    PutDemoFaceRow(bytes, kLineupRowMap11, kMap11Lineup);
    PutDemoFaceRow(bytes, kLineupRowMap43, kMap43Lineup);
  } else if (id == "gStageLineupParams") {
    PutDemoLineupRow(bytes, kLineupRowMap11, kMap11Sheets);
    PutDemoLineupRow(bytes, kLineupRowMap43, kMap43Sheets);
  } else if (id == "EnemyPlacementTable" && bytes->size() == 74 * 40 * 8) {
    PutDemoMapList(bytes, kMap11, 40, kMap11Enemies, 0);
    PutDemoMapList(bytes, kMap43, 40, kMap43Enemies, 0);
  } else if (id == "PartyPlacementTable" && bytes->size() == 74 * 13 * 4) {
    PutDemoMapList(bytes, kMap11, 13, kMap11Party, 255);
    PutDemoMapList(bytes, kMap43, 13, kMap43Party, 255);
  } else if (id == "PlacementLists" && bytes->size() == 74) {
    (*bytes)[kMap11] = (*bytes)[kMap43] = 3;
  } else if (id == "UnitTypeRows" && bytes->size() >= 144 * kCampaignTypeRowBytes) {
    (*bytes)[kMap43CaptainType * kCampaignTypeRowBytes] = kMap43Captain;
  }
}

}  // namespace ksdisc
