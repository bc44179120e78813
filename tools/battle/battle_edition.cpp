// The edition side of ks-battle: the boot pass, then the asked passes with
// the services and new objects printed as they happen.
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "logic/flow/frame_driver.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/flow/main_loop.h"
#include "logic/core/service_trace.h"
#include "logic/effects/effect_trigger.h"
#include "logic/saves/title_entries.h"
#include "tools/battle/battle_tool.h"
#include "tools/common/deployed_disc.h"

namespace KS_EDITION_NS {

namespace {

void PrintService(const ServiceCall& c) {
  const std::string name = c.name;
  if (name == "FadeScreenOut" && c.argCount == 2) std::printf("fade out %d %d\n", c.args[0], c.args[1]);
  else if (name == "FadeScreenIn" && c.argCount == 2) std::printf("fade in %d %d\n", c.args[0], c.args[1]);
  else if (name == "IssueSoundCommand" && c.argCount == 1) std::printf("sound 0x%04X\n", c.args[0] & 0xFFFF);
  else if (name == "SetMusicTrack" && c.argCount == 1) std::printf("music track %d\n", c.args[0]);
  else if (name == "PlaceUnit" && c.argCount == 4)
    std::printf("unit id=%d side=%d row=%d column=%d\n", c.args[0], c.args[1], c.args[2], c.args[3]);
}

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

}  // namespace

int RunBattleTool(const ksbattle::Args& args) {
  int kind = 0, row = 0, column = 0;
  bool tile = false;
  if (args.effect && !ParseEffectTrigger(args.effect, &kind, &row, &column, &tile)) {
    std::fprintf(stderr, "ks-battle: --effect takes KIND or KIND@ROW,COLUMN (kind 2..803), not '%s'\n", args.effect);
    return 2;
  }
  if (!MountDeployedDisc("ks-battle")) return 1;
  std::memset(&gState, 0, sizeof gState);
  MainLoopPass();  // the boot: graphics, font, sound banks, the game reset
  gState.primary = static_cast<u32>(args.state);
  gState.mapNum = static_cast<u8>(args.map);
  gState.secondary = gState.state3 = gState.state4 = 0;
  gServiceListener = PrintService;
  if (args.effect) {
    ArmEffectTrigger(kind, row, column, tile, false);
    gEffectTriggerObserver = PrintEffect;
  }
  static u16 kinds[OBJECT_POOL_SIZE];
  for (int pass = 1; pass <= args.passes; ++pass) {
    gPass = pass;
    for (int i = 0; i < OBJECT_POOL_SIZE; ++i) kinds[i] = ObjectPool[i].kind;
    CheckReturnToTitle();
    DispatchState();
    for (int i = FIRST_SPAWN_SLOT; i < OBJECT_POOL_SIZE; ++i)
      if (ObjectPool[i].kind != 0 && ObjectPool[i].kind != kinds[i]) std::printf("spawn %d\n", ObjectPool[i].kind);
    std::printf("pass %d primary %u secondary %u state3 %u\n", pass, gState.primary, gState.secondary,
                gState.state3);
    std::fflush(stdout);
    FrameEnd();
  }
  gServiceListener = nullptr;
  gEffectTriggerObserver = nullptr;
  return 0;
}

}  // namespace KS_EDITION_NS
