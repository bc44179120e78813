/*
 * Drives the enemy phase, and the banners around it, as the turn controller object, one step per
 * frame. Step 0 waits for enemyPhase; then the enemy banner and its hooks run, and the controller
 * walks the unit records. For each record that takes a turn it floods the range, opens the panel,
 * asks the AI, walks, acts, and handles the end-of-turn item and escort checks. When the records
 * run out, the view size and acted flags are restored, the player banner plays, the camera eases
 * back to the pose saved at the phase start, and enemyPhase is cleared. Spawned helpers report
 * through shared words (actionDone 99, aiDone, effectDone, the map event busy bytes), which the
 * steps poll.
 */
#include "logic/battle/turn_controller.h"

#include "host/gte/gte.h"
#include "host/lang/langpack.h"
#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/battle_objects.h"
#include "logic/battle/stage_events.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/unit_creation.h"
#include "logic/battle/unit_talk.h"
#include "logic/combat/ai_signals.h"
#include "logic/combat/attack_action.h"
#include "logic/combat/item_messages.h"
#include "logic/combat/magic_action.h"
#include "logic/combat/phase_upkeep.h"
#include "logic/stage/range_grids.h"
#include "logic/combat/range_markers.h"
#include "logic/units/spells.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/map_camera.h"
#include "logic/render/picture.h"
#include "logic/render/roster_sprites.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/scene_helpers.h"
#include "logic/text/unit_panels.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

// Index of the unit record whose turn is running. It is 0 at the phase start so the first pick
// begins at record 1, and EndEnemyPhase sets it to 1.
s32 turnUnitIndex;
// The camera pose saved when the phase begins; the player banner eases the camera back to it.
SavedCameraPose savedCameraPose;
// The view size from before the enemy phase limited it; EndEnemyPhase restores it.
s16 savedViewRows;
s16 savedViewColumns;
// Two free-running angles for the orbit's zoom and pitch waves. They are masked to 0..4095 when
// used, so u16 wrap-around does no harm.
u16 orbitPhase[2];

// The enemies each escort trigger calls in: list 1 for the tile at row 11, list 0 for the other
// tile. Each list ends at the first entry whose row is 0, where the loop in Escort stops.
const EscortRow EscortReinforcements[2][7] = {
    {{9, 11, 12, 24}, {7, 10, 12, 24}, {0, 0, 0, 0}},
    {{6, 13, 13, 23}, {7, 13, 13, 23}, {3, 20, 12, 24}, {2, 19, 12, 24}, {2, 21, 12, 24}, {1, 20, 12, 24},
     {0, 0, 0, 0}},
};

namespace {

using TC = TurnController;

constexpr u16 kDebrisBurst = 215;
// Units with this tag sink into the ground before their walk and emerge after it.
constexpr u8 kBurrowingTag = 29;
// Units with this tag spawn a debris burst on every frame of their walk.
constexpr u8 kTrailTag = 30;
constexpr u8 kSinkAnimation = 16;
constexpr u8 kEmergeAnimation = 22;
constexpr int kGuestIndex = GUEST_UNIT_ID;
// mapEventBytes entries the controller reads and writes.

// Full-width "ENEMY TURN" and "PLAYER TURN" in Shift-JIS.
constexpr char kEnemyTurnText[] = "\x82\x64\x82\x6d\x82\x64\x82\x6c\x82\x78\x81\x40\x82\x73\x82\x74\x82\x71\x82\x6d";
constexpr char kPlayerTurnText[] =
    "\x82\x6f\x82\x6b\x82\x60\x82\x78\x82\x64\x82\x71\x81\x40\x82\x73\x82\x74\x82\x71\x82\x6d";

// The tile row and column are the high bytes of z and x, read unsigned so positions above 0x7FFF
// still give rows up to 255.
int SpriteRow(const GameObject* s) { return static_cast<u16>(s->z) >> 8; }
int SpriteColumn(const GameObject* s) { return static_cast<u16>(s->x) >> 8; }

// Each step change resets the sub-step, so every step starts from its sub-step 0.
void SetStep(TC* c, u16 step) {
  c->step = step;
  c->step2 = 0;
}

// A spawned object whose answer the controller waits for in `*word`: when
// nothing would run it (a kind without a handler, or the pool's spare
// object) the answer is taken at once.
template <class Word>
GameObject* SpawnAwaited(u16 kind, bool top, Word* word, Word answer) {
  if (!KindHasHandler(kind)) {
    *word = answer;
    return &gDummyObject;
  }
  GameObject* o = top ? SpawnObjectTop() : SpawnObject();
  if (IsDummyObject(o)) {
    *word = answer;
    return o;
  }
  o->kind = kind;
  return o;
}

// Spawns one burst at the sprite's position per call. Callers call it on every frame of a wait, so
// bursts repeat; it does nothing on a null sprite or a full pool.
void SpawnBurstAt(const GameObject* sprite) {
  if (!sprite) return;
  GameObject* o = SpawnObject();
  if (IsDummyObject(o)) return;
  o->kind = kDebrisBurst;
  o->x = sprite->x;
  o->z = sprite->z;
}

// Opens a box 64 high at y 90. The English edition prints PC_LangLiteral(text) through the
// Shift-JIS printer instead of the raw text.
void OpenBanner(int width, int screenX, const char* text) {
  OpenTextBox(TURN_BANNER_WINDOW, 0, 0, width, 64, screenX, 90, 1, 0);
  if constexpr (kJapanese) PrintWindowText(20, 24, 20, 0, 0, text);
  else PrintWindowSjisText(20, 24, 20, 0, 0, PC_LangLiteral(text));
  OpenWindowEx(TURN_BANNER_WINDOW, 2, 1, 0, 0, 0);
}

// Indices outside the records count as empty.
bool UnitPresent(int index) { return index >= 0 && index < BATTLE_UNIT_COUNT && gBattleUnits[index].id != 0; }

}  // namespace

// Empty records and bound units never act. In the demonstration every other record acts whatever
// its side; outside it, the escort and character 31 act along with side-2 units that are not
// tagged NO_TURN_TAG.
bool TakesEnemyTurn(const BattleUnit& u, bool demo) {
  if (!u.id || u.bound) return false;
  if (demo) return true;
  if (u.characterId == ESCORT_CHARACTER || u.characterId == 31) return true;
  return u.side == 2 && u.unitTag != NO_TURN_TAG;
}

namespace {

// Restores the view size, stops following and clears the acted flag of records 1 and up, so the
// party can act again; record 0 is left as it is.
void EndEnemyPhase(TC* c) {
  viewColumns = savedViewColumns;
  viewRows = savedViewRows;
  c->follow = 0;
  turnUnitIndex = 1;
  for (int i = 1; i < BATTLE_UNIT_COUNT; ++i) gBattleUnits[i].actedThisTurn = 0;
  SetStep(c, TURN_PLAYER_BANNER);
}

// Step 2: the next unit after turnUnitIndex that takes a turn. Passing from
// 38 to the guest record 39 ends a round: the turn number grows. Past 39
// the phase ends; the demonstration wraps round to index 0 instead, and
// tries again next frame if a whole round found nobody.
void PickNextUnit(TC* c) {
  // Cleared on each pick, so EndUnitTurn sees only an item set after this unit was picked.
  gState.itemReceived = 0;
  const bool demo = gState.mapNum == kDemoMap;
  int index = turnUnitIndex + 1;
  bool wrapped = false;
  for (;;) {
    // For example, from index 38 the loop reaches 39 and increments the turn number even if the
    // guest does not act. In the demonstration, passing 39 again after a wrap counts again.
    if (index == kGuestIndex) ++gState.turnNumber;
    if (index > kGuestIndex) {
      if (!demo) {
        EndEnemyPhase(c);
        return;
      }
      gState.demoRoundWrapped = 1;
      // A second pass past the end with no unit found parks the index at 39. The next frame then
      // starts at 40, wraps straight to 0 and searches again, with the step unchanged.
      if (wrapped) {
        turnUnitIndex = kGuestIndex;
        return;
      }
      wrapped = true;
      index = 0;
    }
    if (UnitPresent(index) && TakesEnemyTurn(gBattleUnits[index], demo)) break;
    ++index;
  }
  turnUnitIndex = index;
  c->unit = &gBattleUnits[index];
  c->sprite = c->unit->spriteObject;
  // follow 1 makes CameraWork ease the camera toward this sprite.
  c->follow = 1;
  SetStep(c, TURN_RANGE);
}

// Step 0: the enemy phase begins.
void BeginEnemyPhase(TC* c) {
  // The view is limited for the phase: on map 29 to at most 16, on the demo map to exactly 17,
  // elsewhere to at most 18. For example, 20 columns on another map become 18, while 12 stays 12.
  savedViewColumns = viewColumns;
  savedViewRows = viewRows;
  const u8 map = gState.mapNum;
  if (map == 29) {
    if (viewColumns > 15) viewColumns = 16;
    if (viewRows > 15) viewRows = 16;
  } else if (map == kDemoMap) {
    viewColumns = viewRows = 17;
  } else {
    if (viewColumns > 17) viewColumns = 18;
    if (viewRows > 17) viewRows = 18;
  }
  turnUnitIndex = 0;
  // The yaw is stored masked to 0..4095, so the player banner's wrap correction compares values
  // within one turn.
  savedCameraPose = {MapCamera.camRot.vx,
                     static_cast<s16>(MapCamera.camRot.vy & 4095),
                     static_cast<s16>(MapCamera.camZoom.vz),
                     MapCamera.camPos.vx,
                     MapCamera.camPos.vy,
                     MapCamera.camPos.vz};
  // The demonstration has no banner. It goes straight to the unit loop with a one-frame wait and
  // clears the event flag, so the camera runs.
  if (map == kDemoMap) {
    SetStep(c, TURN_BEGIN_UNIT);
    c->timer = 1;
    c->follow = 1;
    battleEventBusy = 0;
  } else {
    SetStep(c, TURN_ENEMY_BANNER);
  }
}

// Step 7: the walk, with a burrowing unit's sinking and emerging around it.
void MoveUnit(TC* c) {
  GameObject* s = c->sprite;
  SpriteObject* sprite = ObjectView<SpriteObject>(s);
  const int row = SpriteRow(s), column = SpriteColumn(s);
  u8* bytes = gState.mapEventBytes;
  switch (c->step2) {
    case 0:
      IssueSoundCommand(0x1388);
      // A burrowing unit first plays its sink pose and waits for effectDone; any other unit goes
      // straight to the walk.
      if (c->unit->unitTag == kBurrowingTag) {
        PostTileCommand(row, column, REQUEST_POSE_HOLD, kSinkAnimation);
        effectDone = 0;
        c->step2 = 1;
      } else {
        c->step2 = 2;
      }
      return;
    case 1:
      // A burst spawns on every waiting frame, so debris keeps flying during the sink.
      SpawnBurstAt(s);
      if (!effectDone) return;
      IssueSoundCommand(0x0388);
      // Once sunk, the sprite is hidden and its tile command's argument cleared; the map event
      // bytes then ask for stage 2, and sub-step 2 waits for the busy byte to clear.
      sprite->hidden = 1;
      TileCommandAt(row, column)->argument = 0;
      bytes[MAP_EVENT_STAGE] = 2;
      bytes[MAP_EVENT_BUSY] = 1;
      c->step2 = 2;
      return;
    case 2:
      // Units that do not burrow also pass this wait, so a map event that is still busy delays
      // their walk.
      if (bytes[MAP_EVENT_BUSY]) return;
      IssueSoundCommand(0x1389);
      showBlue = 1;
      // The path to the AI's destination is traced and shown while the walk runs; sub-step 3 turns
      // the display off.
      TraceMovePath(AiDecision.aiDestRow, AiDecision.aiDestColumn);
      effectDone = 0;
      PostTileCommand(row, column, REQUEST_WALK);
      c->step2 = 3;
      return;
    case 3:
      if (c->unit->unitTag == kTrailTag) SpawnBurstAt(s);
      if (effectDone != 1) return;
      showBlue = 0;
      if (c->unit->unitTag == kBurrowingTag) {
        PostTileCommand(row, column, REQUEST_POSE_HOLD, kEmergeAnimation);
        // With timer 2, the sprite reappears on the second frame of sub-step 4, after the emerge
        // pose has been posted.
        c->timer = 2;
        effectDone = 0;
        c->step2 = 4;
      } else {
        c->step2 = 7;
      }
      return;
    case 4:
      if (--c->timer != 0) return;
      sprite->hidden = 0;
      c->step2 = 5;
      return;
    case 5:
      SpawnBurstAt(s);
      if (!effectDone) return;
      TileCommandAt(row, column)->argument = 0;
      IssueSoundCommand(0x0389);
      // Stage 1 with the destination tile asks the map event for the emergence at the new place.
      // Sub-step 6 waits for it and then recomputes the tile heights.
      bytes[MAP_EVENT_BUSY] = 1;
      bytes[MAP_EVENT_STAGE] = 1;
      bytes[MAP_EVENT_ROW] = AiDecision.aiDestRow;
      bytes[MAP_EVENT_COLUMN] = AiDecision.aiDestColumn;
      c->step2 = 6;
      return;
    case 6:
      if (bytes[MAP_EVENT_BUSY]) return;
      ComputeTileHeights();
      c->step2 = 7;
      return;
    default:
      CloseWindow(TURN_PANEL_WINDOW);
      // The unit record takes the facing its sprite ended the walk with.
      c->unit->facing = sprite->facing;
      SetStep(c, TURN_ACT);
      return;
  }
}

// Steps 9 and 10, sub-step 1: a short pause, then the turn ends.
void PauseThenEnd(TC* c) {
  // The callers set the timer to 4, so the turn ends on the fourth frame.
  if (--c->timer != 0) return;
  CloseWindow(TURN_PANEL_WINDOW);
  SetStep(c, TURN_UNIT_END);
}

// Sub-steps 2 and 3 of the attack and the spell.
void AwaitCommand(TC* c) {
  // Sub-step 2 waits for actionDone 99 from the spawned action; sub-step 3 then holds 5 more
  // frames before ending the turn.
  if (c->step2 == 2) {
    if (actionDone != 99) return;
    c->timer = 5;
    c->step2 = 3;
    return;
  }
  if (--c->timer == 0) SetStep(c, TURN_UNIT_END);
}

void Attack(TC* c) {
  const int row = SpriteRow(c->sprite), column = SpriteColumn(c->sprite);
  switch (c->step2) {
    case 0:
      ClearRangeGrid(1);
      // Category 3 units show their attack range as straight lines from their tile, other units as
      // the adjacent tiles. The target tile is then raised in layer 1, and both show for 30 frames
      // before the attack.
      if (c->unit->unitCategory == 3) MarkCrossLines(row, column, c->unit->attackRangeKind, 0);
      else MarkAdjacentTiles(row, column, 0, c->unit->attackRangeKind);
      ++*LayerCell(RangeLayer(1), AiDecision.aiTargetRow, AiDecision.aiTargetColumn);
      c->timer = 30;
      c->step2 = 1;
      return;
    case 1: {
      if (--c->timer != 0) return;
      ClearRangeGrid(0);
      ClearRangeGrid(1);
      actionTargetRow = AiDecision.aiTargetRow;
      actionTargetColumn = AiDecision.aiTargetColumn;
      actionDone = 0;
      // If no attack object can run, actionDone is set to 99 at once, and sub-step 2 passes
      // straight on.
      GameObject* o = SpawnAwaited<s32>(KIND_ATTACK_ACTION, true, &actionDone, 99);
      o->x = static_cast<s16>(AiDecision.aiDestColumn << 8);
      o->z = static_cast<s16>(AiDecision.aiDestRow << 8);
      c->step2 = 2;
      return;
    }
    default: AwaitCommand(c); return;
  }
}

void CastSpell(TC* c) {
  const int destRow = AiDecision.aiDestRow, destColumn = AiDecision.aiDestColumn;
  const int targetRow = AiDecision.aiTargetRow, targetColumn = AiDecision.aiTargetColumn;
  switch (c->step2) {
    case 0: {
      ClearRangeGrid(0);
      ClearRangeGrid(1);
      // A spell index outside the table marks with record 0's ranges.
      const int spell = currentSpell >= 0 && currentSpell < SPELL_RECORDS ? currentSpell : 0;
      const SpellRecord& r = SpellRecords[spell];
      // Area kind 2 shows the cast range around the destination tile and the field around the
      // target. Target kinds up to 2 show the cast range and the single target tile. Any other
      // spell marks only its range, in layer 1.
      if (r.areaKind == 2) {
        MarkTilesWithin(destRow, destColumn, r.range, 0);
        MarkTilesWithin(targetRow, targetColumn, r.field, 1);
      } else if (r.targetKind <= 2) {
        MarkTilesWithin(destRow, destColumn, r.range, 0);
        ++*LayerCell(RangeLayer(1), targetRow, targetColumn);
      } else {
        MarkTilesWithin(destRow, destColumn, r.range, 1);
      }
      c->timer = 50;
      c->step2 = 1;
      return;
    }
    case 1:
      if (--c->timer != 0) return;
      ClearRangeGrid(0);
      ClearRangeGrid(1);
      // Without a magic handler, actionDone is set to 99, so AwaitCommand finishes at once.
      if (KindHasHandler(KIND_MAGIC_ACTION)) SpawnMagicAction(destRow, destColumn, targetRow, targetColumn, currentSpell);
      else actionDone = 99;
      c->step2 = 2;
      return;
    default: AwaitCommand(c); return;
  }
}

void EndUnitTurn(TC* c) {
  const int row = SpriteRow(c->sprite), column = SpriteColumn(c->sprite);
  switch (c->step2) {
    case 0: {
      // Ending a turn on vile bog sets the unit's poison counter to 1.
      if (HeightCell(row, column)[1] == VILE_BOG_TERRAIN) c->unit->poisonCounter = 1;
      const u8 item = gState.itemReceived;
      if (item == 0) {
        c->step2 = 2;
        return;
      }
      ShowItemReceived(item, TURN_ITEM_WINDOW, 1);
      // Only the party's table counts items; a larger id is shown, not kept.
      if (item < ITEM_TABLE_SIZE && gState.itemTable[item] < 0xFFFF) ++gState.itemTable[item];
      c->timer = 50;
      c->step2 = 1;
      return;
    }
    case 1:
      // The message closes after 50 frames or on the answer key, whichever comes first; when the
      // key is pressed, the short-circuit skips the countdown.
      if (!PadAnswerPressed2() && --c->timer != 0) return;
      CloseWindow(TURN_ITEM_WINDOW);
      c->step2 = 2;
      return;
    default:
      SetStep(c, c->unit->characterId == ESCORT_CHARACTER ? TURN_ESCORT : TURN_NEXT_UNIT);
      return;
  }
}

// Steps 101..105: the escort has reached a trigger tile: a line, then
// enemies arrive while the map event runs.
void Escort(TC* c) {
  u8* bytes = gState.mapEventBytes;
  switch (c->step) {
    case 101: {
      const int r = SpriteRow(c->sprite), col = SpriteColumn(c->sprite);
      // Whether the escort's tile fires depends on the stage byte. At stage 2 only tile 2,10
      // fires; otherwise tile 11,16 always fires, and tile 2,10 fires unless the stage is 3. For
      // example, stage 3 at 2,10 does not fire, while stage 0 at 11,16 does.
      const u8 p = bytes[MAP_EVENT_STAGE];
      bool fires = false;
      if (p == 2) fires = r == 2 && col == 10;
      else if (r == 11) fires = col == 16;
      else if (p != 3) fires = r == 2 && col == 10;
      if (!fires) {
        SetStep(c, TURN_NEXT_UNIT);
        return;
      }
      c->escortRow = static_cast<u8>(r);
      c->escortColumn = static_cast<u8>(col);
      ShowUnitTalk(ESCORT_CHARACTER, 571, r == 11 ? 17 : 18);
      SetStep(c, 102);
      return;
    }
    case 102:
      battleEventBusy = 1;
      SetStep(c, 103);
      return;
    case 103:
      if (!bytes[TALK_DONE_BYTE]) return;
      // The talk sets the stage to 2 after the row-11 trigger and to 3 after the other one. The
      // check in step 101 then rules out the same trigger on later turns.
      bytes[MAP_EVENT_STAGE] = c->escortRow == 11 ? 2 : 3;
      bytes[MAP_EVENT_BUSY] = 1;
      c->timer = 60;
      SetStep(c, 104);
      return;
    case 104:
      if (--c->timer != 0) return;
      // After a 60-frame wait, each listed entry is created in turn until the zero-row terminator.
      for (const EscortRow* e = EscortReinforcements[c->escortRow == 11 ? 1 : 0]; e->row != 0; ++e)
        CreateUnitFromType(e->slot, e->row, e->column, e->level, 2, 1, 100, 12, 99);
      SetStep(c, 105);
      return;
    default:
      if (bytes[MAP_EVENT_BUSY]) return;
      SetStep(c, TURN_NEXT_UNIT);
      return;
  }
}

void EnemyBanner(TC* c) {
  u8* bytes = gState.mapEventBytes;
  switch (c->step2) {
    case 0:
      OpenBanner(160, kJapanese ? 50 : 75, kEnemyTurnText);
      c->timer = 44;
      c->step2 = 1;
      return;
    case 1:
      if (c->timer == 25) IssueSoundCommand(0x0020);
      if (--c->timer != 0) return;
      IssueSoundCommand(0x0006);
      CloseWindow(TURN_BANNER_WINDOW);
      c->timer = 10;
      c->step2 = 2;
      return;
    case 2:
      if (--c->timer != 0) return;
      IssueSoundCommand(0x0201);
      c->timer = 16;
      c->step2 = 3;
      return;
    case 3:
      if (--c->timer != 0) return;
      // The busy byte is raised before the spawn, so sub-step 4 waits until the event object
      // clears it; SpawnAwaited clears it itself when nothing would run.
      bytes[MAP_EVENT_TURN_HOOK_BUSY] = 1;
      SpawnAwaited<u8>(KIND_ENEMY_PHASE_EVENTS, false, &bytes[MAP_EVENT_TURN_HOOK_BUSY], 0);
      c->step2 = 4;
      return;
    case 4:
      if (bytes[MAP_EVENT_TURN_HOOK_BUSY]) return;
      actionDone = 0;
      // Phase upkeep is spawned with argument 2 here and 1 in the player banner; its 99 in
      // actionDone lets sub-step 5 continue.
      if (KindHasHandler(KIND_PHASE_UPKEEP)) SpawnPhaseUpkeep(2);
      else actionDone = 99;
      c->step2 = 5;
      return;
    case 5:
      if (actionDone != 99) return;
      gState.turnEnded = 1;
      c->step2 = 6;
      return;
    default:
      c->timer = 5;
      SetStep(c, TURN_BEGIN_UNIT);
      return;
  }
}

// Moves a quarter of the remaining distance each call, and the shift rounds toward minus infinity.
// For example, from 100 toward 0 it gives 75, 56, 42; it never lands exactly, so PlayerBanner sets
// the exact values at the end.
s16 EaseQuarter(s32 current, s32 target) { return static_cast<s16>(current + ((target - current) >> 2)); }

// Returns true when the step returned early (no camera work this frame).
bool PlayerBanner(TC* c) {
  u8* bytes = gState.mapEventBytes;
  switch (c->step2) {
    case 0:
      OpenBanner(176, kJapanese ? 50 : 70, kPlayerTurnText);
      c->timer = 45;
      // The countdown runs in case 2 for 45 frames; case 1 shares that code but is not entered
      // from here.
      c->step2 = 2;
      return false;
    case 1:
    case 2:
      if (c->timer == 25) IssueSoundCommand(0x0020);
      if (c->timer == 10) IssueSoundCommand(0x0006);
      if (--c->timer != 0) return false;
      PlayBattleMusic(gState.mapNum);
      CloseWindow(TURN_BANNER_WINDOW);
      c->timer = 20;
      c->step2 = 3;
      return false;
    case 3:
      if (--c->timer != 0) return false;
      // Two hooks run one after the other on the same busy byte; each is raised before its spawn
      // and awaited in the next sub-step.
      bytes[MAP_EVENT_TURN_HOOK_BUSY] = 1;
      SpawnAwaited<u8>(KIND_TURN_EVENT_STEP, false, &bytes[MAP_EVENT_TURN_HOOK_BUSY], 0);
      c->step2 = 4;
      return false;
    case 4:
      if (bytes[MAP_EVENT_TURN_HOOK_BUSY]) return false;
      bytes[MAP_EVENT_TURN_HOOK_BUSY] = 1;
      SpawnAwaited<u8>(KIND_STAGE_EVENTS, false, &bytes[MAP_EVENT_TURN_HOOK_BUSY], 0);
      c->step2 = 5;
      return false;
    case 5:
      if (bytes[MAP_EVENT_TURN_HOOK_BUSY]) return false;
      actionDone = 0;
      if (KindHasHandler(KIND_PHASE_UPKEEP)) SpawnPhaseUpkeep(1);
      else actionDone = 99;
      c->step2 = 6;
      return false;
    case 6: {
      if (actionDone != 99) return false;
      c->timer = 20;
      // The current yaw is reduced to 0..4095, and the saved yaw is shifted by a full turn when it
      // is more than half a turn away, so the ease takes the short way round. For example, saved
      // 100 and current 4000 give a diff of -3900, which is below -2048, so the target becomes
      // 4196.
      MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy & 4095);
      const int diff = savedCameraPose.yaw - MapCamera.camRot.vy;
      if (diff > 2048) savedCameraPose.yaw = static_cast<s16>(savedCameraPose.yaw - 4096);
      else if (diff < -2048) savedCameraPose.yaw = static_cast<s16>(savedCameraPose.yaw + 4096);
      c->step2 = 7;
      return false;
    }
    case 7: {
      MapCameraState& cam = MapCamera;
      const SavedCameraPose& p = savedCameraPose;
      // Timer 20 gives 19 eased frames, then the twentieth frame snaps to the exact pose.
      // Returning true keeps CameraWork from also moving the camera during this time.
      if (--c->timer != 0) {
        cam.camRot.vx = EaseQuarter(cam.camRot.vx, p.pitch);
        cam.camRot.vy = EaseQuarter(cam.camRot.vy, p.yaw);
        cam.camZoom.vz = EaseQuarter(cam.camZoom.vz, p.zoom);
        cam.camPos.vx = EaseQuarter(cam.camPos.vx, p.posX);
        cam.camPos.vy = EaseQuarter(cam.camPos.vy, p.posY);
        cam.camPos.vz = EaseQuarter(cam.camPos.vz, p.posZ);
        return true;
      }
      cam.camRot.vx = p.pitch;
      cam.camRot.vy = p.yaw;
      cam.camZoom.vz = p.zoom;
      cam.camPos.vx = p.posX;
      cam.camPos.vy = p.posY;
      cam.camPos.vz = p.posZ;
      c->step2 = 8;
      return true;
    }
    case 8:
      gState.turnEnded = 1;
      c->step2 = 9;
      return true;
    default:
      // Clearing enemyPhase hands control to the player; step 0 will not begin a phase again until
      // enemyPhase is set again.
      SetStep(c, TURN_IDLE);
      enemyPhase = 0;
      return true;
  }
}

// When following, the position moves a sixteenth of the way per frame toward the negated sprite x
// and z over 8 and the sprite y plus 256 over 8. For example, sprite x 0x0800 targets -256; a null
// sprite targets 0, 32, 0.
void CameraWork(TC* c) {
  MapCameraState& cam = MapCamera;
  if (c->follow == 1) {
    const GameObject* s = c->sprite;
    const s32 tx = s ? -(s->x >> 3) : 0;
    const s32 ty = s ? (s->y + 256) >> 3 : 32;
    const s32 tz = s ? -(s->z >> 3) : 0;
    cam.camPos.vx = static_cast<s16>(cam.camPos.vx + ((tx - cam.camPos.vx) >> 4));
    cam.camPos.vy = static_cast<s16>(cam.camPos.vy + ((ty - cam.camPos.vy) >> 4));
    cam.camPos.vz = static_cast<s16>(cam.camPos.vz + ((tz - cam.camPos.vz) >> 4));
  }
  // With camera mode 0 the enemy phase also orbits: yaw turns 8 units a frame, pitch moves toward
  // 384 ± 256 and zoom toward 650 ± 150. Both follow cosine waves advancing 16 and 24 per frame,
  // each eased an eighth of the way.
  if (enemyPhase && gState.cameraMode == 0) {
    orbitPhase[0] = static_cast<u16>(orbitPhase[0] + 24);
    orbitPhase[1] = static_cast<u16>(orbitPhase[1] + 16);
    cam.camRot.vy = static_cast<s16>(cam.camRot.vy - 8);
    const s32 pitch = ((rcos(orbitPhase[1] & 4095) * 256) >> 12) + 384;
    cam.camRot.vx = static_cast<s16>(cam.camRot.vx + ((pitch - cam.camRot.vx) >> 3));
    const s32 zoom = ((rcos(orbitPhase[0] & 4095) * 150) >> 12) + 650;
    cam.camZoom.vz += (zoom - cam.camZoom.vz) >> 3;
  }
}

// Runs the step; true when it returned early.
bool RunTurnStep(TC* c) {
  switch (c->step) {
    case TURN_IDLE:
      if (enemyPhase) BeginEnemyPhase(c);
      return false;
    case TURN_BEGIN_UNIT:
      switch (c->step2) {
        case 0:
          showBlue = 0;
          // The timer counts down to 0 before the loop goes on; a timer that is already 0 moves on
          // at once.
          if (c->timer) --c->timer;
          if (c->timer == 0) c->step2 = 1;
          return false;
        case 1:
          gState.turnEnded = 1;
          c->step2 = 2;
          return false;
        default: SetStep(c, TURN_PICK_UNIT); return false;
      }
    case TURN_PICK_UNIT: PickNextUnit(c); return false;
    case TURN_RANGE: {
      // A unit whose sprite has gone (taken off the map meanwhile) ends its turn.
      if (!c->sprite) {
        SetStep(c, TURN_NEXT_UNIT);
        return false;
      }
      // The sprite sheet decode started here must finish (gDecoderBusy clear) before TURN_PANEL
      // opens the panel.
      FloodMoveRangeMenu(SpriteRow(c->sprite), SpriteColumn(c->sprite), c->unit->moveRange);
      StartSpriteSheetDecode(ObjectView<SpriteObject>(c->sprite)->colourSet);
      SetStep(c, TURN_PANEL);
      return false;
    }
    case TURN_PANEL: {
      if (gDecoderBusy) return false;
      DrawUnitPanel(c->unit, 0);
      const u8 id = c->unit->characterId;
      OpenWindowEx(TURN_PANEL_WINDOW, 0, 1, 0, 0, id == 30 || id == 31 ? 0 : 23);
      c->timer = 15;
      SetStep(c, TURN_ASK_AI);
      return false;
    }
    case TURN_ASK_AI: {
      aiDone = 0;
      GameObject* ai = SpawnAwaited<u8>(KIND_AI_CONTROLLER, true, &aiDone, 1);
      if (IsDummyObject(ai)) {
        // Nothing decides: the unit stays where it is and keeps its facing.
        AiDecision.aiDestRow = AiDecision.aiTargetRow = static_cast<u8>(SpriteRow(c->sprite));
        AiDecision.aiDestColumn = AiDecision.aiTargetColumn = static_cast<u8>(SpriteColumn(c->sprite));
        aiActionKind = AI_ACTION_MOVE;
        aiFacing = AI_KEEP_FACING;
      } else {
        // The AI object gets the unit's tile in the high bytes of its x and z.
        ai->x = static_cast<s16>(SpriteColumn(c->sprite) << 8);
        ai->z = static_cast<s16>(SpriteRow(c->sprite) << 8);
      }
      SetStep(c, TURN_WAIT_AI);
      return false;
    }
    case TURN_WAIT_AI:
      // A destination equal to the current tile skips the walk.
      if (!aiDone) return false;
      if (SpriteColumn(c->sprite) == AiDecision.aiDestColumn && SpriteRow(c->sprite) == AiDecision.aiDestRow)
        SetStep(c, TURN_ACT);
      else SetStep(c, TURN_MOVE);
      return false;
    case TURN_MOVE: MoveUnit(c); return false;
    case TURN_ACT:
      // Following stops once the unit has moved, and the traced path is cleared before the action.
      c->follow = 0;
      ClearPathLayer();
      if (aiActionKind == AI_ACTION_MOVE) {
        SetStep(c, aiFacing == AI_KEEP_FACING ? TURN_STAY : TURN_FACE);
      } else {
        CloseWindow(TURN_PANEL_WINDOW);
        SetStep(c, aiActionKind == AI_ACTION_ATTACK ? TURN_ATTACK : TURN_SPELL);
      }
      return false;
    case TURN_STAY:
      if (c->step2 == 0) {
        c->timer = 4;
        c->step2 = 1;
      } else {
        PauseThenEnd(c);
      }
      return false;
    case TURN_FACE:
      if (c->step2 == 0) {
        c->unit->facing = aiFacing;
        PostTileCommand(SpriteRow(c->sprite), SpriteColumn(c->sprite), REQUEST_REST);
        c->timer = 4;
        c->step2 = 1;
      } else {
        PauseThenEnd(c);
      }
      return false;
    case TURN_ATTACK: Attack(c); return false;
    case TURN_SPELL: CastSpell(c); return false;
    case TURN_ENEMY_BANNER: EnemyBanner(c); return false;
    case TURN_PLAYER_BANNER: return PlayerBanner(c);
    case TURN_UNIT_END: EndUnitTurn(c); return false;
    case TURN_NEXT_UNIT:
      ClearRangeGrid(0);
      ClearRangeGrid(1);
      c->timer = 5;
      SetStep(c, TURN_BEGIN_UNIT);
      return false;
    case 101:
    case 103:
    case 104:
    case 105: Escort(c); return false;
    // Only step 102 reports returning early, so the camera does not run on the frame that raises
    // battleEventBusy.
    case 102: Escort(c); return true;
    default: return false;
  }
}

}  // namespace

// Frees itself once the battle has an outcome. Otherwise it runs one step, then the camera, unless
// the step returned early or an event holds the camera.
void RunTurnController(GameObject* o) {
  if (gState.outcome) {
    o->kind = 0;
    return;
  }
  TC* c = ObjectView<TC>(o);
  const bool early = RunTurnStep(c);
  if (!early && !battleEventBusy) CameraWork(c);
}

}  // namespace KS_EDITION_NS
