// One edition's demo save file, compiled once per edition.
#include <cstring>

#include "base/edition.h"
#include "host/start/card.h"
#include "logic/units/experience.h"
#include "logic/core/game_state.h"
#include "logic/units/save_file.h"
#include "tools/discbuilder/demo_saves.h"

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
};

// Made-up progress: a town, the destination menu late in the game (chapter
// 6, the travel map of scene 74 where the story's last places are; four
// members at level 20, the leader with item 84, so the ending can be played
// from the title), a movie (movie 3, after the first scene: its end leads on
// to story step 1), and the block a battle began with.
constexpr DemoStory kStories[BATTLE_SLOT + 1] = {
    {1, 1, 3, 1, 216000 + 3600 * 5, 500, 300},
    {6, 4, 2, 32, 216000 * 20, 5000, 0, 4, 20, 84, 74, 29},
    {3, 0, 1, 3, 216000 * 12, 8800, 70000, 3, 0, 1, 0, 0, 3},
    {3, 1, 0, 3, 216000 * 12 + 3600 * 30, 9000, 80000},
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
}

void MakeStoryBlock(const DemoStory& s, u8* block) {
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
  PartyMember roster[ROSTER_RECORDS];
  MakeRoster(s, roster);
  std::memset(block, 0, STORY_BLOCK_BYTES);
  PackStoryBlock(state, roster, block);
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

  // The battle: three members on demo map 8, one chest left.
  static BattleSaveRecord battle;
  std::memset(static_cast<void*>(&battle), 0, sizeof battle);
  MakeRoster(kStories[BATTLE_SLOT], battle.roster);
  for (int k = 1; k <= 3; ++k) {
    BattleUnit& u = battle.units[k];
    u.id = static_cast<u8>(k);
    u.level = 5;
    u.side = 1;
    u.characterId = static_cast<u8>(k);
    u.unitType = static_cast<s16>(k);
    u.healthRatio = 10000;
    u.savedColumn = static_cast<u8>(2 + k);
    u.savedRow = 4;
  }
  BattleSaveTail& t = battle.tail;
  for (auto& c : t.chests) c[0] = UNUSED_OBJECT_ROW;
  for (auto& b : t.boxes) b[0] = UNUSED_OBJECT_ROW;
  for (auto& b : t.blocks) b[0] = UNUSED_OBJECT_ROW;
  t.chests[0][0] = 6;
  t.chests[0][1] = 6;
  t.chests[0][2] = 1;
  t.chapter = 3;
  t.section = 1;
  t.frameCounter = kStories[BATTLE_SLOT].frames + 3600 * 7;
  t.mapNum = 8;
  t.turnNumber = 2;
  t.gold = 9000;
  t.textSpeed = 1;
  t.cursorColumn = 3;
  t.cursorRow = 4;
  return ComposeSaveFile(&directory, slots, &battle);
}

const char* DemoSaveFileName() { return kSaveFileName + 5; }  // after "bu00:"

}  // namespace KS_EDITION_NS
