// The edition side of ks-story: one router or set-up call on a zeroed game
// record, and the fields it leaves.
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "logic/core/game_state.h"
#include "logic/flow/story_router.h"
#include "tools/story/story_tool.h"

namespace KS_EDITION_NS {

int RunStoryTool(const ksstory::Args& args) {
  std::memset(&gState, 0, sizeof gState);
  gState.primary = static_cast<u32>(args.state);
  gState.scene = static_cast<u8>(args.step);
  gState.sceneEndFlag = static_cast<u8>(args.endFlag);
  if (args.setup) SetUpScene();
  else RouteStory();
  std::printf(
      "primary=%u scene=%u state7=%u mapNum=%u chapter=%u section=%u movieIdx=%u townIndex=%u destinationScene=%u "
      "destination=%u pictureIdx=%u gold=%d\n",
      gState.primary, gState.scene, gState.state7, gState.mapNum, gState.chapter, gState.section, gState.movieIdx,
      gState.townIndex, gState.destinationScene, gState.destination, gState.pictureIdx, gState.gold);
  return 0;
}

}  // namespace KS_EDITION_NS
