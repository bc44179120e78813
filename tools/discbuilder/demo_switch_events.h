// The demo discs' switch-event content: the data files' falling-tile
// templates of map 13 (placeholder boxes), and, for the map-13 demo, its
// stage and story step 12's scene. Synthetic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// Fills the switch events' records of a demo data file; false for any other.
bool DemoSwitchEventRecord(const std::string& id, std::vector<std::uint8_t>* bytes);
// Story step 12's scene file (disc file 508, map 13) and its lines (message
// file 408).
std::vector<std::uint8_t> DemoColumnsScene();
std::vector<std::string> DemoColumnsSceneLines();

}  // namespace ksdisc
