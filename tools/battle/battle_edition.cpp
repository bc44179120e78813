// The edition side of ks-battle: the boot pass, the battle entry or a
// fixture, then the asked passes with the services, new objects and battle
// words printed as they happen.
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/battle_objects.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/core/frame_trace.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/service_trace.h"
#include "logic/effects/effect_trigger.h"
#include "logic/flow/frame_driver.h"
#include "logic/flow/main_loop.h"
#include "logic/render/map_camera.h"
#include "logic/saves/title_entries.h"
#include "logic/text/messages.h"
#include "logic/text/window_answer.h"
#include "tools/battle/battle_tool.h"
#include "tools/battlefixture/battle_fixture.h"
#include "tools/common/deployed_disc.h"

namespace KS_EDITION_NS {

namespace {

// Prints only the services it knows, and only with the argument count it expects; any other call,
// or a known name with another count, prints nothing. The sound command is shown as its low 16
// bits in hex.
void PrintService(const ServiceCall& c) {
  const std::string name = c.name;
  if (name == "FadeScreenOut" && c.argCount == 2) std::printf("fade out %d %d\n", c.args[0], c.args[1]);
  else if (name == "FadeScreenIn" && c.argCount == 2) std::printf("fade in %d %d\n", c.args[0], c.args[1]);
  else if (name == "IssueSoundCommand" && c.argCount == 1) std::printf("sound 0x%04X\n", c.args[0] & 0xFFFF);
  else if (name == "SetMusicTrack" && c.argCount == 1) std::printf("music track %d\n", c.args[0]);
  else if (name == "OpenWindow" && c.argCount >= 1) std::printf("window open %d\n", c.args[0]);
  else if (name == "CloseWindow" && c.argCount == 1) std::printf("window close %d\n", c.args[0]);
  else if (name == "PlaceUnit" && c.argCount == 4)
    std::printf("unit id=%d side=%d row=%d column=%d\n", c.args[0], c.args[1], c.args[2], c.args[3]);
}

// What the tool has seen so far.
struct Watched {
  // The kind last seen in each pool slot, so a slot that turns into a new kind is reported once.
  u16 kinds[OBJECT_POOL_SIZE];
  s16 turn;
  u8 phase;
  u32 outcome;
  s32 gold;
  u8 scene;
  s16 cursorRow, cursorColumn;
};
Watched gSeen;
// Set by RunBattleTool before the listeners are installed; OnFrameStep reads the pad script
// through it.
const ksbattle::Args* gArgs;
// The current pass, counted from 1; the effect and pad listeners use it.
int gPass;

void PrintEffect(EffectTriggerEvent e, int kind, int row, int column) {
  switch (e) {
    case EffectTriggerEvent::kSpawned:
      std::printf("effect %d row %d column %d pass %d\n", kind, row, column, gPass);
      break;
    case EffectTriggerEvent::kDone: std::printf("effect done pass %d\n", gPass); break;
    case EffectTriggerEvent::kEnded: std::printf("effect ended pass %d\n", gPass); break;
  }
}


// Records the state after setup, so the first report shows only what changes during the passes.
void TakeSnapshot() {
  for (int i = 0; i < OBJECT_POOL_SIZE; ++i) gSeen.kinds[i] = ObjectPool[i].kind;
  gSeen.turn = gState.turnNumber;
  gSeen.phase = enemyPhase;
  gSeen.outcome = gState.outcome;
  gSeen.gold = gState.gold;
  gSeen.scene = gState.scene;
  gSeen.cursorRow = mapCursorZ;
  gSeen.cursorColumn = mapCursorX;
}

void PrintChanges() {
  // Slots below FIRST_SPAWN_SLOT are never reported, and kinds 0 and 1 are stored but not printed.
  // A slot emptied and refilled with the same kind between two checks goes unseen.
  for (int i = FIRST_SPAWN_SLOT; i < OBJECT_POOL_SIZE; ++i) {
    const u16 kind = ObjectPool[i].kind;
    if (kind >= 2 && kind != gSeen.kinds[i]) std::printf("spawn %d\n", kind);
    gSeen.kinds[i] = kind;
  }
  // Each assignment inside the printf arguments updates the snapshot, so a change prints once.
  if (gState.turnNumber != gSeen.turn) std::printf("turn %d\n", gSeen.turn = gState.turnNumber);
  if (enemyPhase != gSeen.phase) std::printf("phase %s\n", (gSeen.phase = enemyPhase) ? "enemy" : "player");
  if (gState.outcome != gSeen.outcome) std::printf("outcome %u\n", gSeen.outcome = gState.outcome);
  if (gState.gold != gSeen.gold) std::printf("gold %d\n", gSeen.gold = gState.gold);
  if (gState.scene != gSeen.scene) std::printf("scene %d\n", gSeen.scene = gState.scene);
  if (mapCursorZ != gSeen.cursorRow || mapCursorX != gSeen.cursorColumn)
    std::printf("cursor %d %d\n", gSeen.cursorRow = mapCursorZ, gSeen.cursorColumn = mapCursorX);
}

// The answer word as the publisher (kind 2) left it in this pass: a menu
// that takes its answer closes its window at once, which withdraws it.
u16 gPublishedAnswer;

void AfterHandler(GameObject* o) {
  // Caught right after the window answer handler runs, before another handler's window close can
  // withdraw it.
  if (o->kind == KIND_WINDOW_ANSWER) gPublishedAnswer = WindowAnswer;
  PrintChanges();
}

// Right after the frame's pad read: the scripted buttons of this pass.
void OnFrameStep(const char* step) {
  // Only the step named UpdateMapCamera takes the buttons; every other step returns at once.
  if (std::strcmp(step, "UpdateMapCamera") != 0) return;
  u32 pressed = 0, held = 0;
  for (const ksbattle::PadLine& p : gArgs->pad) {
    if (gPass < p.first || gPass > p.last) continue;
    held |= p.buttons;
    // Both pass bounds are inclusive: a line "3-5 cross" holds cross on passes 3, 4 and 5 and
    // presses it on pass 3 only.
    if (gPass == p.first) pressed |= p.buttons;
  }
  // ORed into what the pad read already set, so scripted and real input combine.
  gPadPressed |= pressed;
  gPadHeld |= held;
  // The gated copies get the buttons only while input is unlocked; bits 16 and up are shifted down
  // into the extended words.
  if (!gInputLocked) {
    gGatedPadPressed |= pressed;
    gGatedPadHeld |= held;
    gGatedPadExtPressed |= pressed >> 16;
    gGatedPadExtHeld |= held >> 16;
  }
}

// The fixture's primary state: dispatch does nothing in it, while the frame end still runs each
// pass.
void DoNothing() {}

// The fixture's battle in place of the stage, in a state of the tool's own.
bool SetUpFixture(const std::string& path) {
  // Searches down from the last entry for an empty one. Entry 0 is never taken, and if no entry is
  // free the setup gives up.
  int own = PRIMARY_STATE_COUNT - 1;
  while (own > 0 && PrimaryStateTable[own]) --own;
  if (own == 0) {
    std::fprintf(stderr, "ks-battle: no free primary state for the fixture\n");
    return false;
  }
  // The fixed objects of the game reset stay; the fixture clears the rest.
  static GameObject fixed[FIRST_SPAWN_SLOT];
  for (int i = 0; i < FIRST_SPAWN_SLOT; ++i) CopyObject(&ObjectPool[i], &fixed[i]);
  GameObject* fade = gState.fadeObject;
  static BattleFixture fixture;
  if (!fixture.LoadFile(path)) {
    std::fprintf(stderr, "ks-battle: %s\n", fixture.Error().c_str());
    return false;
  }
  for (int i = 0; i < FIRST_SPAWN_SLOT; ++i) CopyObject(&fixed[i], &ObjectPool[i]);
  gState.fadeObject = fade;
  gState.frameRateMode = 2;
  if (gState.turnNumber == 0) gState.turnNumber = 1;  // a battle starts on turn 1
  if (!fixture.SpawnUnitObjects()) {
    std::fprintf(stderr, "ks-battle: the pool cannot hold the fixture's units\n");
    return false;
  }
  const u8 map = gState.mapNum;
  // ConditionKindTable covers maps 0..43; any higher map gets kind 434.
  const u16 condition = map < 44 ? ConditionKindTable[map] : 434;
  for (u16 kind : {KIND_BATTLE_END, u16{49}, u16{47}, u16{19}, KIND_TURN_CONTROLLER, u16{30}, u16{425}, condition}) {
    GameObject* o = SpawnObject();
    // A full pool returns the dummy object, and that kind is skipped without a message.
    if (!IsDummyObject(o)) o->kind = kind;
  }
  gInputLocked = 0;
  battleEventBusy = 0;
  MapCamera.camRot.vx = 384;
  MapCamera.camRot.vy = 512;
  MapCamera.camZoom.vz = 640;
  std::memset(&gMessageTable, 0, sizeof gMessageTable);
  // The table is cleared and the state's message pointer is set to its entry 1, not entry 0.
  gState.messageTable = &gMessageTable.entry[1];
  PrimaryStateTable[own] = DoNothing;
  gState.primary = static_cast<u32>(own);
  gState.secondary = gState.state3 = gState.state4 = 0;
  return true;
}

}  // namespace

int RunBattleTool(const ksbattle::Args& args) {
  int kind = 0, row = 0, column = 0;
  bool tile = false;
  // --effect is checked before the disc is mounted, so a bad value fails with status 2 and no
  // boot.
  if (args.effect && !ParseEffectTrigger(args.effect, &kind, &row, &column, &tile)) {
    std::fprintf(stderr, "ks-battle: --effect takes KIND or KIND@ROW,COLUMN (kind 2..803), not '%s'\n", args.effect);
    return 2;
  }
  if (!MountDeployedDisc("ks-battle")) return 1;
  std::memset(&gState, 0, sizeof gState);
  MainLoopPass();  // the boot: graphics, font, sound banks, the game reset
  if (!args.fixture.empty()) {
    if (!SetUpFixture(args.fixture)) return 2;
  } else {
    gState.primary = static_cast<u32>(args.state);
    gState.mapNum = static_cast<u8>(args.map);
    gState.secondary = gState.state3 = gState.state4 = 0;
  }
  gArgs = &args;
  TakeSnapshot();
  gServiceListener = PrintService;
  if (args.effect) {
    ArmEffectTrigger(kind, row, column, tile, false);
    gEffectTriggerObserver = PrintEffect;
  }
  gObjectRunListener = AfterHandler;
  gFrameStepListener = OnFrameStep;
  // The state the passes watch: the loop stops after the pass in which the primary state changes.
  const u32 first = gState.primary;
  for (gPass = 1; gPass <= args.passes; ++gPass) {
    // enemyPhase is set to 1 at the start of pass turnOver only; after that the game may change
    // it.
    if (gPass == args.turnOver) enemyPhase = 1;
    // Cleared each pass, so an answer from an earlier pass is not shown again.
    gPublishedAnswer = 0;
    CheckReturnToTitle();
    DispatchState();
    PrintChanges();
    // FrameEnd runs only while the state is unchanged; a pass that leaves it still prints its
    // line, then ends the loop.
    if (gState.primary == first) {
      FrameEnd();
      PrintChanges();
    }
    // The answer caught after its handler wins over the current WindowAnswer, which a closing menu
    // may have cleared; an answer of 0 prints nothing.
    if (const u16 answer = gPublishedAnswer ? gPublishedAnswer : WindowAnswer) std::printf("answer 0x%04X\n", answer);
    std::printf("pass %d primary %u secondary %u state3 %u\n", gPass, gState.primary, gState.secondary,
                gState.state3);
    std::fflush(stdout);
    if (gState.primary != first) break;
  }
  // The listeners are cleared so no later frame calls into this tool while gArgs still points at
  // args.
  gServiceListener = nullptr;
  gEffectTriggerObserver = nullptr;
  gObjectRunListener = nullptr;
  gFrameStepListener = nullptr;
  return 0;
}

}  // namespace KS_EDITION_NS
