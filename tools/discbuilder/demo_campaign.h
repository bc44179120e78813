// The demo campaign's road after town 0's shop: the story files of the steps
// the story tables lead to from there, beyond the scenes of demo_scene.cpp.
// Town 1's fourth line starts story step 3 (primary 12, map 45, scene file
// 377, message file 352); its route then enters town 2, whose arrival talk
// hands over to town 3, whose tavern leads to town 4; its fifth line starts
// step 4 on map 11, whose battle leads to steps 5 and 6 (map 45) and town 5;
// its fifth line opens the travel list whose third place is step 8 (map 12);
// map 12's battle won leads to step 9 (map 12) and step 10 (map 46), then
// to the travel map of scene 13.
// The last stretch, reached from a late save on the travel map of scene 74:
// step 92 on map 43, the last battle there, step 93, the last movies and
// step 94 on map 62 before the ending pictures.
// Synthetic.
#pragma once

#include <string>
#include <vector>

#include "tools/discbuilder/demo_stage.h"

namespace ksdisc {

// The road's scenes (a script for each actor of the step's cast, `cast`):
// the party walks on, two speak in portrait panels (`words`: lines 1..3 of
// the step's message file), the leader turns, a fade ends it; the rest of
// the cast stands hidden. Steps 3 and 6 on map 45, 4 on map 11, 8 and 9 on
// map 12, 10 on map 46, 92 and 93 on map 43, 94 on map 62; step 5 without
// words.
std::vector<std::uint8_t> DemoRoadSceneFile(bool words, int cast);
// The road's scene and message files of an edition's disc (1 USA/Asia, 2 Japan),
// and the battle messages of maps 11 and 43.
std::vector<StageFile> DemoCampaignFiles(int edition);
// The battles of maps 11 and 43 in the data file: their line-ups (rows 4
// and 92) and placements, and map 43's captain (a unit type's character).
void DemoCampaignRecord(const std::string& id, std::vector<std::uint8_t>* bytes);

}  // namespace ksdisc
