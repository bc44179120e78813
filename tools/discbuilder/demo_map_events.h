// The demo data files' map-event records that the game's data would give:
// map 32's cliff face ("gEdgeCliffTiles", four tile records) and map 35's
// broken-bridge tile ("gBridgeTemplate"). Both are placeholder boxes,
// marked by texture word 1 on every face: they only have to be drawable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ksdisc {

// Fills `bytes` when `id` names one of the records above.
void DemoMapEventRecord(const std::string& id, std::vector<std::uint8_t>* bytes);

}  // namespace ksdisc
