// ks-unit, the edition side: a battle fixture with unit map objects, the
// object pass run frame by frame, and the two talk choices.
#include <cstdio>
#include <vector>

#include "base/edition.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/unit_map_object.h"
#include "logic/battle/unit_talk.h"
#include "logic/stage/range_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "tools/battlefixture/battle_fixture.h"
#include "tools/unit/unit_tool.h"

namespace KS_EDITION_NS {

namespace {

// Talk waits at most this many frames for its unit to reach UNIT_IDLE; if the unit never gets
// there, the talk request is posted anyway.
constexpr int kTalkFrameLimit = 20;  // a unit is idle 2..13 frames after its spawn

// What was last printed of a unit.
struct Shown {
  int state = -1;
  // -1000 lies outside the -128..127 range PrintFrame can derive, so the first comparison always
  // differs.
  int row = -1000, column = -1000;
  // Never cleared: a vanished unit is reported once and then skipped on every later frame.
  bool gone = false;
};

// A post clears effectDone and unitSignal first, so the values printed after this frame start from
// zero rather than from older results.
void ApplyEvent(const ksunit::Event& e) {
  if (e.type == ksunit::Event::kPost) {
    effectDone = 0;
    gState.unitSignal = 0;
    PostTileCommand(e.row, e.column, static_cast<u8>(e.code), static_cast<u8>(e.argument));
    return;
  }
  const BattleUnit* u = &gBattleUnits[e.unit];
  if (u->id == 0 || !u->spriteObject) {
    std::fprintf(stderr, "ks-unit: unit %d is not on the map; walk ignored\n", e.unit);
    return;
  }
  // The unit's own tile comes from the high bytes of its sprite's z and x; the range is flooded
  // from there before the path to the destination is traced, and the walk is posted on the unit's
  // tile, not the destination.
  const int row = u->spriteObject->z >> 8, column = u->spriteObject->x >> 8;
  FloodMoveRangeMenu(row, column, u->moveRange);
  TraceMovePath(e.row, e.column);
  effectDone = 0;
  PostTileCommand(row, column, REQUEST_WALK);
}

// Lines are printed only for values that differ from what `shown`, `effect` and `signal` hold from
// the previous frame; frame 1 prints everything.
void PrintFrame(BattleFixture& f, int frame, std::vector<Shown>& shown, u32* effect, u32* signal) {
  const bool all = frame == 1;
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
    if (!f.Unit(id)) continue;
    const BattleUnit* u = &gBattleUnits[id];
    Shown& s = shown[id];
    if (u->id == 0 || !u->mapObject) {
      if (!s.gone) std::printf("frame %d unit %d gone\n", frame, id);
      s.gone = true;
      continue;
    }
    const int state = u->mapObject->step;
    if (all || state != s.state) std::printf("frame %d unit %d state %d\n", frame, id, state);
    s.state = state;
    if (!u->spriteObject) continue;
    // Taking the high byte of the 16-bit value as signed gives negative tiles too: z 0x0500 gives
    // row 5, z 0xFF80 gives -1.
    const int row = static_cast<s8>(static_cast<u16>(u->spriteObject->z) >> 8);
    const int column = static_cast<s8>(static_cast<u16>(u->spriteObject->x) >> 8);
    if (all || row != s.row || column != s.column) std::printf("frame %d unit %d tile %d,%d\n", frame, id, row, column);
    s.row = row;
    s.column = column;
  }
  if (all || effectDone != *effect) std::printf("frame %d effect %u\n", frame, effectDone);
  if (all || gState.unitSignal != *signal) std::printf("frame %d signal %u\n", frame, gState.unitSignal);
  *effect = effectDone;
  *signal = gState.unitSignal;
}

int Run(const ksunit::Args& a) {
  BattleFixture f;
  if (!f.LoadFile(a.fixture)) {
    std::fprintf(stderr, "ks-unit: %s\n", f.Error().c_str());
    return f.LoadFailure();
  }
  if (!f.SpawnUnitObjects()) {
    std::fprintf(stderr, "ks-unit: no room in the object pool for the units\n");
    return 1;
  }
  // Indexed by unit id; entry 0 is never used.
  std::vector<Shown> shown(BATTLE_UNIT_COUNT);
  u32 effect = 0, signal = 0;
  for (int frame = 1; frame <= a.frames; ++frame) {
    // Several events on the same frame are applied in command-line order.
    for (const ksunit::Event& e : a.events)
      if (e.frame == frame) ApplyEvent(e);
    f.RunFrames(1);
    PrintFrame(f, frame, shown, &effect, &signal);
  }
  // Bounds are inclusive at both ends.
  for (int r = MapBounds.minRow; r <= MapBounds.maxRow; ++r)
    for (int c = MapBounds.minColumn; c <= MapBounds.maxColumn; ++c)
      if (const int code = TileCommandAt(r, c)->command) std::printf("cell %d,%d %d\n", r, c, code);
  return 0;
}

int Farewell(const ksunit::Args& a) {
  BattleFixture f;
  // Unit 1 of a one-line fixture is then filled in from the arguments, with its unit type forced
  // to 0.
  if (!f.Load("0@1\n")) return 1;
  BattleUnit* u = f.Unit(1);
  u->characterId = static_cast<u8>(a.character);
  u->unitTag = static_cast<u8>(a.tag);
  u->unitType = 0;
  gState.mapNum = static_cast<u8>(a.map);
  gState.mapEventBytes[18] = static_cast<u8>(a.b18);
  gState.mapEventBytes[19] = static_cast<u8>(a.b19);
  const FarewellTalk t = ChooseFarewellTalk(*u);
  // The event bytes are printed after the choice, so any change ChooseFarewellTalk makes to them
  // shows.
  std::printf("portrait %d line %d next %d b18 %d b19 %d\n", t.portrait, t.line, t.next, gState.mapEventBytes[18],
              gState.mapEventBytes[19]);
  return 0;
}

// The real object takes code 32: the talk it starts is the kind-586 object
// it leaves in the pool.
int Talk(const ksunit::Args& a) {
  BattleFixture f;
  if (!f.Load("anim 1\n0@1\n") || !f.SpawnUnitObjects()) return 1;
  f.Unit(1)->characterId = static_cast<u8>(a.character);
  gState.mapNum = static_cast<u8>(a.map);
  for (int n = 0; n < kTalkFrameLimit && f.Unit(1)->mapObject->step != UNIT_IDLE; ++n) f.RunFrames(1);
  PostTileCommand(0, 0, REQUEST_TALK);
  f.RunFrames(1);
  const GameObject* talk = nullptr;
  // If the pool holds several talk objects, the last one in pool order is printed.
  for (const GameObject& o : ObjectPool)
    if (o.kind == KIND_UNIT_TALK) talk = &o;
  if (talk) {
    const UnitTalk* t = ObjectView<UnitTalk>(talk);
    std::printf("talk %d %d %d\n", t->characterId, t->portrait, t->line);
  } else {
    std::printf("no talk\n");
  }
  std::printf("b18 %d b24 %d\n", gState.mapEventBytes[18], gState.mapEventBytes[TALK_DONE_BYTE]);
  return 0;
}

}  // namespace

int RunUnitTool(const ksunit::Args& args) {
  switch (args.mode) {
    case ksunit::Mode::kRun: return Run(args);
    case ksunit::Mode::kFarewell: return Farewell(args);
    case ksunit::Mode::kTalk: return Talk(args);
  }
  // Reached only for a mode value outside the three cases, with the usage status.
  return 2;
}

}  // namespace KS_EDITION_NS
