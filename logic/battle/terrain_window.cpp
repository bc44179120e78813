/*
 * Runs the battle map's terrain window object once per frame. RunTerrainWindow sends its step to
 * the key handler, the status-chooser wait, the overview wait or the unit inspection, and then
 * always updates the terrain label box. The key handler reads the two-byte unit-map cell under the
 * cursor. It hands the map keys to a spawned menu, chooser or overview by setting uiBusy and the
 * input lock, and each path returns to step 0 once its owner reports back. The cursor panel logic
 * is shared through UpdateCursorPanel with callers that keep their own panel state.
 */
#include "logic/battle/terrain_window.h"

#include "host/lang/langpack.h"
#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/stage/range_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/effects/effect_common.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/text/status_screens.h"
#include "logic/text/unit_panels.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

#if defined(KS_EDITION_JP)
u8 TerrainLabel[TERRAIN_LABEL_COUNT][TERRAIN_LABEL_BYTES] = {
    "\x95\xbd\x92\x6e\x81\x40\x82\x4f\x81\x93", "\x91\x90\x92\x6e\x81\x40\x82\x54\x81\x93",
    "\x94\xc9\x82\xdd\x82\x50\x82\x54\x81\x93", "\x8d\x72\x92\x6e\x81\x40\x82\x4f\x81\x93",
    "\x90\x85\x8f\xe3\x82\x51\x82\x4f\x81\x93", "\x93\xc5\x8f\xc0\x81\x40\x82\x4f\x81\x93",
    "\x97\x6e\x8a\xe2\x81\x40\x82\x4f\x81\x93", "\x8c\x8b\x8a\x45\x82\x52\x82\x4f\x81\x93",
    "\x8f\xe1\x8a\x51\x95\xa8\x82\xa0\x82\xe8", "\x90\x4e\x93\xfc\x95\x73\x89\xc2\x81\x40",
};
#else
// Each English label is 11 characters, so the terminating zero fits in the 12-byte row; the
// padding spaces keep the percentages in one column.
u8 TerrainLabel[TERRAIN_LABEL_COUNT][TERRAIN_LABEL_BYTES] = {
    "Plains   0%", "Prairie  5%", "Thicket 15%", "Barren   0%", "Water   20%",
    "Vile bog 0%", "Lava     0%", "Boundary30%", "Obstacle   ", "No entry   ",
};
#endif
// Zero until the first RunTerrainWindow call. It is set to 1 before the language pack is applied,
// so the apply happens only while it is still zero.
s32 terrainTextApplied;
// The tile of the unit being inspected, copied when circle is pressed so the inspect step reads
// the same tile even if the cursor moves afterwards.
u8 inspectRow;
u8 inspectColumn;

const char* TerrainLabelText(int code) {
  // Codes outside 0..9 give an empty string instead of reading past the table; for example, a
  // height-map byte of 12 prints nothing.
  if (code < 0 || code >= TERRAIN_LABEL_COUNT) return "";
  return reinterpret_cast<const char*>(TerrainLabel[code]);
}

namespace {

// The unit id and side of a tile's cell.
const u8* CursorCell() { return gTileUnitMap + mapCursorZ * TILE_UNIT_ROW_BYTES + mapCursorX * 2; }
// Each cell is two bytes, the unit id (0 for none) and then its side, with rows
// TILE_UNIT_ROW_BYTES apart; row 3, column 5 starts at 3 * TILE_UNIT_ROW_BYTES + 10.
const u8* UnitCellAt(int row, int column) { return gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2; }
// The terrain code is the second byte of the tile's two-byte entry in the height map.
int CursorTerrain() { return gTileHeightMap[mapCursorZ * TILE_UNIT_ROW_BYTES + mapCursorX * 2 + 1]; }

void OpenUnitPanel(int windowId, const BattleUnit& unit) {
  // Side 1 units open the panel in the default style; units of any other side open it with style
  // argument 23.
  if (unit.side == 1) OpenWindowDefault(windowId);
  else OpenWindowEx(windowId, 0, 1, 0, 0, 23);
}

// Redraws the panel for unit id, then closes and reopens the window so the new contents show. The
// increment moves panel state 2 to 3, the state that follows the cursor.
void ShowCursorPanel(u16* panelState, u8* panelUnit, int id) {
  *panelUnit = static_cast<u8>(id);
  DrawUnitPanel(&gBattleUnits[id], 1);
  CloseWindow(CURSOR_PANEL_WINDOW);
  OpenUnitPanel(CURSOR_PANEL_WINDOW, gBattleUnits[id]);
  ++*panelState;
}

// Guests (characters 30 and 31), tag-76 units, enemies, bound units and those
// that have acted are only inspected, unless in debug mode.
bool MayCommand(const u8* cell) {
  if (gState.debugMode) return true;
  const BattleUnit& u = gBattleUnits[cell[0]];
  return cell[1] == 1 && u.characterId != 30 && u.characterId != 31 && u.unitTag != 76 && u.actedThisTurn == 0 &&
         u.bound == 0;
}

// The panel update runs first each frame, so the panel matches the cell read below. Circle and
// cross act only on an occupied tile while no screen owns the keys; triangle works on any tile.
void TerrainKeys(TerrainWindow* w) {
  UpdateCursorUnitPanel(AsObject(w));
  const u32 pressed = gGatedPadPressed;
  const u8* cell = CursorCell();
  if (uiBusy == 0 && cell[0] != 0) {
    if (pressed & PAD_CIRCLE) {
      CloseWindow(CURSOR_PANEL_WINDOW);
      if (MayCommand(cell)) {
        // A menu that nothing would run (or one lost to a full pool) would
        // never clear uiBusy: then the circle only closes the panel.
        GameObject* menu = KindHasHandler(KIND_COMMAND_MENU) ? SpawnObject() : &gDummyObject;
        if (!IsDummyObject(menu)) {
          uiBusy = 1;
          menu->kind = KIND_COMMAND_MENU;
          // The tile goes in the high byte of x and z, so column 4 gives x = 0x0400.
          menu->x = static_cast<s16>(mapCursorX << 8);
          menu->z = static_cast<s16>(mapCursorZ << 8);
          gInputLocked = 1;
        }
      } else {
        // A unit that may not be commanded is inspected instead, from its copied tile.
        inspectColumn = static_cast<u8>(mapCursorX);
        inspectRow = static_cast<u8>(mapCursorZ);
        uiBusy = 1;
        w->step = TERRAIN_INSPECT;
        w->step2 = 0;
      }
      return;
    }
    if (pressed & PAD_CROSS) {
      CloseWindow(CURSOR_PANEL_WINDOW);
      // TerrainChooser reads its unit back from these high bytes.
      w->x = static_cast<s16>(mapCursorX << 8);
      w->z = static_cast<s16>(mapCursorZ << 8);
      uiBusy = 1;
      gInputLocked = 1;
      w->step = TERRAIN_CHOOSER;
      w->step2 = 0;
      return;
    }
  }
  // Triangle also waits for any map event to end. uiBusy 2 marks the overview as the owner, and
  // step 3 then waits for uiBusy to become 99.
  if ((pressed & PAD_TRIANGLE) && uiBusy == 0 && !battleEventBusy) {
    GameObject* overview = KindHasHandler(KIND_MAP_OVERVIEW) ? SpawnObject() : &gDummyObject;
    // No overview object could run, so nothing changes and the key has no effect.
    if (IsDummyObject(overview)) return;
    overview->kind = KIND_MAP_OVERVIEW;
    w->step = TERRAIN_OVERVIEW;
    gInputLocked = 1;
    uiBusy = 2;
  }
}

// Sub-step 0 spawns the chooser once for the unit at the stored tile. Each later frame waits for
// actionDone to reach 99 before handing the keys back.
void TerrainChooser(TerrainWindow* w) {
  if (w->step2 == 0) {
    // Cleared before the spawn so that a 99 left over from an earlier action does not end the wait
    // at once.
    actionDone = 0;
    const u8* cell = UnitCellAt(static_cast<u16>(w->z) >> 8, static_cast<u16>(w->x) >> 8);
    GameObject* o = KindHasHandler(KIND_STATUS_CHOOSER) ? SpawnObject() : &gDummyObject;
    if (!IsDummyObject(o)) {
      o->kind = KIND_STATUS_CHOOSER;
      ObjectView<StatusChooser>(o)->unit = &gBattleUnits[cell[0]];
    } else {
      actionDone = 99;  // no chooser to wait for
    }
    w->step2 = 1;
  }
  // Checked in the same frame as the spawn, so a missing chooser returns to step 0 without a
  // frame's delay.
  if (actionDone == 99) {
    gInputLocked = 0;
    uiBusy = 0;
    w->step = TERRAIN_KEYS;
    w->step2 = 0;
  }
}

void TerrainInspect(TerrainWindow* w) {
  if (w->step2 == 0) {
    gState.terrainInfoShown = 1;
    const BattleUnit& u = gBattleUnits[UnitCellAt(inspectRow, inspectColumn)[0]];
    DrawUnitPanelWithGauge(&u);
    OpenUnitPanel(INSPECT_PANEL_WINDOW, u);
    // Floods the unit's movement range from its tile, and showBlue turns its display on; the cross
    // branch later calls ClearPathLayer.
    FloodMoveRangeMenu(inspectRow, inspectColumn, u.moveRange);
    w->step2 = 1;
    showBlue = 1;
    // Returning here means cross is first checked on the next frame, not on the frame that opened
    // the panel.
    return;
  }
  // Cross is read from the ungated word: the inspection runs with the
  // input lock in either state.
  if (gPadPressed & PAD_CROSS) {
    gState.terrainInfoShown = 0;
    ClearPathLayer();
    CloseWindow(INSPECT_PANEL_WINDOW);
    w->step = TERRAIN_KEYS;
    w->step2 = 0;
    uiBusy = 0;
  }
}

// The label box's text place; the Japanese label is printed 4 pixels in.
constexpr int kLabelTextX = kJapanese ? 368 : 396;
// The box is 88 wide for the Japanese label and 112 for the English one, 36 high, at screen
// position 8,188.
constexpr ScreenBox kLabelBox{8, 188, kJapanese ? 88 : 112, 36};

void TerrainLabelWindow(TerrainWindow* w) {
  // Any one of these hides the box. State 1 closes it, and state 2 waits until all of them are
  // clear again.
  const bool hidden = battleEventBusy || enemyPhase || gState.inEvent || gInputLocked;
  switch (w->labelState) {
    case 0:
      // State 0 runs once: it creates the text box, shows the window and marks no terrain as
      // shown, so state 1 prints on its first frame.
      OpenTextBox(TERRAIN_LABEL_WINDOW, kLabelTextX, 0, kLabelBox.width, kLabelBox.height, kLabelBox.x, kLabelBox.y,
                  0, 0);
      OpenWindowEx(TERRAIN_LABEL_WINDOW, 2, 1, 0, 0, 0);
      w->shownTerrain = TERRAIN_NONE_SHOWN;
      w->labelState = 1;
      return;
    case 1: {
      const int t = CursorTerrain();
      // The label is reprinted only when the cursor's terrain code changes, so a still cursor
      // causes no text work.
      if (t != w->shownTerrain) {
        w->shownTerrain = static_cast<u8>(t);
        PrintWindowText(kLabelTextX + (kJapanese ? 4 : 0), 11, 25, 0, 0, TerrainLabelText(t));
      }
      if (hidden) {
        CloseWindow(TERRAIN_LABEL_WINDOW);
        w->labelState = 2;
      }
      return;
    }
    case 2:
      if (hidden) return;
      gWindowLineCount = 0;
      OpenWindowEx(TERRAIN_LABEL_WINDOW, 2, 1, 0, 0, 0);
      // Marks no terrain as shown, so state 1 prints the label again after the reopen.
      w->shownTerrain = TERRAIN_NONE_SHOWN;
      w->labelState = 1;
      return;
    default:
      return;
  }
}

}  // namespace

ScreenBox TerrainLabelBox() { return kLabelBox; }

// State 3 watches for two changes. If the cursor leaves all units, the panel closes and the state
// goes back to 1. If it moves to another unit, the state goes to 2 and the panel is redrawn in the
// same frame; for example, moving from unit 5 to unit 7 redraws unit 7 and leaves the state at 3
// again.
void UpdateCursorPanel(u16* panelState, u8* panelUnit) {
  const int u = CursorCell()[0];
  switch (*panelState) {
    case 0:
    case 1:
      if (u == 0) return;
      *panelState = 2;
      ShowCursorPanel(panelState, panelUnit, u);
      return;
    case 2:
      // State 2 redraws whatever unit is under the cursor and advances to 3.
      ShowCursorPanel(panelState, panelUnit, u);
      return;
    case 3:
      if (u == 0) {
        CloseWindow(CURSOR_PANEL_WINDOW);
        *panelUnit = 0;
        *panelState = 1;
      } else if (u != *panelUnit) {
        *panelState = 2;
        ShowCursorPanel(panelState, panelUnit, u);
      }
      return;
    default:
      return;
  }
}

void UpdateCursorUnitPanel(GameObject* o) {
  auto* w = ObjectView<TerrainWindow>(o);
  UpdateCursorPanel(&w->panelState, &w->panelUnit);
}

void RunTerrainWindow(GameObject* o) {
  auto* w = ObjectView<TerrainWindow>(o);
  if (!terrainTextApplied) {
    terrainTextApplied = 1;
    if constexpr (!kJapanese) PC_LangApplyTerrainText(&TerrainLabel[0][0], sizeof TerrainLabel);
  }
  // Once the battle has an outcome, the object frees itself by clearing its kind, and no key or
  // label work runs that frame.
  if (gState.outcome) {
    o->kind = 0;
    return;
  }
  // During the enemy phase the step is frozen. The label machine still runs, and it closes the box
  // because enemyPhase counts as hidden.
  if (!enemyPhase) {
    switch (w->step) {
      case TERRAIN_KEYS:
        TerrainKeys(w);
        break;
      case TERRAIN_CHOOSER:
        TerrainChooser(w);
        break;
      case TERRAIN_OVERVIEW:
        // 99 marks the end of the overview. The window clears it together with the lock and the
        // event flag, then goes back to reading keys.
        if (uiBusy == 99) {
          uiBusy = 0;
          gInputLocked = 0;
          battleEventBusy = 0;
          w->step = TERRAIN_KEYS;
        }
        break;
      case TERRAIN_INSPECT:
        TerrainInspect(w);
        break;
      default:
        break;
    }
  }
  TerrainLabelWindow(w);
}

}  // namespace KS_EDITION_NS
