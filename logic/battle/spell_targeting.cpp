/*
 * Drives target selection as a step machine kept in the object's step and step2, run once a frame
 * by RunSpellTargetSelect. Many transitions call RunSpellTargetStep again straight away, so
 * starting, marking an area, re-aiming or cancelling can finish within one frame. The range layer
 * marks the tiles the spell reaches from the caster, and the area layer marks the aimed tile or
 * field; both are cleared on cancel and on cast. The aimed tile is kept in targetRow and
 * targetColumn and handed to the magic action through actionTargetRow and actionTargetColumn.
 */
#include "logic/battle/spell_targeting.h"

#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/terrain_window.h"
#include "logic/combat/action_helpers.h"
#include "logic/combat/ai_work.h"
#include "logic/stage/highlight_layers.h"
#include "logic/combat/magic_action.h"
#include "logic/stage/range_grids.h"
#include "logic/combat/range_markers.h"
#include "logic/units/spells.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

enum class TargetSide { Enemy, Ally };

// The record of currentSpell, or null outside the records.
const SpellRecord* AimedSpell() {
  return currentSpell >= 0 && currentSpell < SPELL_RECORDS ? &SpellRecords[currentSpell] : nullptr;
}

// Ally means the caster's own side and Enemy means any other side. The caster is not null here,
// because TargetStart cancels before any test when no unit stands on its tile.
bool HoldsSide(const SpellTargetSelect* s, int row, int column, TargetSide side) {
  const BattleUnit* u = UnitOnTile(row, column);  // null for chests and empty tiles
  if (!u) return false;
  return (u->side == s->caster->side) == (side == TargetSide::Ally);
}

bool InSpellReach(int row, int column) { return *LayerCell(gRangeLayer, row, column) != 0; }

// Some tile of `layer` inside MapBounds is marked and holds a unit of `side`.
bool LayerReachesSide(const SpellTargetSelect* s, const u8* layer, TargetSide side) {
  for (int r = MapBounds.minRow; r <= MapBounds.maxRow; ++r)
    for (int c = MapBounds.minColumn; c <= MapBounds.maxColumn; ++c)
      if (*LayerCell(layer, r, c) && HoldsSide(s, r, c, side)) return true;
  return false;
}

bool CursorOnTarget(const SpellTargetSelect* s) {
  return mapCursorZ == s->targetRow && mapCursorX == s->targetColumn;
}

void AimAtCursor(SpellTargetSelect* s) {
  s->targetRow = static_cast<u8>(mapCursorZ);
  s->targetColumn = static_cast<u8>(mapCursorX);
}

void AimAtCaster(GameObject* o) {
  auto* s = ObjectView<SpellTargetSelect>(o);
  s->targetRow = static_cast<u8>(TileRowOf(o));
  s->targetColumn = static_cast<u8>(TileColumnOf(o));
}

void TargetGoTo(GameObject* o, u16 step, u16 sub = 0) {
  o->step = step;
  o->step2 = sub;
}

void RunSpellTargetStep(GameObject* o);

// Area placement: the area follows the cursor while it is inside the reach.
void PlaceTargetArea(GameObject* o) {
  auto* s = ObjectView<SpellTargetSelect>(o);
  // Inside the reach the area is re-aimed and marked in this same frame through SPELL_TARGET_AREA.
  if (InSpellReach(mapCursorZ, mapCursorX)) {
    AimAtCursor(s);
    TargetGoTo(o, SPELL_TARGET_AREA);
    RunSpellTargetStep(o);
    return;
  }
  // Outside the reach the yellow area is removed. A Cross press in this frame cancels; otherwise
  // choosing resumes.
  ClearRangeGrid(1);
  TargetGoTo(o, (gGatedPadPressed & PAD_CROSS) ? SPELL_TARGET_CANCEL : SPELL_TARGET_CHOOSE);
}

// The single-target tests of the choice: the cursor tile in reach holding a
// unit of `side`.
void CheckCursorTarget(GameObject* o, TargetSide side) {
  auto* s = ObjectView<SpellTargetSelect>(o);
  if (InSpellReach(mapCursorZ, mapCursorX) && HoldsSide(s, mapCursorZ, mapCursorX, side)) {
    AimAtCursor(s);
    TargetGoTo(o, SPELL_TARGET_AREA);
  } else {
    TargetGoTo(o, SPELL_TARGET_CHOOSE);
  }
}

void CheckTargetReach(GameObject* o, TargetSide side) {
  auto* s = ObjectView<SpellTargetSelect>(o);
  // Kinds 3 and 4: any tile in reach holding a unit of the side accepts the spell, which is then
  // aimed at the caster. Otherwise choosing resumes.
  TargetGoTo(o, SPELL_TARGET_CHOOSE);
  if (LayerReachesSide(s, gRangeLayer, side)) {
    AimAtCaster(o);
    TargetGoTo(o, SPELL_TARGET_AREA);
  }
}

void TargetCheck(GameObject* o) {
  switch (o->step2) {
    case 0: return CheckCursorTarget(o, TargetSide::Enemy);
    case 1: return CheckCursorTarget(o, TargetSide::Ally);
    case 3: return CheckTargetReach(o, TargetSide::Enemy);
    case 4: return CheckTargetReach(o, TargetSide::Ally);
    case SPELL_TARGET_PLACE_AREA: return PlaceTargetArea(o);
    case 7:
    case 8:
    case 9:
      AimAtCaster(o);
      TargetGoTo(o, SPELL_TARGET_AREA);
      return;
    // Any other kind leaves the object in this step for good; SpellTargetKindAnswered keeps spells
    // with such kinds from getting here.
    default: return;
  }
}

void TargetRecheck(GameObject* o) {
  auto* s = ObjectView<SpellTargetSelect>(o);
  switch (o->step2) {
    case 0:
    case 1: {
      const TargetSide side = o->step2 == 0 ? TargetSide::Enemy : TargetSide::Ally;
      // The tile chosen earlier must still hold a unit of the side; otherwise the choice goes back
      // to confirmation.
      TargetGoTo(o, HoldsSide(s, s->targetRow, s->targetColumn, side) ? SPELL_TARGET_CAST : SPELL_TARGET_CONFIRM);
      return;
    }
    case 3:
    case 4: {
      const TargetSide side = o->step2 == 3 ? TargetSide::Enemy : TargetSide::Ally;
      // This tests the yellow area layer, not the reach, so the marked field itself must cover a
      // unit of the side.
      TargetGoTo(o, LayerReachesSide(s, gAreaLayer, side) ? SPELL_TARGET_CAST : SPELL_TARGET_CONFIRM);
      return;
    }
    case SPELL_TARGET_PLACE_AREA: TargetGoTo(o, SPELL_TARGET_CAST); return;
    // Kinds 7 to 9 never get here. They are accepted only with area kind 1, whose
    // SPELL_TARGET_AREA step casts at once.
    default: return;
  }
}

void TargetChoose(GameObject* o, const SpellRecord& spell) {
  auto* s = ObjectView<SpellTargetSelect>(o);
  const u32 pressed = gGatedPadPressed;
  if (pressed & PAD_CROSS) return TargetGoTo(o, SPELL_TARGET_CANCEL);
  // Area kind 2 runs the area placement on every frame of the choice, so the area tracks the
  // cursor.
  if (spell.areaKind == 2) return TargetGoTo(o, SPELL_TARGET_CHECK, SPELL_TARGET_PLACE_AREA);
  // Only a cursor move re-aims and redraws. The yellow layer is cleared, and the new tile is
  // marked only when it lies in reach.
  if (!CursorOnTarget(s)) {
    AimAtCursor(s);
    ClearRangeGrid(1);
    if (InSpellReach(s->targetRow, s->targetColumn)) *LayerCell(gAreaLayer, s->targetRow, s->targetColumn) = 1;
  }
  if (pressed & PAD_CIRCLE) TargetGoTo(o, SPELL_TARGET_CHECK, spell.targetKind);
}

void TargetConfirm(GameObject* o, const SpellRecord& spell) {
  auto* s = ObjectView<SpellTargetSelect>(o);
  // Moving the cursor during confirmation reopens area placement in this frame. Inside the reach
  // that re-aims; outside it, it clears the area and returns to choosing.
  if (!CursorOnTarget(s)) {
    TargetGoTo(o, SPELL_TARGET_CHECK, SPELL_TARGET_PLACE_AREA);
    return RunSpellTargetStep(o);
  }
  if (gGatedPadPressed & PAD_CROSS) return TargetGoTo(o, SPELL_TARGET_CANCEL);
  if (gGatedPadPressed & PAD_CIRCLE) {
    TargetGoTo(o, SPELL_TARGET_RECHECK, spell.targetKind);
    RunSpellTargetStep(o);
  }
}

void TargetCast(GameObject* o) {
  auto* s = ObjectView<SpellTargetSelect>(o);
  CloseWindow(CURSOR_PANEL_WINDOW);
  ClearRangeGrid(0);
  ClearRangeGrid(1);
  gInputLocked = 1;
  actionTargetRow = s->targetRow;
  actionTargetColumn = s->targetColumn;
  actionDone = SPELL_TARGET_STARTED;
  GameObject* magic = SpawnObjectTop();
  // Without room for the action the command menu still sees 2 first; the
  // end follows in the next frame.
  s->noAction = IsDummyObject(magic);
  if (!s->noAction) {
    magic->kind = KIND_MAGIC_ACTION;
    magic->x = o->x;
    magic->z = o->z;
  }
  TargetGoTo(o, SPELL_TARGET_WAIT);
}

// Step 0: who casts, and whether the spell needs a choice at all.
void TargetStart(GameObject* o, const SpellRecord* spell) {
  auto* s = ObjectView<SpellTargetSelect>(o);
  s->caster = UnitOnTile(TileRowOf(o), TileColumnOf(o));
  AimAtCaster(o);
  // Cancels when no unit stands on the caster's tile, when currentSpell has no record, or when the
  // target kind is one the steps cannot answer. Area kind 0 casts at the caster's tile with no
  // choice.
  if (!s->caster || !spell || !SpellTargetKindAnswered(*spell)) TargetGoTo(o, SPELL_TARGET_CANCEL);
  else TargetGoTo(o, spell->areaKind == 0 ? SPELL_TARGET_CAST : SPELL_TARGET_RANGE);
  // The chosen step runs in this frame, so a cancel or a targetless cast happens on the first
  // frame.
  RunSpellTargetStep(o);
}

void RunSpellTargetStep(GameObject* o) {
  auto* s = ObjectView<SpellTargetSelect>(o);
  const SpellRecord* spell = AimedSpell();
  if (o->step == SPELL_TARGET_START) return TargetStart(o, spell);
  // Steps from 99 up never read the record, so only the earlier steps are sent to cancel.
  if (!spell && o->step < SPELL_TARGET_CANCEL) o->step = SPELL_TARGET_CANCEL;  // the spell changed under it
  switch (o->step) {
    case SPELL_TARGET_RANGE:
      ClearRangeGrid(1);
      AimAtCaster(o);
      // Fills the reach around the caster. The cursor tile is marked yellow even when it lies
      // outside the reach.
      MarkTilesWithin(TileRowOf(o), TileColumnOf(o), spell->range, 0);
      *LayerCell(gAreaLayer, mapCursorZ, mapCursorX) = 1;
      return TargetGoTo(o, SPELL_TARGET_CHOOSE);
    case SPELL_TARGET_CHOOSE: return TargetChoose(o, *spell);
    case SPELL_TARGET_CHECK: return TargetCheck(o);
    case SPELL_TARGET_AREA:
      // Area kind 1 strikes the single aimed tile, so no field is drawn and no confirmation
      // follows.
      if (spell->areaKind == 1) return TargetGoTo(o, SPELL_TARGET_CAST);
      MarkTilesWithin(s->targetRow, s->targetColumn, spell->field, 1);
      TargetGoTo(o, SPELL_TARGET_CONFIRM);
      return RunSpellTargetStep(o);
    case SPELL_TARGET_CONFIRM: return TargetConfirm(o, *spell);
    case SPELL_TARGET_RECHECK: return TargetRecheck(o);
    case SPELL_TARGET_CANCEL:
      actionDone = SPELL_TARGET_CANCELLED;
      ClearRangeGrid(0);
      ClearRangeGrid(1);
      o->kind = 0;
      return;
    case SPELL_TARGET_CAST: return TargetCast(o);
    case SPELL_TARGET_WAIT:
      // The object stays until actionDone reaches ACTION_FINISHED, then frees itself and clears
      // the off-range flag.
      if (s->noAction) actionDone = ACTION_FINISHED;
      if (actionDone != ACTION_FINISHED) return;
      gState.cursorOffRange = 0;
      o->kind = 0;
      return;
    default: return;
  }
}

}  // namespace

bool SpellTargetKindAnswered(const SpellRecord& record) {
  if (record.areaKind == 0) return true;
  switch (record.targetKind) {
    case 0:
    case 1:
    case 3:
    case 4:
    case SPELL_TARGET_PLACE_AREA: return true;
    // With a drawn field, kinds 7 to 9 would pass through confirmation into SPELL_TARGET_RECHECK,
    // where nothing answers them.
    case 7:
    case 8:
    case 9: return record.areaKind == 1;
    default: return false;  // 2, 5 and the rest would wait for ever
  }
}

void RunSpellTargetSelect(GameObject* o) {
  // Refreshed every frame before the step, from the range layer at the cursor.
  gState.cursorOffRange = InSpellReach(mapCursorZ, mapCursorX) ? 0 : 1;
  RunSpellTargetStep(o);
}

}  // namespace KS_EDITION_NS
