// The dojo (primary states 9 and 29, EnterDojo in town_entries.h): the
// speaker in the top panel offers "Guidance" (four topics), "Advance" (class
// advancement, class_advance.cpp) and "Leave Dojo". While member 1 carries a
// trial item (70..75), leaving offers a trial battle on map item - 70
// (state 27); the battle's end comes back in state 29, where the dojo takes
// the trial item back once the party holds its check item (item + 6) and
// returns to the town (state 20). One object of kind 578 runs it; message
// lines are those of file 645.
//
// Cursor memory: gState.townMenuState[0] the guidance list's line,
// townMenuState[1] the member list's; gState.selectedMember is the class
// portrait the kind-447 portrait beside window 62 shows.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/text_calls.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_DOJO = 578;
inline constexpr int DOJO_MESSAGE_FILE = 645;
inline constexpr int DOJO_MAIN_WINDOW = 54;
inline constexpr int DOJO_GUIDANCE_WINDOW = 55;
inline constexpr int DOJO_MEMBER_WINDOW = 56;
inline constexpr int DOJO_CONFIRM_WINDOW = 57;
inline constexpr int DOJO_TRIAL_WINDOW = 59;
inline constexpr int DOJO_PORTRAIT_FRAME = 62;
inline constexpr int DOJO_PICTURE_FRAME = 63;
inline constexpr int DOJO_CLASS_WINDOW = 64;
inline constexpr int DOJO_PORTRAIT_SLOTS = 62;
inline constexpr int DOJO_STATS_WINDOW = 2;           // the member's unit panel, a window of its own place
inline constexpr int DOJO_MEMBER_PICTURE_WINDOW = 3;  // the member's picture, in the picture frame
// The main list and the trial offer stand here; the guidance topics beside.
inline constexpr int DOJO_LIST_X = 110, DOJO_LIST_Y = 110;
inline constexpr int DOJO_MEMBER_ROWS = 7;
inline constexpr int FIRST_TRIAL_ITEM = 70;  // 70..75; map item - 70, check item item + 6
inline constexpr int LAST_TRIAL_ITEM = 75;
inline constexpr u8 NO_DOJO_MEMBER = 100;

// The portrait ids the dojo puts into sprite slots 0..61.
extern const u16 DojoPortraitSlots[DOJO_PORTRAIT_SLOTS];

extern u8 dojoMemberRows;  // visible member list lines, at most 7
extern u8 specialAdvance;  // 1 while member 1's special advancement is offered

// Kind 578.
struct Dojo {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;   // 0 opening, 1 greeting, 2 main list, 3-9 guidance, 10-16 advancement, 50 trial, 99/100 leave
  u16 step2;
  u16 param;
  s16 x, y, z;
  u16 listRedrawPhase;  // 0 or 1: the member list is printed in two frames
  u8 waitFrames;
  u8 chosenPath;
  u8 memberRedraw;      // non-zero: print the member list again
  s8 memberTop;         // first member list entry shown
  s8 member;            // member id under the cursor, 100 none
  u8 unused;
  s16 transformFrames;
};
static_assert(IsObjectView<Dojo>());

void RunDojo(GameObject* o);

// The dojo's lists: 0 the main list, 1 the guidance topics, 2 the trial
// offer (string-table references, or the Japanese edition's own words);
// null for another.
const char* DojoListText(int list);
// The box list `list` is printed in (the main list's for another).
TextBoxPlace DojoListBox(int list);
// The box of the two classes an advancement offers (gClassAdvancementNames).
inline constexpr TextBoxPlace DOJO_CLASS_BOX = {256, 120, kJapanese ? 260 : 256};

// ---- class advancement (class_advance.cpp) ---------------------------------------

// Class numbers by member 1..12: row 0 the first advancement (column 0 path
// 0, column 1 path 1), row 1 the second on path 0, row 2 the second on path
// 1 (for member 1 the special advancement). 0 none.
extern const u8 gAdvancementTable[13][3][2];
// The weapon a member gets with a first advancement on path 1.
extern const u8 gPathWeapons[13];
// The class number (gAdvancementTable) a member reaches on path 0 or 1 with
// its first or second advancement; 0 none.
int AdvancementClass(int member, int path, bool second);

// Class stage 0..4 of a member's advancements (the class portrait's tier).
int ClassStage(int member);
// The class portrait id of a member: its unit type's base portrait + 84 per
// class stage (0 for a unit type outside the table).
int ClassPortrait(int member);
// Points sprite 660 at the member's picture for its class and opens window 3.
void SetMemberPicture(int member);
// Steps 10..16 of the dojo object.
void RunClassAdvance(GameObject* o);

// Shared by the dojo's two files.
inline Dojo* DojoView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<Dojo>(o, where); }
// Back to the main list through the farewell-free step 9.
inline constexpr u16 DOJO_BACK_STEP = 9;

}  // namespace KS_EDITION_NS
