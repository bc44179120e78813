// The destination menu (primary states 6 and 28, EnterDestinationMenu in
// town_entries.h): the travel map of the region named by
// gState.destinationScene, with its places in list window 52 and a marker on
// the map at the highlighted place (gState.destination). The camp menu opens
// first and after every cancel. A town line enters that town (state 7), a
// battle site a story step (state 26); other lines do nothing. One object
// of kind 579 runs it.
//
// State 6 restarts the travel music; state 28 (back from the save and load
// screens) keeps what plays.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/text_calls.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_DESTINATION_MENU = 579;
inline constexpr int DESTINATION_WINDOW = 52;
inline constexpr int DESTINATION_MARKER_SPRITE = 227;
inline constexpr int DESTINATION_MARKER_DEPTH = 50;
inline constexpr int DESTINATION_MARKERS = 33;  // places 0..32 on the maps

struct MarkerPoint {
  s16 x;
  u8 y;
};
// The marker's centre on the map picture by place.
extern const MarkerPoint DestinationMarkerTable[DESTINATION_MARKERS];

// The state entered when the screen ends: 7 (a town) or 26 (a story step).
extern u8 destinationExitState;

// The map picture of a scene code (a disc file), 0 when the scene has none.
int DestinationPicture(int destinationScene);

// A scene's place list as it opens: its box, the place of its first line
// and its line count; a list that `moves` jumps to the top of the left edge
// (DESTINATION_LEFT_X, DESTINATION_MOVED_Y) while the cursor is on line 4 or
// below. False for a scene without a list.
struct PlaceList {
  ScreenBox box;
  int base, lines;
  bool moves;
};
bool PlaceListOf(int destinationScene, PlaceList* list);
inline constexpr int DESTINATION_LEFT_X = 10;  // the boxes at the left of the map
inline constexpr int DESTINATION_MOVED_Y = 16;
// The marker is a 30 x 30 sprite centred on its point.
inline constexpr int DESTINATION_MARKER_HALF = 15;

// Kind 579.
struct DestinationMenu {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;   // 0 first frame, 1 camp menu, 2 the list, 99 leave
  u16 step2;  // step 2: 0 open the list, 1 follow the cursor and answers
  u16 param;
  s16 x, y, z;
  u8 exitFrames;
};
static_assert(IsObjectView<DestinationMenu>());

void RunDestinationMenu(GameObject* o);

}  // namespace KS_EDITION_NS
