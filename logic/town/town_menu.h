// The town screen (primary states 7 and 20, EnterTown in town_entries.h):
// the town's picture and music, its arrival conversation, the camp menu,
// then the town menu in window 61 (Shop, Dojo, Tavern, places, Leave),
// all run by one object of kind 580. Which lines exist and where they lead
// depends on gState.townIndex (0..32; a larger value reads as 32).
//
// State 7 starts the town's music; state 20 comes back without touching it
// (from the shop, the tavern, the save and load screens). The screen leaves
// through gState.state7, the state entered 49 frames after its fade-out.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/core/text_calls.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_TOWN_MENU = 580;
inline constexpr int TOWN_MENU_WINDOW = 61;
inline constexpr int TOWN_NAME_WINDOW = 64;  // the Japanese edition's town name
inline constexpr int TOWN_MESSAGE_FILE = 644;
inline constexpr int TOWN_RECORD_ROWS = 10;
inline constexpr int TOWN_RECORD_SPRITES = 13;
inline constexpr int TOWN_SPRITE_SLOT = 24;  // the record's ids go into sprite slots 24..36
inline constexpr int LAST_TOWN = 32;

// The people whose portraits a town's conversations show, by town row.
extern const u16 TownRecord[TOWN_RECORD_ROWS][TOWN_RECORD_SPRITES];

// The town row (0..9) of a townIndex; its picture is disc file 340 + row.
int TownRow(int townIndex);
int TownPicture(int townIndex);

// What the town screens print from the string table, for the tools that
// check a disc's words: the town menu's list `list` (1.., a line each) and
// the Japanese edition's town-name box of town row `row` (0..9); null past
// the last.
const char* TownMenuListText(int list);
const char* TownNameText(int row);
// Where those boxes stand: the town menu with list `list` (its top-left
// also while it slides back from the left edge) and the town-name box of
// town row `row`; an empty box past the last.
ScreenBox TownMenuBox(int list);
ScreenBox TownNameBox(int row);
// The boxes they are printed in: the town menu's, and the town-name box of
// town row `row` (its width by the row; row 0's for another).
inline constexpr TextBoxPlace TOWN_MENU_BOX = kJapanese ? TextBoxPlace{400, 104, 404} : TextBoxPlace{328, 176, 328};
TextBoxPlace TownNamePrintBox(int row);

// Stops the music, loads the town's track and starts its sequence.
void PlayTownMusic();
// The same for music track row `track` and its sequence command `word`.
void PlayMusicTrack(int track, u16 word);

// Kind 580.
struct TownMenu {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;   // 0 first frame, 3 arrival, 4 camp menu, 5 town menu, 99 leave
  u16 step2;  // step 5: 0 open the list, 1 wait, 2 a talk, 3 the leave conversation
  u16 param;
  s16 x, y, z;
  u8 talkLine;
  u8 waitFrames;  // frames since the conversation's last beat
  u8 exitFrames;
  u8 unused;
  u16 talkPortrait;
  u16 talkPhase;  // the conversation's next beat
};
static_assert(IsObjectView<TownMenu>());

void RunTownMenu(GameObject* o);

}  // namespace KS_EDITION_NS
