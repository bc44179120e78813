// The demo campaign's road after town 0's shop: the story files of the steps
// the story tables lead to from there, beyond the scenes of demo_scene.cpp.
// Town 1's fourth line starts story step 3 (primary 12, map 45, scene file
// 377, message file 352); its route then enters town 2, whose arrival talk
// hands over to town 3. Synthetic.
#pragma once

#include <vector>

#include "tools/discbuilder/demo_stage.h"

namespace ksdisc {

// Story step 3 on map 45 (four actors): the party walks out of the village,
// two speak in portrait panels, the leader turns, a fade ends it.
std::vector<std::uint8_t> DemoRoadSceneFile();
// The road's scene and message files of an edition's disc (1 USA/Asia, 2 Japan).
std::vector<StageFile> DemoCampaignFiles(int edition);

}  // namespace ksdisc
