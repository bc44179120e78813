#include "logic/effects/effect_trigger.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/platform/switches.h"
#include "logic/core/battle_units.h"
#include "logic/core/effect_handshake.h"
#include "logic/core/game_object.h"
#include "logic/effects/effect_common.h"
#include "logic/stage/battle_objects.h"
#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"

namespace KS_EDITION_NS {

EffectTriggerObserver gEffectTriggerObserver;

namespace {

enum class Phase { kOff, kWaiting, kRunning, kPausing, kFinished };

struct Trigger {
  bool switchRead = false;
  Phase phase = Phase::kOff;
  int kind = 0, row = 0, column = 0;
  bool tileGiven = false;
  bool repeat = false;
  GameObject* object = nullptr;
  bool doneSeen = false;
  int pause = 0;
  int spawnRow = 0, spawnColumn = 0;
};
Trigger gTrigger;

void Tell(EffectTriggerEvent e) {
  if (gEffectTriggerObserver) gEffectTriggerObserver(e, gTrigger.kind, gTrigger.spawnRow, gTrigger.spawnColumn);
}

// The digits from p on (no sign) as a number from low to high; p moves past them.
bool ParseNumber(const char*& p, int low, int high, int* out) {
  const char* start = p;
  while (*p >= '0' && *p <= '9') ++p;
  return p != start && ks::ReadInt(std::string(start, p).c_str(), low, high, out);
}

void ReadSwitch() {
  gTrigger.switchRead = true;
  const char* v = ks::EnvValue("KS_EFFECT");
  if (!v || !*v) return;  // empty: off, the default, silently
  int kind, row, column;
  bool tile;
  if (!ParseEffectTrigger(v, &kind, &row, &column, &tile)) {
    std::fprintf(stderr, "[effect] KS_EFFECT=%s is not KIND or KIND@ROW,COLUMN -- no effect is started\n", v);
    return;
  }
  ArmEffectTrigger(kind, row, column, tile, true);
}

bool TurnControllerStands() {
  for (const GameObject& o : ObjectPool)
    if (o.kind == KIND_TURN_CONTROLLER) return true;
  return false;
}

// A unit on the map: its sprite's tile, or its map object's while it has no
// sprite yet (the sprite is what bursts and glows find on a tile).
BattleUnit* PresentUnit(int id, int* row, int* column) {
  BattleUnit* u = &gBattleUnits[id];
  const GameObject* at = u->spriteObject ? u->spriteObject : u->mapObject;
  if (u->id == 0 || !at) return nullptr;
  *row = at->z >> 8;
  *column = at->x >> 8;
  return u;
}

// Every present unit back on its tile and shown.
void PlaceUnits() {
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
    int row = 0, column = 0;
    BattleUnit* u = PresentUnit(id, &row, &column);
    if (!u) continue;
    if (row < 0 || row > TILE_MAP_LAST_ROW || column < 0 || column >= TILE_MAP_COLUMNS) continue;
    u8* cell = gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2;
    cell[0] = static_cast<u8>(id);
    cell[1] = u->side;
    if (u->spriteObject) Drawn(u->spriteObject)->hidden = 0;
  }
}

// Units make their sprites as they first run; bursts and casts find units on
// tiles through those sprites, so the effect waits until every unit has one.
bool EveryUnitHasItsSprite() {
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
    const BattleUnit& u = gBattleUnits[id];
    if (u.id != 0 && u.mapObject && !u.spriteObject) return false;
  }
  return true;
}

bool ChooseTile(int* row, int* column) {
  if (gTrigger.tileGiven) {
    *row = gTrigger.row;
    *column = gTrigger.column;
    return true;
  }
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id)
    if (PresentUnit(id, row, column)) return true;
  return false;
}

void AimTargets(int row, int column) {
  ClearTargetList();
  for (int r = row - EFFECT_TRIGGER_REACH; r <= row + EFFECT_TRIGGER_REACH; ++r)
    for (int c = column - EFFECT_TRIGGER_REACH; c <= column + EFFECT_TRIGGER_REACH; ++c) {
      if (r < 0 || c < 0 || std::abs(r - row) + std::abs(c - column) > EFFECT_TRIGGER_REACH) continue;
      if (UnitAtTile(static_cast<u8>(r), static_cast<u8>(c))) AppendTarget(static_cast<u8>(c), static_cast<u8>(r));
    }
}

void Spawn() {
  if (!EveryUnitHasItsSprite()) return;  // try again next frame
  PlaceUnits();
  int row = 0, column = 0;
  if (!ChooseTile(&row, &column)) return;  // no unit yet: try again next frame
  effectDone = 0;
  actionTargetRow = static_cast<s16>(row);
  actionTargetColumn = static_cast<s16>(column);
  AimTargets(row, column);
  GameObject* o = SpawnObject();
  o->kind = static_cast<u16>(gTrigger.kind);
  o->x = static_cast<s16>(column << 8);
  o->z = static_cast<s16>(row << 8);
  gTrigger.object = IsDummyObject(o) ? nullptr : o;
  gTrigger.spawnRow = row;
  gTrigger.spawnColumn = column;
  gTrigger.doneSeen = false;
  gTrigger.phase = Phase::kRunning;
  Tell(EffectTriggerEvent::kSpawned);
}

void Follow() {
  if (!gTrigger.doneSeen && effectDone == 1) {
    gTrigger.doneSeen = true;
    Tell(EffectTriggerEvent::kDone);
  }
  // The slot may be taken again within the pass it was freed in: a slot
  // holding another kind has ended too.
  if (gTrigger.object && gTrigger.object->kind == gTrigger.kind) return;
  Tell(EffectTriggerEvent::kEnded);
  gTrigger.object = nullptr;
  gTrigger.pause = EFFECT_TRIGGER_PAUSE;
  gTrigger.phase = gTrigger.repeat ? Phase::kPausing : Phase::kFinished;
}

}  // namespace

bool ParseEffectTrigger(const char* text, int* kind, int* row, int* column, bool* tileGiven) {
  const char* p = text;
  if (!ParseNumber(p, 2, OBJECT_KIND_COUNT - 1, kind)) return false;
  *tileGiven = false;
  *row = *column = 0;
  if (*p == 0) return true;
  if (*p++ != '@' || !ParseNumber(p, 0, 63, row) || *p++ != ',' || !ParseNumber(p, 0, 63, column) || *p != 0)
    return false;
  *tileGiven = true;
  return true;
}

void ArmEffectTrigger(int kind, int row, int column, bool tileGiven, bool repeat) {
  gTrigger.switchRead = true;
  gTrigger.kind = kind;
  gTrigger.row = row;
  gTrigger.column = column;
  gTrigger.tileGiven = tileGiven;
  gTrigger.repeat = repeat;
  gTrigger.object = nullptr;
  gTrigger.phase = Phase::kWaiting;
}

void DisarmEffectTrigger() {
  gTrigger.switchRead = true;
  gTrigger.phase = Phase::kOff;
  gTrigger.object = nullptr;
}

void RunEffectTrigger() {
  if (!gTrigger.switchRead) ReadSwitch();
  if (gTrigger.phase == Phase::kWaiting) {
    if (TurnControllerStands()) Spawn();
  } else if (gTrigger.phase == Phase::kPausing) {
    if (--gTrigger.pause <= 0 && TurnControllerStands()) Spawn();
  }
}

void WatchEffectTrigger() {
  if (gTrigger.phase == Phase::kRunning) Follow();
}

}  // namespace KS_EDITION_NS
