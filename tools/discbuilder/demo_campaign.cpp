#include "tools/discbuilder/demo_campaign.h"

#include <string>

#include "base/sjis_text.h"
#include "tools/discbuilder/message_file.h"
#include "tools/discbuilder/scene_file.h"

namespace ksdisc {

namespace demo_road {

// The scene opcodes this file uses (the scene actor's instruction numbers).
enum : std::uint16_t {
  kWaitCue = 1, kSetAnim = 2, kWalkToX = 3, kWalkToZ = 4, kSetWalkStep = 7, kSetFacing = 8, kWaitArrival = 9,
  kWaitFrames = 11, kCameraFollow = 13, kRaiseCue = 17, kSetX = 21, kSetZ = 22, kOpenPanel = 30,
  kClosePanel = 31, kText1 = 32, kText2 = 33, kWaitText = 34, kSetYaw = 36, kTurnToYaw = 37,
  kSetCameraDistance = 45, kPortraitUpper = 49, kPortraitLower = 50, kFadeToBlack = 67, kEndScene = 64,
};

constexpr int kSceneBuffer = 3;
constexpr int kWorkBuffer = 2;
constexpr int kStep3Scene = 377;
constexpr int kStep3Messages = 352;

std::vector<std::string> Step3Lines() {
  return {"Aren: The village is behind us now. (synthetic)", "Bel: The road runs on to the next town.",
          "Aren: Then on we go."};
}

}  // namespace demo_road

std::vector<std::uint8_t> DemoRoadSceneFile() {
  using namespace demo_road;
  std::vector<SceneScript> s;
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
  return BuildSceneFile(s);
}

std::vector<StageFile> DemoCampaignFiles(int edition) {
  using namespace demo_road;
  std::vector<std::string> lines = Step3Lines();
  if (edition == 2)
    for (std::string& l : lines) l = kssjis::FullWidth(l);
  return {{kStep3Scene, DemoRoadSceneFile(), kSceneBuffer}, {kStep3Messages, BuildMessageFile(lines), kWorkBuffer}};
}

}  // namespace ksdisc
