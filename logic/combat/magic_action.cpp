#include "logic/combat/magic_action.h"

#include <algorithm>
#include <cstring>

#include "host/balance/tactical_mode.h"
#include "host/start/pad.h"
#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/action_helpers.h"
#include "logic/combat/attack_action.h"
#include "logic/combat/awards.h"
#include "logic/combat/levels.h"
#include "logic/combat/phase_upkeep.h"
#include "logic/stage/range_grids.h"
#include "logic/combat/range_markers.h"
#include "logic/units/spells.h"
#include "logic/units/strike.h"
#include "logic/combat/hit_amounts.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/spell_use_start.h"
#include "logic/render/battle_camera.h"
#include "logic/sound/sound_driver.h"
#include "logic/text/text_tables.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kTurnFrames = 4;
constexpr int kTargetFrames = 10;
constexpr int kHitSoundAt = 4;
constexpr int kAfterTargetFrames = 7;
constexpr int kAreaField = 2;     // area kind whose size is the field
constexpr int kSpellFillingMp = 54;
constexpr int kTacticalGuardSpell = 29;
constexpr int kTacticalBonusSpell = 32;

enum Category : int {
  CATEGORY_NONE = -1,
  CATEGORY_DAMAGE = 0,
  CATEGORY_HEALING = 1,
  CATEGORY_HEALING_NO_AMOUNT = 2,
  CATEGORY_COUNTER = 3,
  CATEGORY_BIND = 4,
  CATEGORY_STRIKE_BONUS = 5,
  CATEGORY_DEFENCE_BONUS = 6,
  CATEGORY_BOTH_BONUSES = 7,
  CATEGORY_CURE = 8,
  CATEGORY_GUARD = 9,
  CATEGORY_MP = 10,
  CATEGORY_MP_NOT_SELF = 11,
};

MagicAction* MagicView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<MagicAction>(o, where); }

const SpellRecord& RecordOf(int spell) {
  static const SpellRecord kNone = {1, 0, 0, 0, 0, 0};
  return spell >= 0 && spell < SPELL_RECORDS ? SpellRecords[spell] : kNone;
}

const SpellEffectRecord& EffectsOf(int spell) {
  static const SpellEffectRecord kNone = {};
  return spell >= 0 && spell < SPELL_EFFECT_RECORDS ? SpellEffectTable[spell] : kNone;
}

bool Offensive(int category) {
  return category == CATEGORY_DAMAGE || category == CATEGORY_COUNTER || category == CATEGORY_BIND;
}

void Issue(int word) {
  if (word != 0) IssueSoundCommand(static_cast<u16>(word));
}

bool CountDown(MagicAction* a) {
  if (a->counter > 0) --a->counter;
  return a->counter == 0;
}

// The TileUnitMap cell of a tile of the map.
const u8* MagicUnitCell(int row, int column) { return gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2; }

// An effect of `kind` on the tile; the command waits for effectDone, which
// an effect that cannot run (no handler, no room in the pool) completes at
// once.
void SpawnAwaitedEffect(int kind, int row, int column) {
  effectDone = 0;
  SpawnHandshakeChildOnTile(row, column, static_cast<u16>(kind), &effectDone, u32{1});
}

// Step 1: the chosen tile, or every unit of the area the target kind takes.
void CollectTargets(MagicAction* a) {
  const SpellRecord& r = RecordOf(currentSpell);
  const int kind = r.targetKind;
  const bool area = (kind >= 3 && kind <= 5) || (kind >= 7 && kind <= 9);
  if (!area) {
    if (UnitOnTile(actionTargetRow, actionTargetColumn))
      AppendTarget(static_cast<u8>(actionTargetColumn), static_cast<u8>(actionTargetRow));
    return;
  }
  const int size = kind <= 5 && r.areaKind == kAreaField ? r.field : r.range;
  MarkTilesWithin(actionTargetRow, actionTargetColumn, size, 0);
  const u8* layer = RangeLayer(0);
  const int casterSide = MagicUnitCell(TileRowOf(AsObject(a)), TileColumnOf(AsObject(a)))[1];
  const int rule = kind >= 7 ? kind - 4 : kind;  // 3 other sides, 4 own side, 5 every side
  for (int row = MapBounds.minRow; row <= MapBounds.maxRow; ++row)
    for (int column = MapBounds.minColumn; column <= MapBounds.maxColumn; ++column) {
      if (layer[row * TILE_MAP_COLUMNS + column] == 0 || !UnitOnTile(row, column)) continue;
      const int side = MagicUnitCell(row, column)[1];
      if ((rule == 3 && side == casterSide) || (rule == 4 && side != casterSide)) continue;
      AppendTarget(static_cast<u8>(column), static_cast<u8>(row));
    }
}

// Turned toward the chosen tile along the longer distance (the columns on
// a tie); the own tile keeps the facing.
u16 CastFacing(u16 facing, int row, int column, int toRow, int toColumn) {
  const int dr = toRow - row, dc = toColumn - column;
  if (dr == 0 && dc == 0) return facing;
  if ((dc < 0 ? -dc : dc) >= (dr < 0 ? -dr : dr)) return dc > 0 ? 1024 : 3072;
  return dr > 0 ? 0 : 2048;
}

void Begin(GameObject* o, MagicAction* a) {
  BattleUnit* caster = UnitOnTile(TileRowOf(o), TileColumnOf(o));
  // Nothing to cast with: the command ends before it asks for anything.
  if (!caster || !caster->spriteObject) {
    FinishCommand(o);
    return;
  }
  a->served = 0;
  focusWindow = 0;
  if (const int word = CastSoundOf(currentSpell)) Issue(word + SOUND_PREPARE);
  a->caster = caster;
  a->casterSprite = caster->spriteObject;
  // A cost above the magic points left ends at 0 rather than below.
  caster->mp = static_cast<s16>(std::max(0, caster->mp - RecordOf(currentSpell).mpCost));
  gState.combatWork = BigNumber{};
  a->savedViewColumns = static_cast<u8>(viewColumns);
  a->savedViewRows = static_cast<u8>(viewRows);
  ClearTargetList();
  CollectTargets(a);
  ClearRangeGrid(0);

  a->cameraRuns = SpawnCameraMove(a->casterSprite, 0);
  SpriteDrawFields* s = Drawn(a->casterSprite);
  s->facing = CastFacing(s->facing, TileRowOf(o), TileColumnOf(o), actionTargetRow, actionTargetColumn);
  caster->facing = s->facing;
  a->counter = kTurnFrames;
  a->step = 4;
}

void ShowSpellName(const BattleUnit* caster) {
  if (currentSpell < 0 || currentSpell >= SPELL_NAME_COUNT) return;
  char name[SPELL_NAME_SIZE + 1];
  std::memcpy(name, gSpellNames[currentSpell], SPELL_NAME_SIZE);
  name[SPELL_NAME_SIZE] = '\0';
  OpenTextBox(SPELL_NAME_WINDOW, 0, 100, 144, 36, 172, 200, 0, 0);
  if constexpr (kJapanese)
    PrintWindowSjisText(12, 111, 20, 0, 0, name);
  else
    PrintWindowText(12, 111, 20, 0, 0, name);
  if (caster->side == 1)
    OpenWindowDefault(SPELL_NAME_WINDOW);
  else
    OpenWindowEx(SPELL_NAME_WINDOW, 0, 1, 0, 0, 23);
}

// Request 31 to every other unit of the caster's side, the last row and
// column of the map included.
void BraceAllies(MagicAction* a) {
  const int row0 = TileRowOf(AsObject(a)), column0 = TileColumnOf(AsObject(a));
  const u8* own = MagicUnitCell(row0, column0);
  for (int row = MapBounds.minRow; row <= MapBounds.maxRow; ++row)
    for (int column = MapBounds.minColumn; column <= MapBounds.maxColumn; ++column) {
      const u8* cell = MagicUnitCell(row, column);
      if (!UnitOnTile(row, column) || cell[1] != own[1] || cell[0] == own[0]) continue;
      PostTileCommand(row, column, REQUEST_BRACE);
    }
}

void StartCast(GameObject* o, MagicAction* a) {
  GameObject* start = SpawnObject();
  start->kind = KIND_SPELL_USE_START;
  start->x = o->x;
  start->z = o->z;
  ShowSpellName(a->caster);
  if (Offensive(SpellCategoryOf(currentSpell))) {
    gState.castFlag = 1;
    BraceAllies(a);
  }
  PostTileCommand(TileRowOf(o), TileColumnOf(o), REQUEST_CAST);
  effectDone = 0;
  a->step = 5;
}

// The health change of a damage (sign -1) or healing (+1) spell, with the
// values the pop-up and panels show stashed; true when a damaged unit's
// shown hit points reached 0.
bool ChangeHealth(const BattleUnit* caster, BattleUnit* target, int sign) {
  const s16 oldHealth = target->healthRatio;
  const s32 amount = ComputeSpellAmount(caster, target);
  target->healthRatio = static_cast<s16>(target->healthRatio + sign * amount);
  StashHealthChange(target, oldHealth, sign < 0, sign < 0);
  return sign < 0 && target->shownStats[0] == 0;
}

bool SpawnStatusDelay(const BattleUnit* target);

// Applies the spell's category to the unit on the served tile and starts
// its effect there; unitSignal 1 unless a defeated party character's
// reaction is awaited.
void ApplyCategory(MagicAction* a, BattleUnit* target) {
  const BattleUnit* caster = a->caster;
  const SpellEffectRecord& fx = EffectsOf(currentSpell);
  const int row = a->servedRow, column = a->servedColumn;
  const int category = SpellCategoryOf(currentSpell);
  gState.unitSignal = 1;
  effectDone = 0;
  switch (category) {
    case CATEGORY_DAMAGE:
      if (!ChangeHealth(caster, target, -1)) {
        SpawnAwaitedEffect(fx.target, row, column);
        PostTileCommand(row, column, REQUEST_SPELL_HIT);
      } else if (IsPartyCharacter(target)) {
        SpawnAwaitedEffect(fx.target, row, column);
        PostTileCommand(row, column, REQUEST_CHARACTER_SPELL_DEFEAT);
        gState.unitSignal = 0;
      } else {
        SpawnAwaitedEffect(fx.defeat, row, column);
        PostTileCommand(row, column, REQUEST_SPELL_DEFEAT);
      }
      return;
    case CATEGORY_HEALING:
    case CATEGORY_HEALING_NO_AMOUNT:
      if (currentSpell == kSpellFillingMp) target->mp = target->maxMp;
      SpawnAwaitedEffect(fx.target, row, column);
      ChangeHealth(caster, target, 1);
      return;
    case CATEGORY_COUNTER: {
      if (target->poisonCounter != 0) target->poisonCounter = 1;
      RollStatusEffect(caster, target, 0);
      // Taken when the counter is set after the roll, before the delay
      // takes it back until the effect has played. Without room for the
      // delay, nor for the effect after it, nothing would set it again: it
      // shows at once instead.
      const bool taken = target->poisonCounter != 0;
      if (target->poisonCounter == 1 && SpawnStatusDelay(target)) target->poisonCounter = 0;
      SpawnAwaitedEffect(taken ? fx.target : fx.defeat, row, column);
      return;
    }
    case CATEGORY_BIND:
      RollStatusEffect(caster, target, 1);
      SpawnAwaitedEffect(target->bound != 0 ? fx.target : fx.defeat, row, column);
      return;
    case CATEGORY_STRIKE_BONUS:
      if (!target->levelBonus[0]) AwardSpellExperience(target);
      target->levelBonus[0] = 1;
      break;
    case CATEGORY_DEFENCE_BONUS:
      if (!target->levelBonus[1]) AwardSpellExperience(target);
      target->levelBonus[1] = 1;
      break;
    case CATEGORY_BOTH_BONUSES:
      if (!target->levelBonus[0] || !target->levelBonus[1]) AwardSpellExperience(target);
      if (gTacticalMode && currentSpell == kTacticalBonusSpell) {
        target->levelBonus[1] = 3;
        target->magicClass = 1;
      } else {
        target->levelBonus[0] = target->levelBonus[1] = 1;
      }
      break;
    case CATEGORY_CURE:
      if (target->poisonCounter || target->bound) AwardSpellExperience(target);
      target->poisonCounter = 0;
      target->bound = 0;
      break;
    case CATEGORY_GUARD:
      if (!target->guard) AwardSpellExperience(target);
      target->guard = 1;
      if (gTacticalMode && currentSpell == kTacticalGuardSpell) target->magicClass = 1;
      break;
    case CATEGORY_MP:
    case CATEGORY_MP_NOT_SELF:
      if (target->mp < target->maxMp && (category == CATEGORY_MP || target != caster)) AwardSpellExperience(target);
      target->mp = static_cast<s16>(std::min<int>(target->maxMp, target->mp + fx.amount));
      break;
    default:
      // A spell outside the effect table, or a category no spell has: the
      // target is left as it is, and nothing is waited for.
      effectDone = 1;
      return;
  }
  SpawnAwaitedEffect(fx.target, row, column);
}

// Step 8: the next target whose tile still holds a unit, or the close.
void TakeNextTarget(MagicAction* a) {
  u8 column = 0, row = 0;
  while (NextTarget(&column, &row)) {
    BattleUnit* unit = UnitOnTile(row, column);
    if (!unit || !unit->spriteObject) continue;
    a->servedColumn = column;
    a->servedRow = row;
    SpawnCameraFocus(unit->spriteObject, 1, 0);
    a->counter = kTargetFrames;
    a->step = 9;
    a->step2 = 0;
    return;
  }
  a->step = 99;
}

void ServeTarget(MagicAction* a) {
  switch (a->step2) {
    case 0: {
      // Issued even when 0 (which does nothing): the trace shows each target.
      if (a->counter == kHitSoundAt && a->served > 0) IssueSoundCommand(static_cast<u16>(HitSoundOf(currentSpell)));
      if (!CountDown(a)) break;
      BattleUnit* target = UnitOnTile(a->servedRow, a->servedColumn);
      if (target)
        ApplyCategory(a, target);
      else
        effectDone = gState.unitSignal = 1;
      a->step2 = 1;
      break;
    }
    case 1:
      if (effectDone == 0 || gState.unitSignal == 0) break;
      a->counter = kAfterTargetFrames;
      a->step2 = 2;
      break;
    case 2:
      if (!CountDown(a)) break;
      if (const int word = HitSoundOf(currentSpell)) Issue(word + SOUND_PREPARE);
      ++a->served;
      a->step = 8;
      break;
  }
}

void Close(GameObject* o, MagicAction* a) {
  switch (a->step2) {
    case 0: {
      if (cameraCue != 100) break;
      a->counter = 1;
      a->levelUps = 0;
      BattleUnit* caster = UnitOnTile(TileRowOf(o), TileColumnOf(o));
      if (caster && caster->side == 1) {
        const u16 before = caster->expPercent;
        a->levelUps = static_cast<u8>(CollectExperience(caster));
        if (caster->expPercent != before) a->counter = EXPERIENCE_MESSAGE_FRAMES;
        a->casterSprite = caster->spriteObject;
      }
      a->step2 = 1;
      break;
    }
    case 1:
      if (!CountDown(a) && !(gPadPressed & PAD_CIRCLE)) break;
      CloseWindow(EXPERIENCE_WINDOW);
      if (a->levelUps) {
        SpawnCameraLookAtUnit(a->casterSprite);
        a->step2 = 2;
      } else {
        a->step2 = 99;
      }
      break;
    case 2:
      if (cameraCue == 100) a->step2 = 99;
      break;
    default:
      FinishCommand(o);
      break;
  }
}

// False when the pool is full and no delay runs.
bool SpawnStatusDelay(const BattleUnit* target) {
  GameObject* d = KeptObject(SpawnObject());
  if (!d) return false;
  StatusDelay* v = ObjectView<StatusDelay>(d);
  v->kind = KIND_STATUS_DELAY;
  v->unitId = target->id;
  return true;
}

}  // namespace

int SpellCategoryOf(int spell) {
  return spell >= 0 && spell < SPELL_EFFECT_RECORDS ? SpellEffectTable[spell].category : CATEGORY_NONE;
}

void RunMagicAction(GameObject* o) {
  MagicAction* a = MagicView(o);
  switch (a->step) {
    case 0:
      Begin(o, a);
      break;
    case 4: {
      const bool wasWaiting = a->counter > 0;
      if (CountDown(a) && wasWaiting) {
        viewColumns = static_cast<s16>(std::min<int>(viewColumns, SPELL_VIEW_LIMIT));
        viewRows = static_cast<s16>(std::min<int>(viewRows, SPELL_VIEW_LIMIT));
      }
      if (cameraCue == 1) StartCast(o, a);
      break;
    }
    case 5:
      if (effectDone != 2) break;
      SpawnAwaitedEffect(EffectsOf(currentSpell).main, TileRowOf(o), TileColumnOf(o));
      a->step = 6;
      break;
    case 6:
      if (effectDone == 1) a->step = 7;
      break;
    case 7:
      targetListRead = 0;
      TakeNextTarget(a);
      break;
    case 8:
      TakeNextTarget(a);
      break;
    case 9:
      ServeTarget(a);
      break;
    case 99:
      CloseWindow(SPELL_NAME_WINDOW);
      ReleaseCameraMove(a->cameraRuns);
      viewColumns = a->savedViewColumns;
      viewRows = a->savedViewRows;
      gState.castFlag = 0;
      a->step = 100;
      a->step2 = 0;
      break;
    case 100:
      Close(o, a);
      break;
    default:
      break;
  }
}

GameObject* SpawnMagicAction(int row, int column, int targetRow, int targetColumn, int spell) {
  GameObject* o = SpawnObjectTop();
  currentSpell = static_cast<s16>(spell);
  actionTargetRow = static_cast<s16>(targetRow);
  actionTargetColumn = static_cast<s16>(targetColumn);
  if (IsDummyObject(o)) {
    actionDone = ACTION_FINISHED;
    return o;
  }
  actionDone = 0;
  o->kind = KIND_MAGIC_ACTION;
  o->x = static_cast<s16>(column * 256 + 128);
  o->z = static_cast<s16>(row * 256 + 128);
  return o;
}

}  // namespace KS_EDITION_NS
