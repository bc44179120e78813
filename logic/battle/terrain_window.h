// The terrain window (kind 30, RunTerrainWindow): one per battle. It keeps
// the terrain label of the cursor tile (window 57) and the panel of the unit
// under the cursor (window 30) up to date, and turns the player's circle,
// cross and triangle on the map into actions: circle on a unit that may still
// act opens its command menu (kind 3); circle on any other unit shows its
// panel and movement range until cross; cross on a unit opens its status
// chooser (kind 595); triangle opens the map overview (kind 25). During the
// enemy phase only the label window runs.
//
// `uiBusy` is 1 while a menu, chooser or inspection it started owns the map
// keys, 2 while the overview runs; each ends back in step 0 with it cleared
// (the command menu clears it itself when it frees itself).
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/text_calls.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_COMMAND_MENU = 3;
inline constexpr u16 KIND_TERRAIN_WINDOW = 30;
inline constexpr int TERRAIN_LABEL_WINDOW = 57;
inline constexpr int CURSOR_PANEL_WINDOW = 30;
inline constexpr int INSPECT_PANEL_WINDOW = 31;
inline constexpr int TERRAIN_LABEL_COUNT = 10;
inline constexpr u8 TERRAIN_NONE_SHOWN = 255;
// USA/Asia labels: 11 characters and a zero; Japanese: 10 bytes and a zero.
inline constexpr int TERRAIN_LABEL_BYTES = kJapanese ? 11 : 12;

// Steps of the window (its object's `step`).
enum TerrainWindowStep : u16 {
  TERRAIN_KEYS = 0,
  TERRAIN_CHOOSER = 2,
  TERRAIN_OVERVIEW = 3,
  TERRAIN_INSPECT = 4,
};

struct TerrainWindow {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // the sub-step
  u16 param;
  s16 x, y, z;  // high bytes: the tile column (x) and row (z) of step 2's unit
  u16 labelState;
  u8 shownTerrain;  // TERRAIN_NONE_SHOWN: reprint on the next frame
  u8 panelUnit;
  u16 panelState;
};
static_assert(IsObjectView<TerrainWindow>());

// The labels by terrain code; the language pack may replace them at the
// window's first call. A code past the table shows an empty label.
extern u8 TerrainLabel[TERRAIN_LABEL_COUNT][TERRAIN_LABEL_BYTES];
// The label's box (window 57) on screen, as the window opens it.
ScreenBox TerrainLabelBox();
extern s32 terrainTextApplied;
extern u8 inspectRow;
extern u8 inspectColumn;

// The label of a terrain code; "" for codes past the table.
const char* TerrainLabelText(int code);
// Window 30: the panel of the unit under the cursor, shown again when the
// unit there changes and closed when the cursor leaves all units. Panel
// state 0 and 1 wait for a unit; 3 follows the cursor.
void UpdateCursorUnitPanel(GameObject* o);
// The same panel logic on a state and unit of the caller's (the command
// menu keeps its own copy).
void UpdateCursorPanel(u16* panelState, u8* panelUnit);
void RunTerrainWindow(GameObject* o);  // kind 30

}  // namespace KS_EDITION_NS
