// One edition's demo save file, compiled once per edition.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "base/edition.h"
#include "host/start/card.h"
#include "logic/combat/levels.h"
#include "logic/combat/unit_creation.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/saves/battle_save.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/deployment.h"
#include "logic/story/map_objects.h"
#include "logic/units/experience.h"
#include "logic/units/save_file.h"
#include "logic/units/unit_types.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_saves.h"
#include "tools/discbuilder/demo_trial.h"

namespace KS_EDITION_NS {

namespace {

struct DemoStory {
  u8 chapter, section, resume, town;
  u32 frames;
  s32 gold;
  unsigned experience;  // member 1's; the others' a share of it
  int members = 3;
  int level = 0;       // not 0: every member at that level's experience
  u8 leaderWeapon = 1;
  u8 travelScene = 0, place = 0;  // the destination menu's scene and line
  u8 movie = 0;                   // the movie a movie-state save plays
  u8 leaderCarries = 0;           // the leader's first carried item
};

// Made-up progress: a town (town 1, the leader carrying the trial item of
// the demo's trial map, so the town's dojo offers its trial), the
// destination menu late in the game (chapter 6, the travel map of scene 74
// where the story's last places are; four members at level 20, the leader
// with item 84, so the ending can be played from the title), a movie (movie 3, after the first scene: its end leads on
// to story step 1), and the block a battle began with: map 12's battle, which
// the story enters from town 5 as chapter 1, section 3, the party at level 4.
constexpr DemoStory kStories[BATTLE_SLOT + 1] = {
    {1, 1, 3, 1, 216000 + 3600 * 5, 500, 300, 3, 0, 1, 0, 0, 0, ksdisc::kDemoTrialItem},
    {6, 4, 2, 32, 216000 * 20, 5000, 0, 4, 20, 84, 74, 29},
    {3, 0, 1, 3, 216000 * 12, 8800, 70000, 3, 0, 1, 0, 0, 3},
    {1, 3, 0, 5, 216000 * 2 + 3600 * 40, 1200, 0, 3, 4},
};

void MakeRoster(const DemoStory& s, PartyMember* roster) {
  std::memset(roster, 0, sizeof(PartyMember) * ROSTER_RECORDS);
  for (int m = 1; m <= s.members; ++m) {
    roster[m].present = 1;
    roster[m].equipment[SLOT_WEAPON] = static_cast<u8>(m == 1 ? s.leaderWeapon : m);
    roster[m].experience =
        s.level ? ExperienceTable[s.level - 1] : MakeBigNumber(s.experience / static_cast<unsigned>(m));
    for (u16& g : roster[m].growth) g = 100;
  }
  roster[1].carriedItems[0] = s.leaderCarries;
}

const GameState& StoryState(const DemoStory& s) {
  static GameState state;
  std::memset(static_cast<void*>(&state), 0, sizeof state);
  state.chapter = s.chapter;
  state.section = s.section;
  state.resumeState = s.resume;
  state.townIndex = s.town;
  state.destinationScene = s.travelScene;
  state.destination = s.place;
  state.movieIdx = s.movie;
  state.frameCounter = s.frames;
  state.gold = s.gold;
  state.textSpeed = 1;
  state.itemTable[1] = 3;
  return state;
}

void MakeStoryBlock(const DemoStory& s, u8* block) {
  PartyMember roster[ROSTER_RECORDS];
  MakeRoster(s, roster);
  std::memset(block, 0, STORY_BLOCK_BYTES);
  PackStoryBlock(StoryState(s), roster, block);
}

// ---- the in-battle save ------------------------------------------------------

// Map 12's hall on turn 2, the player's phase: of the three guards two have
// come down the hall and the third holds the raised platform; the party has
// come three rows up to meet them. Tiles {row, column}, in the order the
// battle deploys its units (the map's enemies, then its party), each clear of
// the hall's chests, box, blocks and pool.
constexpr u8 kBattleMap = 12;
constexpr s16 kBattleTurn = 2;
constexpr u8 kEnemyTiles[][2] = {{7, 8}, {6, 10}, {6, 13}};
constexpr u8 kPartyTiles[][2] = {{11, 10}, {11, 12}, {12, 11}};
constexpr int kEdition = kJapanese ? 2 : 1;

// Entry `index` of a demo data record read as an array of T; zero past its end.
template <class T>
T RecordEntry(const std::vector<u8>& record, std::size_t index) {
  T entry{};
  if ((index + 1) * sizeof(T) <= record.size()) std::memcpy(&entry, record.data() + index * sizeof(T), sizeof(T));
  return entry;
}

// The battle's line-up, unit types and placements, as the demo's data file
// gives them to the battle.
struct MapData {
  std::vector<u8> types = ksdisc::DemoRecord("UnitTypeRows", kEdition);
  std::vector<u8> lineup = ksdisc::DemoRecord("gStageLineupTypes", kEdition);
  std::vector<u8> enemies = ksdisc::DemoRecord("EnemyPlacementTable", kEdition);
  std::vector<u8> party = ksdisc::DemoRecord("PartyPlacementTable", kEdition);

  int LineupType(int slot) const {
    return RecordEntry<s16>(lineup, LineupIndex[kBattleMap] * kStageLineupCols + static_cast<std::size_t>(slot));
  }
  EnemyPlacement Enemy(int i) const {
    return RecordEntry<EnemyPlacement>(enemies, kBattleMap * ENEMY_PLACEMENT_ROWS + static_cast<std::size_t>(i));
  }
  PartyPlacement Member(int i) const {
    return RecordEntry<PartyPlacement>(party, kBattleMap * PARTY_PLACEMENT_ROWS + static_cast<std::size_t>(i));
  }
  // A new unit of line-up slot `slot`'s type, as the battle's unit creators
  // start it.
  BattleUnit& NewUnit(BattleSaveRecord* battle, int id, int slot, const u8 (&tile)[2], int facing) const {
    BattleUnit& u = battle->units[id];
    const int type = LineupType(slot);
    u.id = static_cast<u8>(id);
    u.healthRatio = UNIT_FULL_HEALTH;
    SetUnitTypeFields(&u, type, RecordEntry<UnitTypeRow>(types, static_cast<std::size_t>(type)));
    u.facing = static_cast<u16>(facing * 1024);
    u.savedRow = tile[0];
    u.savedColumn = tile[1];
    return u;
  }
};

// The units of map 12's placement lists on their turn-2 tiles: each enemy
// with its type's kit at its placement's level, each member as the roster
// has him (a member's magic points and spells are what the battle gives him
// at his level: the hero his first spell and a point a level, the others
// none).
void MakeUnits(const MapData& map, BattleSaveRecord* battle) {
  int id = 1;
  for (int i = 0; i < static_cast<int>(std::size(kEnemyTiles)); ++i, ++id) {
    const EnemyPlacement e = map.Enemy(i);
    const UnitTypeRow t = RecordEntry<UnitTypeRow>(map.types, static_cast<std::size_t>(map.LineupType(e.slot)));
    BattleUnit& u = map.NewUnit(battle, id, e.slot, kEnemyTiles[i], e.facing);
    u.side = 2;
    u.spriteSlot = static_cast<u8>(e.slot + 2);
    SetTypeKit(&u, t);
    u.aiReach = e.aiMode;
    u.aiOpponentLimit = e.aiWakeCount;
    u.expShift = e.expShift;
    u.experience = ExperienceTable[static_cast<std::size_t>(std::clamp<int>(e.level, 1, EXPERIENCE_ROWS) - 1)];
    ApplyLevelUp(&u);
  }
  for (int i = 0; i < static_cast<int>(std::size(kPartyTiles)); ++i, ++id) {
    const PartyPlacement p = map.Member(i);
    const PartyMember& m = battle->roster[p.member];
    BattleUnit& u = map.NewUnit(battle, id, p.member - 1, kPartyTiles[i], p.facing);
    u.side = 1;
    u.spriteSlot = static_cast<u8>(p.member + 1);
    SetMemberKit(&u, m);
    ApplyLevelUp(&u);
    if (p.member == 1) {
      u.mp = u.maxMp = u.level;
      u.spells[0] = 1;
    }
  }
}

// The tally of the line-up's enemy types, with the map's value of each.
void MakeDefeatTally(const MapData& map, BattleSaveTail* t) {
  int row = 0;
  for (int slot = 0; slot < LINEUP_SLOTS; ++slot) {
    const int type = map.LineupType(slot);
    if (type <= PARTY_TYPE_LAST) continue;
    const DefeatTallyRow r = {static_cast<s16>(type), 0, DefeatValueTable[kBattleMap][static_cast<std::size_t>(slot)]};
    std::memcpy(t->defeatTally[row++], &r, sizeof r);
  }
}

// The map's chests (none opened yet), box and blocks where its list puts them.
void MakeMapObjects(BattleSaveTail* t) {
  SavedObjectRecords objects(t);
  for (const MapObjectPlacement* p = MapObjectList(kBattleMap); p->kind != 0; ++p)
    objects.Add(static_cast<u16>(p->kind), static_cast<u8>(p->row), static_cast<u8>(p->column),
                static_cast<u8>(p->param));
}

// The battle of the story block `s` began with, seven minutes on.
void MakeBattle(const DemoStory& s, BattleSaveRecord* battle) {
  std::memset(static_cast<void*>(battle), 0, sizeof *battle);
  MakeRoster(s, battle->roster);
  const MapData map;
  MakeUnits(map, battle);
  BattleSaveTail& t = battle->tail;
  const GameState& state = StoryState(s);
  CopyStoryProgress(t, state);
  t.frameCounter += 3600 * 7;
  t.mapNum = kBattleMap;
  t.turnNumber = kBattleTurn;
  std::memcpy(t.itemStore, state.itemTable, sizeof t.itemStore);
  t.gold = state.gold;
  t.textSpeed = state.textSpeed;
  t.battleZoom = 1;
  t.lastMemberId = 1;
  MakeDefeatTally(map, &t);
  MakeMapObjects(&t);
  t.cursorColumn = kPartyTiles[0][1];
  t.cursorRow = kPartyTiles[0][0];
  // The camera as the battle's intro leaves it: the standard pitch, turned
  // to the middle of the map's start quadrant.
  t.cameraPitch = CAM_STANDARD_PITCH;
  t.cameraYaw = static_cast<s16>(StageStartTable[kBattleMap].quadrant * 1024 + 512);
}

}  // namespace

std::vector<u8> DemoSaveFileBytes() {
  static u8 blocks[BATTLE_SLOT + 1][STORY_BLOCK_BYTES];
  const u8* slots[BATTLE_SLOT + 1];
  SaveDirectory directory{};
  for (int s = 0; s <= BATTLE_SLOT; ++s) {
    MakeStoryBlock(kStories[s], blocks[s]);
    slots[s] = blocks[s];
    if (s < STORY_SLOTS) {
      directory.slotUsed[s] = 1;
      CaptionOfBlock(blocks[s], directory.captions[s]);
    }
  }
  directory.inBattle = 1;
  static BattleSaveRecord battle;
  MakeBattle(kStories[BATTLE_SLOT], &battle);
  return ComposeSaveFile(&directory, slots, &battle);
}

const char* DemoSaveFileName() { return kSaveFileName + 5; }  // after "bu00:"

}  // namespace KS_EDITION_NS
