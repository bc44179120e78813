// The tavern (primary state 8, EnterTavern in town_entries.h): the tavern's
// picture, a menu ("Talk to", "Leave bar") in window 56 and the people
// present in window 57; choosing someone shows the speaker and one line of
// message file 268. Which of the 13 taverns is shown is gState.tavernSet
// (a larger value reads as the last). Some taverns ask the party to talk to
// everyone before leaving, some play a conversation, four give an item
// (through the depot rule) when the party holds certain others. Leaving
// sets townIndex by the tavern and returns to the town through state 20,
// music untouched. One object of kind 576 runs it.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/text_calls.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_TAVERN = 576;
inline constexpr int TAVERN_MENU_WINDOW = 56;
inline constexpr int TAVERN_PEOPLE_WINDOW = 57;
inline constexpr int TAVERN_GIFT_WINDOW = 60;
inline constexpr int TAVERN_MESSAGE_FILE = 268;
inline constexpr int TAVERN_COUNT = 13;

// Where the tavern's windows stand: the menu, the menu while the people list
// is open beside it, and the gift's box.
inline constexpr ScreenBox TAVERN_MENU_PLACE = {116, 93, kJapanese ? 88 : 104, 54};
inline constexpr ScreenBox TAVERN_MENU_TALKING_PLACE = {20, 20, TAVERN_MENU_PLACE.width, TAVERN_MENU_PLACE.height};
inline constexpr ScreenBox TAVERN_GIFT_PLACE = {40, 160, 240, 36};
// The people list of tavern `set` (a larger value reads as the last) where it
// comes to rest.
ScreenBox TavernPeopleBox(int set);

// Kind 576.
struct TavernScreen {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;   // 0 opening, 1 the menus, 99 leave
  u16 step2;  // step 1: 0 open, 1 menu, 2 people, 3 a talk, 4 a gift or a conversation
  u16 param;
  s16 x, y, z;
  u8 talkFlags[4];  // 1 while person 1..4 must still be talked to; the exit countdown in [0]
  u8 talkLine;
  u8 waitFrames;
  u16 phase;        // a talk's or gift's phase; a conversation's next beat
  u8 more;          // what sub-step 4 runs
  u8 gift;          // the gift being given, 0..3
};

enum TavernMore : u8 { TAVERN_MORE_LEAVE, TAVERN_MORE_GIFT, TAVERN_MORE_BARTENDER };
static_assert(IsObjectView<TavernScreen>());

void RunTavern(GameObject* o);

// The boxes of the menu and of the people list (the Japanese ones narrower).
inline constexpr TextBoxPlace TAVERN_MENU_BOX = {0, TAVERN_MENU_PLACE.width, 12};
inline constexpr TextBoxPlace TAVERN_PEOPLE_BOX = kJapanese ? TextBoxPlace{416, 72, 420} : TextBoxPlace{368, 104, 372};

// The people list of tavern `set` (0..TAVERN_COUNT - 1, string-table
// references, a line each) and the tavern's menu; null for another set.
const char* TavernPeopleText(int set);
const char* TavernMenuText();

}  // namespace KS_EDITION_NS
