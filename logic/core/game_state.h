// gState: the game's one central record of mode and progress. Every
// subsystem reads and writes its fields directly; it has no functions.
// Zero at process start. docs/records.md lists the decisions behind fields
// that other subsystems know by other names or sizes.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "base/big_number.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct GameObject;

inline constexpr int ITEM_TABLE_SIZE = 150;
inline constexpr int SPRITE_SLOT_COUNT = 150;
inline constexpr int MAP_EVENT_BYTE_COUNT = 25;
inline constexpr int SAVED_MAP_EVENT_BYTES = 20;  // the part kept by an in-battle save
inline constexpr int SHOP_ICON_COUNT = 7;
inline constexpr int MAP_EVENT_FIXED_SIZE_SPRITES = 22;  // mapEventBytes[22]: billboards at a fixed screen size
// The map-event bytes through which the battle flow and the map events talk.
inline constexpr int MAP_EVENT_STAGE = 0;             // eventStage: progress of the map's event
inline constexpr int MAP_EVENT_ROW = 1;               // eventRow
inline constexpr int MAP_EVENT_COLUMN = 2;            // eventColumn
inline constexpr int MAP_EVENT_FLAG_3 = 3;            // map 27: pressed flag of switch 3
inline constexpr int MAP_EVENT_ACTION_CHECK = 20;     // actionCheck: a unit's action ended
inline constexpr int MAP_EVENT_BUSY = 21;             // eventBusy: an event step is under way
inline constexpr int MAP_EVENT_TURN_HOOK_BUSY = 23;   // turnHookBusy: the turn controller waits
inline constexpr int MAP_EVENT_UNIT_FALL_ACK = 24;    // unitFallAck: a unit's fall was dealt with

struct ShopIcon {
  u16 spriteId;  // 0 = no icon
  s16 x;
  s16 y;
};

struct GameState {
  u8 destinationScene;  // scene code 11..74 of the destination menu; saved
  u8 townIndex;         // town (chapter) index; saved
  u8 scene;             // story step 0..94
  u8 tavernSet;
  u8 pictureIdx;        // picture 0..4 of the picture state
  u8 movieIdx;          // movie 0..9 of the movie state
  u8 destination;       // line chosen in the destination menu; saved
  u8 shopSource;        // primary state the camp menu opened the item screen from
  u8 resumeState;       // where a loaded save continues; saved
  u32 frameCounter;     // +1 a frame, +2 in 30-fps mode; saved
  u8 chapter;           // saved; the Tactical Mode tier; written with `section` as one word
  u8 section;
  u8 screenDone;        // set by a sub-screen when its work is done
  ShopIcon shopIconLayout[SHOP_ICON_COUNT];
  BigNumber combatWork;  // experience earned by the action under way
  u8 expBaseRow;
  u32 debugMode;        // saved (low byte)
  u32 debugParty;       // the debug menu's battle choice: deploy the debug roster
  s32 transformDone;    // 0 while a defeated unit turns into a new one, 1 when done
  u32 primary;          // primary state 0..98 (99 and above: idle)
  u32 secondary;
  u32 state3;
  u32 state4;
  u32 state5;
  u32 state6;           // primary state to return to after the save and load screens
  u32 state7;           // kind the event-scene entry spawns; town exit state
  u32 unitSignal;       // signal word of the unit map object
  u32 outcome;          // 0 running, 1 lost, 2 won, 99 ending finished
  u8 turnEnded;
  u8 mapEventBytes[MAP_EVENT_BYTE_COUNT];  // [0..19] kept by an in-battle save
  u8 commandInfo[2];
  u8 turnFlag;
  s16 turnNumber;
  u16 selectedMember;   // portrait id the camp and shop windows show; 0 = none
  u8 mapNum;
  u8 fieldDis;          // non-zero: the terrain is not drawn
  u8 frameRateMode;     // 2 = 30-fps mode; written with `fieldDis` as one word
  u16 itemTable[ITEM_TABLE_SIZE];  // counts by item id; saved
  s32 gold;             // saved
  u8 portraitFlag[2];   // per portrait box (top, bottom): frames the mouth keeps moving
  u16 spriteSlots[SPRITE_SLOT_COUNT];
  u8 inEvent;           // 1 while a story scene runs
  s16 sceneCue;
  s16 sceneLookAt[3];
  s16 sceneYaw;
  s16 followOffset;     // height added to the scene camera's look-at point
  GameObject* followActor;
  u8 textWindowFlags[2];  // [0] text window closed, [1] its page signal
  u8 scriptSignal;
  const char* const* messageTable;  // the MessageTable entry that message number 0 selects
  u8 terrainInfoShown;
  u8 zoomChoice;        // 0 close, 1 medium, 2 distant
  u16 markerAngle;
  u8 conditionPage;     // party member the battle menus last showed; with soundMode one word
  u8 soundMode;         // 0 stereo, 1 mono; saved
  u8 cameraMode;        // 0 dynamic, 1 fixed; saved
  u8 targetMark;
  u8 castFlag;          // set while an offensive spell is cast (units brace)
  u8 aiTurnFlag;
  u8 noLoadAnim;        // non-zero: disc loads show no loading sprite
  u8 sceneEndFlag;      // line chosen in the last scene question
  u8 townMenuState[6];  // remembered cursor lines of the town, shop and item lists
  u8 mapScaleEn;
  u8 textSpeed;         // low 3 bits; saved
  GameObject* fadeObject;

  // Named by the battle and window code but absent from the field list above;
  // kept as fields of their own (see docs/records.md).
  u8 itemReceived;      // item dropped by the last defeated unit
  u8 examinePending;    // Examine handshake with the stage conditions
  u8 examinedColumn;
  u8 examinedRow;
  u8 pickedItem;        // written by the item picker
  u8 pickedItemSlot;
  u8 cursorOffRange;
  u8 demoRoundWrapped;
};

// Stored files and 16-bit writes depend on these pairs being adjacent.
static_assert(offsetof(GameState, section) == offsetof(GameState, chapter) + 1);
static_assert(offsetof(GameState, frameRateMode) == offsetof(GameState, fieldDis) + 1);
static_assert(offsetof(GameState, soundMode) == offsetof(GameState, conditionPage) + 1);
static_assert(offsetof(GameState, state5) == offsetof(GameState, state4) + 4 &&
              offsetof(GameState, state6) == offsetof(GameState, state5) + 4);
static_assert(sizeof(GameState::mapEventBytes) == 25 && sizeof(GameState::itemTable) == 300 &&
              sizeof(GameState::spriteSlots) == 300 && sizeof(GameState::shopIconLayout) == 42);

extern GameState gState;

// The state entries write `fieldDis` (low byte) and `frameRateMode` (high
// byte) as one 16-bit word: 1 is "no terrain, 60 frames a second".
void SetFieldDisAndRate(u16 word);
// The chapter word: `chapter` in the low byte, `section` in the high byte.
u16 ChapterWord();
void SetChapterWord(u16 word);

}  // namespace KS_EDITION_NS
