/*
 * Runs attack targeting as a per-frame step machine on a GameObject. Marking fills the range layer
 * around the acting unit, the one on the object's own tile. Choosing waits for circle on a
 * reachable chest or opposing unit, or for cross to cancel. The confirmation steps show panels and
 * face boxes, then either return to marking or spawn the attack or examine action and wait for it
 * to report 99. The object frees itself by zeroing its kind.
 */
#include "logic/battle/attack_targeting.h"

#include "host/lang/langpack.h"
#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/battle/command_menu.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/terrain_window.h"
#include "logic/units/unit_types.h"
#include "logic/combat/attack_action.h"
#include "logic/combat/examine_action.h"
#include "logic/stage/range_grids.h"
#include "logic/combat/range_markers.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/text/portraits.h"
#include "logic/text/unit_panels.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kTargetEnemyPalette = 23;
// The face boxes' text places on page 9, one above the other: the acting
// unit's at row 190, the target's at row 100, clear of it and of the
// terrain label's rows 0-37 (which is shown again after the attack as it
// was composed, so a box composed over it would leave its frame broken).
constexpr int kFaceBoxTextX = 400;
constexpr int kActingFaceBoxTextY = 190;
constexpr int kTargetFaceBoxTextY = 100;
constexpr char kChestTitle[] = "Treasure Chest";
constexpr char kChestTitleSjis[] = "\x95\xf3\x94\xa0";

// Tiles come from the high byte of the 16-bit position: x 0x0530 gives column 5.
int TargetingRow(const GameObject* o) { return static_cast<u16>(o->z) >> 8; }
int TargetingColumn(const GameObject* o) { return static_cast<u16>(o->x) >> 8; }
// Each tile takes two bytes: the unit id at [0] (0: none) and the tile info at [1].
const u8* TargetingCell(int row, int column) { return gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2; }
u8* TargetingLayerAt(int layer, int row, int column) { return LayerCell(RangeLayer(layer), row, column); }
BattleUnit* TargetingActingUnit(const GameObject* o) {
  const int id = TargetingCell(TargetingRow(o), TargetingColumn(o))[0];
  return id ? &gBattleUnits[id] : nullptr;
}

void TargetingOpenPanel(int window, const BattleUnit* u) {
  // Side 1 gets the default window; every other side gets the enemy palette.
  if (u->side == 1) OpenWindowDefault(window);
  else OpenWindowEx(window, 0, 1, 0, 0, kTargetEnemyPalette);
}

void TargetingSpawnFace(const BattleUnit* u, int box, bool target) {
  GameObject* o = SpawnObject();
  if (IsDummyObject(o)) return;
  o->kind = KIND_WINDOW_FACE;
  WindowFace* f = ObjectView<WindowFace>(o);
  f->windowId = static_cast<u8>(box);
  f->side = target ? 1 : 0;
  // An out-of-range unit type falls back to portrait 0 instead of indexing past the table.
  f->portraitId = u->unitType >= 0 && u->unitType < UNIT_TYPE_COUNT ? UnitPortraitTable[u->unitType] : 0;
}

void TargetingFreeFaces() {
  for (GameObject& o : ObjectPool)
    if (o.kind == KIND_WINDOW_FACE) FreePortraitObject(&o);
}

void TargetingMarkRange(GameObject* o) {
  ClearRangeGrid(TARGET_MARK_LAYER);
  const BattleUnit* u = TargetingActingUnit(o);
  if (u) {
    // Archers mark with MarkCrossLines, all others with MarkAdjacentTiles, both into the range
    // layer that choosing and the off-range flag read.
    if (u->unitCategory == UNIT_CATEGORY_ARCHER)
      MarkCrossLines(TargetingRow(o), TargetingColumn(o), u->attackRangeKind, TARGET_RANGE_LAYER);
    else
      MarkAdjacentTiles(TargetingRow(o), TargetingColumn(o), TARGET_RANGE_LAYER, u->attackRangeKind);
  }
  // The step moves on even without an acting unit; choosing then ignores circle, while cross still
  // cancels.
  o->step = TARGETING_CHOOSE;
}

void TargetingChooseChest(GameObject* o, const BattleUnit* acting) {
  ClearRangeGrid(TARGET_RANGE_LAYER);
  // Locking zeroes the gated words, so the map stops reacting while the confirmation reads
  // gPadPressed directly.
  gInputLocked = 1;
  actionTargetColumn = mapCursorX;
  actionTargetRow = mapCursorZ;
  *TargetingLayerAt(TARGET_CHOSEN_LAYER, mapCursorZ, mapCursorX) = 1;
  CloseWindow(CURSOR_PANEL_WINDOW);
  DrawUnitPanel(acting, 0);
  OpenWindowDefault(ACTING_PANEL_WINDOW);
  MoveWindow(ACTING_PANEL_WINDOW, 104, 135);
  OpenWindowDefault(CHEST_CONFIRM_WINDOW);
  MoveWindow(CHEST_CONFIRM_WINDOW, 10, 66);
  TargetingSpawnFace(acting, PORTRAIT_BOX_TOP_WINDOW, false);
  OpenTextBox(PORTRAIT_BOX_TOP_WINDOW, kFaceBoxTextX, kActingFaceBoxTextY, 64, 63, -114, 113, 0, 0);
  OpenWindowDefault(PORTRAIT_BOX_TOP_WINDOW);
  MoveWindow(PORTRAIT_BOX_TOP_WINDOW, 36, 113);
  // The next frame's step prints the title and checks the chest confirmation at once.
  o->step = TARGETING_CHEST_TITLE;
}

void TargetingChooseUnit(GameObject* o, const BattleUnit* acting, const BattleUnit* target) {
  ClearRangeGrid(TARGET_RANGE_LAYER);
  *TargetingLayerAt(TARGET_CHOSEN_LAYER, mapCursorZ, mapCursorX) = 1;
  gInputLocked = 1;
  DrawUnitPanel(acting, 0);
  TargetingOpenPanel(ACTING_PANEL_WINDOW, acting);
  CloseWindow(CURSOR_PANEL_WINDOW);
  DrawUnitPanel(target, 1);
  TargetingOpenPanel(CURSOR_PANEL_WINDOW, target);
  MoveWindow(ACTING_PANEL_WINDOW, 104, 135);
  MoveWindow(CURSOR_PANEL_WINDOW, 10, 66);
  TargetingSpawnFace(acting, PORTRAIT_BOX_TOP_WINDOW, false);
  TargetingSpawnFace(target, PORTRAIT_BOX_TOP_WINDOW + 1, true);
  OpenTextBox(PORTRAIT_BOX_TOP_WINDOW, kFaceBoxTextX, kActingFaceBoxTextY, 64, 63, -114, 113, 0, 0);
  OpenTextBox(PORTRAIT_BOX_TOP_WINDOW + 1, kFaceBoxTextX, kTargetFaceBoxTextY, 64, 63, 371, 63, 0, 0);
  OpenWindowDefault(PORTRAIT_BOX_TOP_WINDOW);
  OpenWindowEx(PORTRAIT_BOX_TOP_WINDOW + 1, 0, 1, 0, 0, kTargetEnemyPalette);
  MoveWindow(PORTRAIT_BOX_TOP_WINDOW, 36, 113);
  MoveWindow(PORTRAIT_BOX_TOP_WINDOW + 1, 221, 63);
  o->step = TARGETING_CONFIRM_ATTACK;
}

void TargetingChoose(GameObject* o) {
  const u32 pressed = gGatedPadPressed;
  if (pressed & PAD_CIRCLE) {
    const u8 range = *TargetingLayerAt(TARGET_RANGE_LAYER, mapCursorZ, mapCursorX);
    const u8* cell = TargetingCell(mapCursorZ, mapCursorX);
    const BattleUnit* acting = TargetingActingUnit(o);
    // A range value of 0 means the cursor is outside the marked tiles.
    if (!acting || range == 0) return;
    // The chest test comes before the own-tile and empty-tile tests, so any reachable chest tile
    // is accepted.
    if (cell[1] == TILE_INFO_CHEST) {
      TargetingChooseChest(o, acting);
      return;
    }
    if (range == 255 || cell[0] == 0) return;  // its own tile, or nobody there
    actionTargetColumn = mapCursorX;
    actionTargetRow = mapCursorZ;
    const BattleUnit* target = &gBattleUnits[cell[0]];
    // Outside debug mode, a unit on the acting unit's own side cannot be picked.
    if (!gState.debugMode && target->side == acting->side) return;
    TargetingChooseUnit(o, acting, target);
    return;
  }
  if (pressed & PAD_CROSS) {
    // The next frame's TARGETING_CANCELLED step clears both layers and frees this object.
    o->step = TARGETING_CANCELLED;
    actionDone = 1;
  }
}

void TargetingCloseConfirmation(int middleWindow, bool withTargetBox) {
  CloseWindow(ACTING_PANEL_WINDOW);
  CloseWindow(middleWindow);
  CloseWindow(PORTRAIT_BOX_TOP_WINDOW);
  if (withTargetBox) CloseWindow(PORTRAIT_BOX_TOP_WINDOW + 1);
  TargetingFreeFaces();
}

// The action the confirmation starts. One that cannot run (no handler, a
// full pool) answers 99 at once: the menu takes that as started and ended.
void TargetingStartAction(GameObject* o, u16 kind, bool top) {
  actionDone = 2;
  // Row and column are the targeting object's own tile; the target's tile stays in actionTargetRow
  // and actionTargetColumn.
  SpawnMenuChild(kind, top, TargetingRow(o), TargetingColumn(o), 99);
  o->step = TARGETING_WAIT_ACTION;
}

void TargetingConfirmAttack(GameObject* o) {
  // Cross is tested before circle, so pressing both backs out. Backing out reopens the cursor
  // panel for whoever stands on the stored target tile and returns to marking with input unlocked.
  if (gPadPressed & PAD_CROSS) {
    TargetingCloseConfirmation(CURSOR_PANEL_WINDOW, true);
    const u8* cell = TargetingCell(actionTargetRow, actionTargetColumn);
    if (cell[0]) {
      DrawUnitPanel(&gBattleUnits[cell[0]], 1);
      TargetingOpenPanel(CURSOR_PANEL_WINDOW, &gBattleUnits[cell[0]]);
    }
    o->step = TARGETING_MARK;
    gInputLocked = 0;
    return;
  }
  if (gPadPressed & PAD_CIRCLE) {
    TargetingCloseConfirmation(CURSOR_PANEL_WINDOW, true);
    ClearRangeGrid(TARGET_MARK_LAYER);
    ClearRangeGrid(TARGET_RANGE_LAYER);
    TargetingStartAction(o, KIND_ATTACK_ACTION, true);
  }
}

void TargetingConfirmChest(GameObject* o) {
  // Circle is tested first here, so pressing both examines the chest, the reverse of the attack
  // confirmation.
  if (gPadPressed & PAD_CIRCLE) {
    TargetingCloseConfirmation(CHEST_CONFIRM_WINDOW, false);
    ClearRangeGrid(TARGET_MARK_LAYER);
    TargetingStartAction(o, KIND_EXAMINE_ACTION, false);
    return;
  }
  if (gPadPressed & PAD_CROSS) {
    TargetingCloseConfirmation(CHEST_CONFIRM_WINDOW, false);
    o->step = TARGETING_MARK;
    gInputLocked = 0;
  }
}

}  // namespace

void RunAttackTargeting(GameObject* o) {
  // Recomputed every frame from the range layer under the cursor, whatever the step.
  gState.cursorOffRange = *TargetingLayerAt(TARGET_RANGE_LAYER, mapCursorZ, mapCursorX) == 0;
  switch (o->step) {
    case TARGETING_MARK: TargetingMarkRange(o); break;
    case TARGETING_CHOOSE: TargetingChoose(o); break;
    case TARGETING_CANCELLED:
      ClearRangeGrid(TARGET_RANGE_LAYER);
      ClearRangeGrid(TARGET_MARK_LAYER);
      o->kind = 0;
      break;
    case TARGETING_CONFIRM_ATTACK: TargetingConfirmAttack(o); break;
    case TARGETING_CHEST_TITLE:
      // The Japanese edition prints its own title string at x 83 instead of 40.
      if constexpr (kJapanese) PrintWindowText(83, 62, 25, 2, 0, kChestTitleSjis);
      else PrintWindowText(40, 62, 25, 2, 0, PC_LangLiteral(kChestTitle));
      o->step = TARGETING_CONFIRM_CHEST;
      TargetingConfirmChest(o);
      break;
    case TARGETING_CONFIRM_CHEST: TargetingConfirmChest(o); break;
    case TARGETING_WAIT_ACTION:
      // Once the spawned action sets actionDone to 99, zeroing kind frees this object.
      if (actionDone == 99) o->kind = 0;
      break;
    default: break;
  }
}

}  // namespace KS_EDITION_NS
