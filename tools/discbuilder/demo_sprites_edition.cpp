// One edition's side of the demo's sprite-set check (demo_sprite_check.h),
// compiled once per edition: the sets its own line-up code names for a row,
// with the party at each class stage, and the group files it reads them from;
// and what of a set its loader finds outside a group file.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "base/edition.h"
#include "logic/render/roster_sprites.h"
#include "logic/stage/deployment.h"
#include "logic/units/party_roster.h"
#include "tools/discbuilder/demo_sprite_check.h"

namespace KS_EDITION_NS {

namespace {

// The class stages a member can hold: the levels of his changes (0: not
// taken) and his path.
struct Stage {
  const char* name;
  u8 first, second, pathB;
};
constexpr Stage kStages[] = {{"the base classes", 0, 0, 0},
                             {"every member after his first change on path A", 10, 0, 0},
                             {"every member after his first change on path B", 10, 0, 1},
                             {"every member after his second change on path A", 10, 20, 0},
                             {"every member after his second change on path B", 10, 20, 1}};

void Collect(const char* stage, std::vector<ksdisc::LineupSet>* out) {
  for (int j = 0; j < LINEUP_SLOTS; ++j) {
    const int v = gLineupSprites[j];
    if (v < 1) continue;
    const int group = (v - 1) / SETS_PER_GROUP;
    out->push_back({j, v, SpriteGroupFile(group), (v - 1) % SETS_PER_GROUP, stage});
  }
}

}  // namespace

std::vector<ksdisc::LineupSet> DemoLineupSets(const std::int16_t types[20], const std::int16_t sets[20]) {
  // The game's own tables are borrowed and given back.
  s16 keptTypes[std::size(gLineupTypes)], keptSets[std::size(gLineupSprites)];
  std::memcpy(keptTypes, gLineupTypes, sizeof keptTypes);
  std::memcpy(keptSets, gLineupSprites, sizeof keptSets);
  PartyMember keptRoster[ROSTER_RECORDS];
  std::copy(std::begin(PartyRoster), std::end(PartyRoster), keptRoster);

  auto lineup = [&] {
    std::memset(gLineupTypes, 0, sizeof gLineupTypes);
    for (int j = 0; j < LINEUP_SLOTS; ++j) {
      gLineupTypes[j] = types[j];
      gLineupSprites[j] = sets[j] ? sets[j] : types[j];
    }
  };
  std::vector<ksdisc::LineupSet> out;
  lineup();
  Collect("the row as written", &out);  // the demonstration map keeps it so
  for (const Stage& s : kStages) {
    for (int m = 1; m <= PARTY_MEMBER_COUNT; ++m) {
      PartyRoster[m].advFirst = s.first;
      PartyRoster[m].advSecond = s.second;
      PartyRoster[m].pathB = s.pathB;
    }
    lineup();
    ApplyClassTierSprites();
    Collect(s.name, &out);
  }

  std::memcpy(gLineupTypes, keptTypes, sizeof keptTypes);
  std::memcpy(gLineupSprites, keptSets, sizeof keptSets);
  std::copy(std::begin(keptRoster), std::end(keptRoster), PartyRoster);
  return out;
}

const char* DemoGroupSetOutside(const std::vector<std::uint8_t>& file, int index) {
  u64 blockAt = 0, blockBytes = 0, imageAt = 0;
  return GroupSetPlace(file.data(), file.size(), static_cast<std::size_t>(index), ~u64{0}, &blockAt, &blockBytes,
                       &imageAt);
}

}  // namespace KS_EDITION_NS
