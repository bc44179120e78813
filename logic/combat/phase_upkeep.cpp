#include "logic/combat/phase_upkeep.h"

#include <algorithm>

#include "host/balance/tactical_mode.h"
#include "host/start/kernel.h"
#include "logic/stage/battle_words.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/unit_creation.h"
#include "logic/units/unit_types.h"
#include "logic/combat/action_helpers.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/unit_glows.h"
#include "logic/render/battle_camera.h"
#include "logic/render/roster_sprites.h"
#include "logic/sound/sound_driver.h"
#include "logic/text/unit_popup.h"

namespace KS_EDITION_NS {

namespace {

constexpr u16 kHealSound = 0x38D;
constexpr u16 kFreeSound = 0x387;
constexpr int kShowFrames = 20;
constexpr int kUpkeepAfterFrames = 10;
constexpr int kFreedFrames = 60;
constexpr int kBindStep = 6553;
constexpr u8 kFreedPoseOwn = 22;
constexpr u8 kFreedPoseOther = 12;
constexpr u8 kArrivalPose = 16;
constexpr int kAuraFrames = 50;
constexpr u16 kKindHealingGlow = 100;
constexpr u16 kKindUnitAura = 737;
constexpr u16 kKindDebrisBurst = 215;
constexpr int kReinforcementLimit = 5;  // more tagged units than this: none come
constexpr int kArrivalFrames = 70;
constexpr int kArrivalShown = 68;
constexpr int kAppearFrames = 20;
constexpr int kSpriteWaitLimit = 30;

// The reinforcements of the two maps that have them (enemy phase only).
struct Reinforcement {
  u8 map;
  u8 tag;       // the unit tag counted
  u8 tiles[4][2];  // candidate (row, column)
  u8 slot;      // line-up slot of the created unit
  u8 level;
  u8 expShift;  // its experience weight
  bool arrivesOnFoot;  // an arrival pose (else it appears by a dissolve)
};
constexpr Reinforcement kReinforcements[] = {
    {14, 30, {{0, 0}, {0, 17}, {17, 0}, {17, 17}}, 7, 1, 0, true},
    {23, 40, {{0, 0}, {0, 16}, {16, 0}, {16, 16}}, 1, 10, 10, false},
};

enum UpkeepStep : u16 {
  UPKEEP_START = 0,
  UPKEEP_HEAL_NEXT = 1,
  UPKEEP_HEAL = 2,
  UPKEEP_BIND = 3,
  UPKEEP_FREE_NEXT = 4,
  UPKEEP_FREE = 5,
  UPKEEP_COUNTER = 6,
  UPKEEP_COUNTER_NEXT = 7,
  UPKEEP_COUNTER_LOSS = 8,
  UPKEEP_REINFORCE = 9,
  UPKEEP_PLACE = 10,
  UPKEEP_SHOW_NEW = 11,
  UPKEEP_ARRIVE = 12,
  UPKEEP_ARRIVING = 13,
  UPKEEP_CLOSE = 99,
  UPKEEP_CAMERA_BACK = 100,
  UPKEEP_END = 101,
};

PhaseUpkeep* UpkeepView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<PhaseUpkeep>(o, where); }

const Reinforcement* ReinforcementOf(int map) {
  for (const Reinforcement& r : kReinforcements)
    if (r.map == map) return &r;
  return nullptr;
}

bool CountDown(PhaseUpkeep* u) {
  if (u->counter > 0) --u->counter;
  return u->counter == 0;
}

// A unit standing on the map: its record present and its TileUnitMap cell
// naming it.
bool OnMap(const BattleUnit& unit, int* row, int* column) {
  if (unit.id == 0 || !unit.spriteObject) return false;
  *row = TileRowOf(unit.spriteObject);
  *column = TileColumnOf(unit.spriteObject);
  return UnitOnTile(*row, *column) == &unit;
}

// The served side's units on the map that `wanted` picks, as (row, column)
// pairs of targetList in id order; the number listed.
template <typename Pred>
int ListUnits(PhaseUpkeep* u, Pred wanted) {
  ClearTargetList();
  int listed = 0;
  for (BattleUnit& unit : gBattleUnits) {
    int row = 0, column = 0;
    if (unit.side == u->side && OnMap(unit, &row, &column) && wanted(unit, row, column))
      listed += AppendTarget(static_cast<u8>(row), static_cast<u8>(column));
  }
  return listed;
}

// The camera to a unit: a move the first time, a focus later; then the
// step's wait of 20 frames.
void ShowSprite(PhaseUpkeep* u, GameObject* sprite, u16 next) {
  if (u->cameraMoves == 0)
    u->cameraRuns = SpawnCameraMove(sprite, 0);
  else
    SpawnCameraFocus(sprite, 1, 0);
  if (u->cameraMoves < 255) ++u->cameraMoves;
  u->counter = kShowFrames;
  u->step = next;
  u->step2 = 0;
}

// The next listed unit into actionTargetRow/Column and shown; false at the
// end of the list.
bool ShowNext(PhaseUpkeep* u, u16 next) {
  u8 row = 0, column = 0;
  while (NextTarget(&row, &column)) {
    BattleUnit* unit = UnitOnTile(row, column);
    if (!unit || !unit->spriteObject) continue;
    actionTargetRow = static_cast<s16>(row);
    actionTargetColumn = static_cast<s16>(column);
    if (next == UPKEEP_FREE) StartSpriteSheetDecode(unit->spriteSlot);
    ShowSprite(u, unit->spriteObject, next);
    return true;
  }
  return false;
}

BattleUnit* ServedUnit() { return UnitOnTile(actionTargetRow, actionTargetColumn); }

GameObject* SpawnOnServedTile(u16 kind) {
  GameObject* o = SpawnObject();
  o->kind = kind;
  o->x = static_cast<s16>(actionTargetColumn << 8);
  o->z = static_cast<s16>(actionTargetRow << 8);
  return o;
}

void StartUpkeep(PhaseUpkeep* u) {
  IssueSoundCommand(kHealSound + SOUND_PREPARE);
  actionDone = 0;
  for (BattleUnit& unit : gBattleUnits) {
    if (unit.id == 0 || unit.side != u->side) continue;
    unit.levelBonus[0] = unit.levelBonus[1] = 0;
    if (gTacticalMode) unit.magicClass = UnitTypeOf(unit.unitType).magicClass;
  }
  const int listed = ListUnits(u, [](const BattleUnit&, int row, int column) {
    return HeightCell(row, column)[1] == HEALING_TERRAIN;
  });
  u->step = listed ? UPKEEP_HEAL_NEXT : UPKEEP_BIND;
  if (listed && !ShowNext(u, UPKEEP_HEAL)) u->step = UPKEEP_BIND;
}

// One served unit, after its camera's wait: phase 0 acts on it, phase 1
// waits until `over` says its show is over, phase 2 waits 10 frames more,
// issues `closing` (0: none) and goes back to `next`.
template <typename Act, typename Over>
void Serve(PhaseUpkeep* u, Act act, Over over, u16 closing, u16 next) {
  switch (u->step2) {
    case 0:
      if (!CountDown(u)) return;
      act();
      u->step2 = 1;
      return;
    case 1:
      if (!over()) return;
      u->counter = kUpkeepAfterFrames;
      u->step2 = 2;
      return;
    default:
      if (!CountDown(u)) return;
      if (closing) IssueSoundCommand(closing);
      u->step = next;
      return;
  }
}

bool EffectOver() { return effectDone != 0; }

// Healing ground: magic points and health up, the glow awaited.
void Heal(PhaseUpkeep* u) {
  Serve(
      u,
      [] {
        IssueSoundCommand(kHealSound);
        effectDone = 1;
        BattleUnit* unit = ServedUnit();
        if (!unit) return;
        unit->mp = static_cast<s16>(std::min<int>(unit->maxMp, unit->mp + unit->maxMp / 5));
        const s16 old = unit->healthRatio;
        unit->healthRatio = static_cast<s16>(std::min<int>(UNIT_FULL_HEALTH, old + HEALING_GROUND_AMOUNT));
        StashHealthChange(unit, old, true, false);
        effectDone = 0;
        SpawnHandshakeChildOnTile(actionTargetRow, actionTargetColumn, kKindHealingGlow, &effectDone, u32{1});
      },
      EffectOver, kHealSound + SOUND_PREPARE, UPKEEP_HEAL_NEXT);
}

void BindRecovery(PhaseUpkeep* u) {
  IssueSoundCommand(kFreeSound + SOUND_PREPARE);
  ClearTargetList();
  int listed = 0;
  for (BattleUnit& unit : gBattleUnits) {
    int row = 0, column = 0;
    if (unit.side != u->side || unit.bound == 0 || !OnMap(unit, &row, &column)) continue;
    const int roll = ConsoleRand() & 0x7FFF;
    if (roll < (unit.bound - 1) * kBindStep) {
      unit.bound = 0;
      listed += AppendTarget(static_cast<u8>(row), static_cast<u8>(column));
    } else if (unit.bound < 255) {
      ++unit.bound;
    }
  }
  u->step = listed ? UPKEEP_FREE_NEXT : UPKEEP_COUNTER;
  if (u->step == UPKEEP_FREE_NEXT && !ShowNext(u, UPKEEP_FREE)) u->step = UPKEEP_COUNTER;
}

// A unit that broke free: its pose and the aura round it for 60 frames.
void FreeBound(PhaseUpkeep* u) {
  Serve(
      u,
      [u] {
        IssueSoundCommand(kFreeSound);
        u->counter = kFreedFrames;
        const BattleUnit* unit = ServedUnit();
        if (!unit) return;
        PostTileCommand(actionTargetRow, actionTargetColumn, REQUEST_POSE,
                        unit->side == 1 ? kFreedPoseOwn : kFreedPoseOther);
        GameObject* aura = SpawnObject();
        aura->kind = kKindUnitAura;
        aura->x = unit->spriteObject->x;
        aura->y = unit->spriteObject->y;
        aura->z = unit->spriteObject->z;
        aura->param = kAuraFrames;
      },
      [u] { return CountDown(u); }, kFreeSound + SOUND_PREPARE, UPKEEP_FREE_NEXT);
}

// The counter status: 2500 health lost, the reaction (or defeat) awaited.
void CounterLoss(PhaseUpkeep* u) {
  Serve(
      u,
      [] {
        effectDone = 1;
        BattleUnit* unit = ServedUnit();
        if (!unit) return;
        const s16 old = unit->healthRatio;
        unit->healthRatio = static_cast<s16>(std::max<int>(0, old - COUNTER_STATUS_LOSS));
        StashHealthChange(unit, old, true, true);
        u8 request = REQUEST_HIT;
        if (unit->shownStats[0] == 0) request = IsPartyCharacter(unit) ? REQUEST_CHARACTER_DEFEAT : REQUEST_DEFEAT;
        PostTileCommand(actionTargetRow, actionTargetColumn, request);
        SpawnOnServedTile(KIND_UNIT_POPUP);
        SpawnCameraShake(0);
        effectDone = 0;
      },
      EffectOver, 0, UPKEEP_COUNTER_NEXT);
}

// Step 9: more reinforcements while few enough of the tagged units stand.
void Reinforce(PhaseUpkeep* u) {
  const Reinforcement* r = u->side != 1 ? ReinforcementOf(gState.mapNum) : nullptr;
  // A creation that failed would fail again every frame: it ends them.
  if (!r || u->creationFailed || CountUnitsWithTag(r->tag) > kReinforcementLimit) {
    u->step = UPKEEP_CLOSE;
    return;
  }
  u->step = UPKEEP_PLACE;
}

// Step 10: a free candidate tile, from a random one on in order.
void Place(PhaseUpkeep* u) {
  const Reinforcement& r = *ReinforcementOf(gState.mapNum);
  auto isFree = [&](int k) { return !UnitOnTile(r.tiles[k][0], r.tiles[k][1]); };
  int free = 0;
  for (int k = 0; k < 4; ++k) free += isFree(k);
  if (free == 0) {
    u->step = UPKEEP_CLOSE;
    return;
  }
  int k = ConsoleRand() % 4;
  while (!isFree(k)) k = (k + 1) % 4;
  const int row = r.tiles[k][0], column = r.tiles[k][1];
  actionTargetRow = static_cast<s16>(row);
  actionTargetColumn = static_cast<s16>(column);
  PostTileCommand(row, column, REQUEST_REINFORCEMENT);
  u->created = CreateUnitFromType(r.slot, row, column, r.level, 2, 0, 99, r.expShift, 99);
  if (!u->created) {
    // Nothing to show: the request is taken back and the upkeep goes on.
    TileCommandAt(row, column)->command = 0;
    u->creationFailed = 1;
    u->step = UPKEEP_REINFORCE;
    return;
  }
  u->spriteWait = 0;
  u->step = UPKEEP_SHOW_NEW;
}

// Step 11: the new unit's map object gives it its sprite on its first frame.
void ShowNew(PhaseUpkeep* u) {
  GameObject* sprite = u->created->id ? u->created->spriteObject : nullptr;
  if (!sprite) {
    if (++u->spriteWait >= kSpriteWaitLimit) u->step = UPKEEP_REINFORCE;
    return;
  }
  StartSpriteSheetDecode(u->created->spriteSlot);
  ShowSprite(u, sprite, UPKEEP_ARRIVE);
}

void Arrive(PhaseUpkeep* u) {
  if (!CountDown(u)) return;
  const Reinforcement& r = *ReinforcementOf(gState.mapNum);
  if (r.arrivesOnFoot) {
    PostTileCommand(actionTargetRow, actionTargetColumn, REQUEST_POSE, kArrivalPose);
    u->counter = kArrivalFrames;
  } else {
    SpawnUnitDissolve(actionTargetRow, actionTargetColumn, nullptr, 0, true);
    u->counter = kAppearFrames;
  }
  u->step = UPKEEP_ARRIVING;
}

void Arriving(PhaseUpkeep* u) {
  const bool done = CountDown(u);
  const Reinforcement& r = *ReinforcementOf(gState.mapNum);
  GameObject* sprite = u->created->id ? u->created->spriteObject : nullptr;
  if (r.arrivesOnFoot && u->counter == kArrivalShown && sprite) {
    Drawn(sprite)->hidden = 0;
    GameObject* debris = SpawnObject();
    debris->kind = kKindDebrisBurst;
    debris->x = sprite->x;
    debris->y = sprite->y;
    debris->z = sprite->z;
  }
  if (done) u->step = UPKEEP_REINFORCE;
}

}  // namespace

void RunPhaseUpkeep(GameObject* o) {
  PhaseUpkeep* u = UpkeepView(o);
  switch (u->step) {
    case UPKEEP_START:
      StartUpkeep(u);
      break;
    case UPKEEP_HEAL_NEXT:
      if (!ShowNext(u, UPKEEP_HEAL)) u->step = UPKEEP_BIND;
      break;
    case UPKEEP_HEAL:
      Heal(u);
      break;
    case UPKEEP_BIND:
      BindRecovery(u);
      break;
    case UPKEEP_FREE_NEXT:
      if (!ShowNext(u, UPKEEP_FREE)) u->step = UPKEEP_COUNTER;
      break;
    case UPKEEP_FREE:
      FreeBound(u);
      break;
    case UPKEEP_COUNTER: {
      const int listed = ListUnits(u, [](const BattleUnit& unit, int, int) { return unit.poisonCounter != 0; });
      if (listed == 0 && u->cameraMoves == 0) {
        u->step = UPKEEP_REINFORCE;
        break;
      }
      u->step = UPKEEP_COUNTER_NEXT;
      [[fallthrough]];
    }
    case UPKEEP_COUNTER_NEXT:
      if (!ShowNext(u, UPKEEP_COUNTER_LOSS)) u->step = UPKEEP_REINFORCE;
      break;
    case UPKEEP_COUNTER_LOSS:
      CounterLoss(u);
      break;
    case UPKEEP_REINFORCE:
      Reinforce(u);
      break;
    case UPKEEP_PLACE:
      Place(u);
      break;
    case UPKEEP_SHOW_NEW:
      ShowNew(u);
      break;
    case UPKEEP_ARRIVE:
      Arrive(u);
      break;
    case UPKEEP_ARRIVING:
      Arriving(u);
      break;
    case UPKEEP_CLOSE:
      // A move still on its way would take a release for its own arrival
      // and hold the camera for ever: it is released once in place.
      if (u->cameraMoves && u->cameraRuns && cameraCue == 0) break;
      if (u->cameraMoves) {
        ReleaseCameraMove(u->cameraRuns);
        u->step = UPKEEP_CAMERA_BACK;
      } else {
        u->step = UPKEEP_END;
      }
      break;
    case UPKEEP_CAMERA_BACK:
      if (cameraCue == 100) u->step = UPKEEP_END;
      break;
    default:
      FinishCommand(o);
      break;
  }
}

void RunStatusDelay(GameObject* o) {
  StatusDelay* d = ObjectView<StatusDelay>(o);
  if (d->step == 0) {
    d->counter = STATUS_DELAY_FRAMES;
    d->step = 1;
    return;
  }
  if (--d->counter != 0) return;
  const int id = d->unitId;
  // The record may have been freed, or taken by another unit, meanwhile.
  if (id >= 1 && id < BATTLE_UNIT_COUNT && gBattleUnits[id].id == id) gBattleUnits[id].poisonCounter = 1;
  o->kind = 0;
}

GameObject* SpawnPhaseUpkeep(int side) {
  GameObject* o = SpawnObjectTop();
  if (IsDummyObject(o)) {
    actionDone = ACTION_FINISHED;
    return o;
  }
  actionDone = 0;
  o->kind = KIND_PHASE_UPKEEP;
  ObjectView<PhaseUpkeep>(o)->side = static_cast<u16>(side);
  return o;
}

}  // namespace KS_EDITION_NS
