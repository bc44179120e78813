// The synthetic demo: a disc image and matching initial-data files that let
// the program run end to end without the player's disc. Everything here is
// made up for testing and is labelled as such.
#pragma once

#include <string>
#include <vector>

#include "tools/discbuilder/disc_builder.h"

namespace ksdisc {

inline constexpr const char* kSyntheticLabel =
    "SYNTHETIC TEST DATA written by ks-mkdisc -- not the game's data";

// Initial-data records for an edition (1 USA/Asia, 2 Japan): one record per
// global that the edition loads from its data file, sized to match it.
std::vector<DataRecord> DemoDataRecords(int edition);

// Puts the demo content of a release on a disc (boot sectors included).
void BuildDemoDisc(Release r, DiscBuilder* disc);

// Writes <dir>/game/<name>.bin for each release given, and
// <dir>/data/edition-us.dat and edition-jp.dat. False with *err on failure.
bool WriteDemoDeploy(const std::string& dir, const std::vector<Release>& releases, std::string* err);

}  // namespace ksdisc
