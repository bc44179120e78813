#include "tools/discbuilder/demo_trial.h"

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_battle.h"

namespace ksdisc {

namespace demo_trial {

// Map 0 (line-up row 96): the three of the party against one guard. The
// leader stands beside the map's chest (row 7, column 11), which holds the
// trial's check item; the guard waits across the field and comes at them.
constexpr int kLineupRowMap0 = 96;
constexpr std::int16_t kTrialLineup[20] = {1, 2, 3, 88};
constexpr std::int16_t kTrialSheets[20] = {1, 2, 3, 12};
constexpr std::uint8_t kTrialEnemies[][8] = {{3, 7, 14, 1, 3, 100, 13, 6}};
constexpr std::uint8_t kTrialParty[][4] = {{1, 7, 10, 1}, {2, 6, 9, 1}, {3, 8, 9, 1}};

}  // namespace demo_trial

std::vector<StageFile> DemoTrialFiles(int edition) {
  return {{600 + kDemoTrialMap, DemoBattleMessageFile(kDemoTrialMap, edition), kWorkBuffer}};
}

void DemoTrialRecord(const std::string& id, std::vector<std::uint8_t>* bytes) {
  using namespace demo_trial;
  if (id == "gStageLineupTypes") {
    PutDemoLineupRow(bytes, kLineupRowMap0, kTrialLineup);
  } else if (id == "SceneSpriteRows") {
    PutDemoFaceRow(bytes, kLineupRowMap0, kTrialLineup);
  } else if (id == "gStageLineupParams") {
    PutDemoLineupRow(bytes, kLineupRowMap0, kTrialSheets);
  } else if (id == "EnemyPlacementTable" && bytes->size() == 74 * 40 * 8) {
    PutDemoMapList(bytes, kDemoTrialMap, 40, kTrialEnemies, 0);
  } else if (id == "PartyPlacementTable" && bytes->size() == 74 * 13 * 4) {
    PutDemoMapList(bytes, kDemoTrialMap, 13, kTrialParty, 255);
  } else if (id == "PlacementLists" && bytes->size() == 74) {
    (*bytes)[kDemoTrialMap] = 3;
  }
}

}  // namespace ksdisc
