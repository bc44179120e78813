/*
 * Runs one weapon attack as a per-frame step machine driven by RunAttackAction. Begin checks both
 * units and turns the striker; steps 1 to 3 wait for the camera and panels; step 4 applies
 * StrikeUnit; step 8 runs the counterattack through step2; step 99 restores the view, hands out
 * experience and finishes. Each wait either counts `counter` down one frame per call or polls
 * effectDone, unitSignal and cameraCue, which other objects set. StrikeUnit's outcome picks the
 * next step through GoOn, so a defeated target never strikes back. Range layer 0 serves as scratch
 * and is cleared again before the command ends.
 */
#include "logic/combat/attack_action.h"

#include <algorithm>

#include "host/start/pad.h"
#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/combat/action_helpers.h"
#include "logic/combat/levels.h"
#include "logic/stage/range_grids.h"
#include "logic/combat/range_markers.h"
#include "logic/units/strike.h"
#include "logic/combat/hit_amounts.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/battle_camera.h"
#include "logic/render/picture.h"
#include "logic/render/roster_sprites.h"
#include "logic/text/unit_panels.h"
#include "logic/text/unit_popup.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

// This is the wait before supporters are marked in step 1.
constexpr int kFirstCounter = 6;
constexpr int kPanelFrames = 10;
constexpr int kCounterWindUp = 20;
// During the counter's 20-frame wind-up, supporters are marked when the count reaches 15, five
// frames in.
constexpr int kCounterMarkers = 15;
constexpr int kCounterDecode = 5;
// This is the pause after the exchange, before closing.
constexpr int kAfterFrames = 14;
// The view is narrowed to this size during the strike, and RunClosing restores the saved size.
constexpr int kViewLimit = 16;
constexpr int kStrikerPanel = 29;
constexpr int kTargetPanel = 30;

// Counts the step's wait down; true on the frame it reaches (or stands at) 0.
bool CountDown(AttackAction* a) {
  // The counter never goes below 0, so a finished wait answers true on every later call as well.
  if (a->counter > 0) --a->counter;
  return a->counter == 0;
}

u8 StrikeRequest(const BattleUnit* unit) {
  return unit->unitCategory == UNIT_CATEGORY_ARCHER ? REQUEST_ARCHER_STRIKE : REQUEST_STRIKE;
}

void OpenPanel(int windowId, const BattleUnit* unit) {
  if (unit->side == 1)
    OpenWindowDefault(windowId);
  else
    OpenWindowEx(windowId, 0, 1, 0, 0, 23);
}

bool BothAnswered() { return effectDone == 1 && gState.unitSignal == 1; }

// The command stays at step 0 only on the frame it starts. A failed check ends it without moving
// on.
void Begin(GameObject* o, AttackAction* a) {
  BattleUnit* striker = UnitOnTile(TileRowOf(o), TileColumnOf(o));
  BattleUnit* target = UnitOnTile(actionTargetRow, actionTargetColumn);
  // Nothing to strike with or at: the command ends before it asks for
  // anything, so its spawner never waits on a unit that is not there.
  if (!striker || !target || striker == target || !striker->spriteObject || !target->spriteObject) {
    FinishCommand(o);
    return;
  }
  ClearRangeGrid(0);
  // The view size is saved before step 1 narrows it.
  a->savedViewColumns = static_cast<u8>(viewColumns);
  a->savedViewRows = static_cast<u8>(viewRows);
  a->striker = striker;
  a->target = target;
  a->strikerSprite = striker->spriteObject;
  a->targetSprite = target->spriteObject;
  a->cameraRuns = SpawnCameraMove(a->strikerSprite, striker->unitCategory != UNIT_CATEGORY_ARCHER);
  SpriteDrawFields* s = Drawn(a->strikerSprite);
  s->facing = FacingToward(s->facing, TileRowOf(a->strikerSprite), TileColumnOf(a->strikerSprite),
                           TileRowOf(a->targetSprite), TileColumnOf(a->targetSprite));
  // The unit keeps the sprite's facing, which the AI's attack scores read.
  striker->facing = s->facing;
  // Panels open only in the enemy phase; step 2 closes them.
  if (enemyPhase) {
    DrawUnitPanel(striker, 0);
    OpenPanel(kStrikerPanel, striker);
    DrawUnitPanel(target, 1);
    OpenPanel(kTargetPanel, target);
  }
  a->counter = kFirstCounter;
  a->step = 1;
}

void GoOn(AttackAction* a, StrikeOutcome outcome, u16 hurt, u16 unharmed, u16 defeated) {
  // Example from step 4: hurt goes to 5, unharmed to 6 (both on to the counter), and defeated to
  // 7, which skips it.
  a->step = outcome == STRIKE_DEFEATED ? defeated : outcome == STRIKE_UNHARMED ? unharmed : hurt;
  a->step2 = 0;
}

void ToStep(AttackAction* a, u16 step, u8 counter = 0) {
  a->step = step;
  a->step2 = 0;
  a->counter = counter;
}

// Counterattack: the target strikes back when the striker stands in its reach.
void RunCounter(AttackAction* a) {
  const int sRow = TileRowOf(a->strikerSprite), sColumn = TileColumnOf(a->strikerSprite);
  const int tRow = TileRowOf(a->targetSprite), tColumn = TileColumnOf(a->targetSprite);
  BattleUnit* target = a->target;
  switch (a->step2) {
    case 0: {
      a->countered = 0;
      if (target->unitCategory == UNIT_CATEGORY_ARCHER)
        MarkCrossLines(tRow, tColumn, target->attackRangeKind, 0);
      else
        MarkAdjacentTiles(tRow, tColumn, 0, target->attackRangeKind);
      // Reads layer 0 directly as a row-major tile map.
      const bool inReach = RangeLayer(0)[sRow * TILE_MAP_COLUMNS + sColumn] != 0;
      if (!inReach || target->bound != 0) {
        // Goes straight to closing with step2 0, skipping the step-12 pause.
        ToStep(a, 99);
      } else {
        a->countered = 1;
        // StrikeUnit places its pop-up at actionTargetRow/Column, so these now point at the
        // striker.
        actionTargetRow = static_cast<s16>(sRow);
        actionTargetColumn = static_cast<s16>(sColumn);
        SpawnCameraFocus(a->targetSprite, 3, a->striker->unitCategory != UNIT_CATEGORY_ARCHER);
        a->counter = kCounterWindUp;
        a->step2 = 1;
      }
      ClearRangeGrid(0);
      break;
    }
    case 1:
      CountDown(a);
      // This fires once, on the frame the count passes 15.
      if (a->counter == kCounterMarkers) MarkSupporters(sRow, sColumn, tRow, tColumn, target->side);
      if (a->counter == 0) {
        StartSpriteSheetDecode(target->spriteSlot);
        a->counter = kCounterDecode;
        a->step2 = 2;
      }
      break;
    case 2:
      // Waits for both the frame count and the sprite-sheet decoder.
      if (!CountDown(a) || gDecoderBusy != 0) break;
      PostTileCommand(tRow, tColumn, StrikeRequest(target));
      effectDone = 0;
      a->step2 = 3;
      break;
    case 3:
      if (effectDone != 1) break;
      // All three outcomes, 9, 10 and 11, lead to step 12.
      GoOn(a, StrikeUnit(target, a->striker), 9, 10, 11);
      break;
  }
}

// The unit that collects the action's experience: the striker when it is on
// side 1, else (after a counterattack) the target when it is; only alive.
BattleUnit* Collector(const AttackAction* a) {
  // Example: a side-2 striker countered by a living side-1 target gives the target. A collector at
  // health 0 gives null.
  BattleUnit* chosen = a->striker->side == 1 ? a->striker : a->countered && a->target->side == 1 ? a->target : nullptr;
  return chosen && chosen->healthRatio != 0 ? chosen : nullptr;
}

void RestIfStanding(const GameObject* sprite) {
  const int row = TileRowOf(sprite), column = TileColumnOf(sprite);
  if (UnitOnTile(row, column)) PostTileCommand(row, column, REQUEST_REST);
}

void RunClosing(GameObject* o, AttackAction* a) {
  switch (a->step2) {
    case 0:
      if (effectDone != 1) break;
      RestIfStanding(a->strikerSprite);
      RestIfStanding(a->targetSprite);
      ReleaseCameraMove(a->cameraRuns);
      viewColumns = a->savedViewColumns;
      viewRows = a->savedViewRows;
      a->step2 = 1;
      break;
    case 1:
      if (cameraCue != 100) break;
      // With no experience change the message wait is one frame; otherwise it is
      // EXPERIENCE_MESSAGE_FRAMES, which circle can cut short.
      a->counter = 1;
      a->levelUps = 0;
      if (BattleUnit* unit = Collector(a)) {
        const u16 before = unit->expPercent;
        a->levelUps = static_cast<u8>(CollectExperience(unit));
        if (unit->expPercent != before) a->counter = EXPERIENCE_MESSAGE_FRAMES;
        a->collectorSprite = unit->spriteObject;
      }
      a->step2 = 2;
      break;
    case 2:
      if (!CountDown(a) && !(gPadPressed & PAD_CIRCLE)) break;
      CloseWindow(EXPERIENCE_WINDOW);
      // Only a level gain moves the camera to the collector before finishing.
      a->step2 = a->levelUps ? 3 : 99;
      break;
    case 3:
      SpawnCameraLookAtUnit(a->collectorSprite);
      a->step2 = 4;
      break;
    case 4:
      if (cameraCue == 100) a->step2 = 99;
      break;
    case 99:
      ClearRangeGrid(0);
      FinishCommand(o);
      break;
  }
}

}  // namespace

StrikeOutcome StrikeUnit(BattleUnit* striker, BattleUnit* unit) {
  const s16 oldHealth = unit->healthRatio;
  const s32 damage = ComputeDamage(striker, unit);
  // StashHealthChange returns the loss that decides between hurt and unharmed below.
  unit->healthRatio = static_cast<s16>(unit->healthRatio - damage);
  const s16 loss = StashHealthChange(unit, oldHealth, true, true);

  GameObject* popup = SpawnObject();
  popup->kind = KIND_UNIT_POPUP;
  popup->x = static_cast<s16>(actionTargetColumn << 8);
  popup->z = static_cast<s16>(actionTargetRow << 8);
  GameObject* shake = SpawnCameraShake(0);
  // The pop-up and shake are spawned before the outcome is known. Callers then wait for effectDone
  // to return to 1.
  effectDone = 0;

  const GameObject* sprite = unit->spriteObject;
  // A first shown stat of 0 counts as a defeat before the loss is looked at.
  if (unit->shownStats[0] == 0) {
    PostTileCommand(TileRowOf(sprite), TileColumnOf(sprite),
                    IsPartyCharacter(unit) ? REQUEST_CHARACTER_DEFEAT : REQUEST_DEFEAT);
    return STRIKE_DEFEATED;
  }
  if (loss == 0) {
    PostTileCommand(TileRowOf(sprite), TileColumnOf(sprite), REQUEST_NO_DAMAGE);
    ObjectView<CameraShake>(shake)->strength = 1;
    return STRIKE_UNHARMED;
  }
  PostTileCommand(TileRowOf(sprite), TileColumnOf(sprite), REQUEST_HIT);
  return STRIKE_HURT;
}

void RunAttackAction(GameObject* o) {
  AttackAction* a = ObjectView<AttackAction>(o);
  switch (a->step) {
    case 0:
      Begin(o, a);
      break;
    case 1: {
      const bool wasWaiting = a->counter > 0;
      // wasWaiting makes the marking run only on the frame the count first reaches 0, not on every
      // later frame. The cameraCue test below can move on before that frame comes.
      if (CountDown(a) && wasWaiting) {
        MarkSupporters(actionTargetRow, actionTargetColumn, TileRowOf(a->strikerSprite), TileColumnOf(a->strikerSprite),
                       a->striker->side);
        viewColumns = static_cast<s16>(std::min<int>(viewColumns, kViewLimit));
        viewRows = static_cast<s16>(std::min<int>(viewRows, kViewLimit));
      }
      if (cameraCue == 1) {
        if (enemyPhase)
          ToStep(a, 2, kPanelFrames);
        else
          ToStep(a, 3, 1);
      }
      break;
    }
    case 2:
      if (!CountDown(a)) break;
      CloseWindow(kStrikerPanel);
      CloseWindow(kTargetPanel);
      ToStep(a, 3, kPanelFrames);
      break;
    case 3:
      if (!CountDown(a)) break;
      PostTileCommand(TileRowOf(a->strikerSprite), TileColumnOf(a->strikerSprite), StrikeRequest(a->striker));
      effectDone = 0;
      // Both flags are reset here, so BothAnswered waits for fresh answers from this strike.
      gState.unitSignal = 0;
      a->step = 4;
      break;
    case 4: {
      if (effectDone != 1) break;
      SpriteDrawFields* t = Drawn(a->targetSprite);
      // Turns the target to face the striker with a half turn modulo 4096. Example: 0xC00 + 2048 =
      // 5120, which becomes 1024.
      const int turned = Drawn(a->strikerSprite)->facing + 2048;
      t->facing = static_cast<u16>(turned > 4095 ? turned - 4096 : turned);
      GoOn(a, StrikeUnit(a->striker, a->target), 5, 6, 7);
      break;
    }
    case 5:
    case 6:
      if (BothAnswered()) ToStep(a, 8);
      break;
    case 7:
    case 9:
    case 10:
    case 11:
      // The defeat outcome and every counter outcome share the closing pause.
      if (BothAnswered()) ToStep(a, 12, kAfterFrames);
      break;
    case 8:
      RunCounter(a);
      break;
    case 12:
      if (CountDown(a)) ToStep(a, 99);
      break;
    case 99:
      RunClosing(o, a);
      break;
    default:
      break;
  }
}

}  // namespace KS_EDITION_NS
