// The dojo's trial on the demo discs: battle map 0, the map of trial item 70
// (its check item 76 lies in the map's chest), with its line-up (row 96),
// placements and battle messages; its stage is one of demo_stage.cpp's maps.
// The demo's first save has the leader carry item 70, so town 1's dojo
// offers the trial when the party leaves it. Synthetic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discbuilder/demo_stage.h"

namespace ksdisc {

// The trial map the demo carries, and the trial item that leads to it.
inline constexpr int kDemoTrialMap = 0;
inline constexpr int kDemoTrialItem = 70 + kDemoTrialMap;

// The trial map's battle messages (file 600 + map) of an edition's disc.
std::vector<StageFile> DemoTrialFiles(int edition);
// The trial map's line-up and placements in the data file; other ids are
// left alone.
void DemoTrialRecord(const std::string& id, std::vector<std::uint8_t>* bytes);

}  // namespace ksdisc
