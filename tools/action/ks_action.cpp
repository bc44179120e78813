// ks-action: one battle command or effect of the USA/Asia edition on a
// battle fixture (docs/battle-fixture.md), run frame by frame without pacing.
// Every frame is the map part of the frame driver, the object pass and the
// fixture's answers in the tile cells.
//
//   ks-action FILE attack R C TR TC
//   ks-action FILE examine R C TR TC
//   ks-action FILE magic R C TR TC SPELL
//   ks-action FILE upkeep SIDE
//       the command spawned at the top of the pool on tile (R, C), aimed at
//       (TR, TC), with actionDone 0 (magic: currentSpell SPELL; upkeep: the
//       phase upkeep of SIDE); frames until actionDone is 99, then 80
//       more. Prints each posted request of a non-zero code
//       "tile R C CODE VALUE", then each sound word "sound 0x%04X", per
//       placed unit "unit ID health H hp S/M level L mp M facing F poison P
//       bound B guard G bonus X Y items I J experience E", "wagon ITEM N" per
//       item the party holds, and last "end frames F draws D" (F: the frame
//       that ended with 99; D: ConsoleRand draws). A command still running
//       after 5,000 frames: its lines, then status 1.
//   ks-action FILE effect KIND R C [--frames N] [--speed S] [--appear] [--link ID]
//       KIND spawned on tile (R, C) after effectDone 0; N frames (120).
//       --speed: the effect's speed word (dissolves and glows); --appear:
//       the dissolve's appearing direction; --link: placed unit ID's sprite
//       as the effect's linked object.
//       Prints "done F" (the first frame that ended with effectDone 1),
//       "freed F" (the frame its slot lost the kind) and last "end draws D
//       hidden H" (H: the hidden byte of the sprite of the unit that stood on
//       the tile, 0 without one).
//
// Frames count from 1. Bad arguments: usage on standard error, status 2. A
// fixture that does not load: its message, status 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "logic/battle/battle_entry.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/attack_action.h"
#include "logic/combat/examine_action.h"
#include "logic/combat/magic_action.h"
#include "logic/combat/phase_upkeep.h"
#include "logic/units/spells.h"
#include "logic/units/experience.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/unit_glows.h"
#include "logic/flow/frame_driver.h"
#include "logic/flow/main_loop.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/map_view.h"
#include "tools/battlefixture/battle_fixture.h"
#include "tools/common/cli_args.h"
#include "tools/common/virtual_clock.h"

namespace ed = KS_EDITION_NS;

namespace {

constexpr int kCommandFrameLimit = 5000;
constexpr int kFramesAfter = 80;
constexpr int kEffectFrames = 120;

int Usage() {
  std::fprintf(stderr,
               "usage: ks-action FILE attack R C TR TC\n"
               "       ks-action FILE examine R C TR TC\n"
               "       ks-action FILE magic R C TR TC SPELL\n"
               "       ks-action FILE upkeep SIDE\n"
               "       ks-action FILE effect KIND R C [--frames N] [--speed S] [--appear] [--link ID]\n");
  return 2;
}

struct Command {
  const char* name;
  u16 kind;
  int arguments;
};
constexpr Command kCommands[] = {
    {"attack", ed::KIND_ATTACK_ACTION, 4},
    {"examine", ed::KIND_EXAMINE_ACTION, 4},
    {"magic", ed::KIND_MAGIC_ACTION, 5},
};

// The frame's map part: the camera over the map's centre, the whole map in
// the view window, nothing of the terrain drawn.
void SetUpView(const ed::BattleFixture& f) {
  ed::InitGraphics();
  ed::ResetMapLighting();
  ed::gState.fieldDis = 1;
  ed::viewColumns = static_cast<s16>(f.Columns());
  ed::viewRows = static_cast<s16>(f.Rows());
  ed::winOriginX = ed::winOriginZ = 0;
  ed::MapCamera.camRot = {512, 0, 0, 0};
  ed::MapCamera.camZoom = {0, 0, 640, 0};
  ed::MapCamera.camPos = {static_cast<s16>(-(f.Columns() * 16)), 0, static_cast<s16>(-(f.Rows() * 16)), 0};
}

void RunFrame(ed::BattleFixture& f) {
  ed::gPrimCount = 0;
  ed::PrepareMapFrame();
  f.RunFrames(1);
}

bool OnMap(const ed::BattleFixture& f, int row, int column) {
  return row >= 0 && row < f.Rows() && column >= 0 && column < f.Columns();
}

bool Load(ed::BattleFixture& f, const char* file) {
  if (f.LoadFile(file)) return true;
  std::fprintf(stderr, "ks-action: %s: %s\n", file, f.Error().c_str());
  return false;
}

void PrintOutcome(ed::BattleFixture& f, int frames) {
  for (const ed::FixtureTileWrite& w : f.TileWrites())
    if (w.command != 0) std::printf("tile %d %d %d %d\n", w.row, w.column, w.command, w.argument);
  for (s32 word : f.SoundWords()) std::printf("sound 0x%04X\n", static_cast<unsigned>(word) & 0xFFFF);
  for (int id = 1; id < ed::BATTLE_UNIT_COUNT; ++id) {
    const ed::BattleUnit* u = f.Unit(id);
    if (!u) continue;
    std::printf(
        "unit %d health %d hp %d/%d level %d mp %d facing %d poison %d bound %d guard %d bonus %d %d items %d %d "
        "experience %s\n",
        id, u->healthRatio, u->shownStats[0], u->shownStats[1], u->level, u->mp, u->facing, u->poisonCounter, u->bound,
        u->guard, u->levelBonus[0], u->levelBonus[1], u->carriedItems[0], u->carriedItems[1],
        ed::DecimalText(ed::BigNumberValue(u->experience)).c_str());
  }
  for (int item = 0; item < ed::ITEM_TABLE_SIZE; ++item)
    if (ed::gState.itemTable[item] != 0) std::printf("wagon %d %d\n", item, ed::gState.itemTable[item]);
  std::printf("end frames %d draws %d\n", frames, f.Draws());
}

// Runs the spawned command until actionDone is 99, then 80 frames more,
// and prints what it left.
int RunSpawned(ed::BattleFixture& f) {
  int frames = 0;
  while (ed::actionDone != 99 && frames < kCommandFrameLimit) {
    RunFrame(f);
    ++frames;
  }
  const bool ended = ed::actionDone == 99;
  if (ended)
    for (int i = 0; i < kFramesAfter; ++i) RunFrame(f);
  PrintOutcome(f, frames);
  if (ended) return 0;
  std::fprintf(stderr, "ks-action: the command did not end within %d frames\n", kCommandFrameLimit);
  return 1;
}

// attack, examine and magic: the acting tile, the aimed tile (and magic's
// spell).
int RunCommand(const char* file, u16 kind, char** argv) {
  int row, column, targetRow, targetColumn, spell = 0;
  if (!kstools::ParseInt(argv[0], &row) || !kstools::ParseInt(argv[1], &column) ||
      !kstools::ParseInt(argv[2], &targetRow) || !kstools::ParseInt(argv[3], &targetColumn))
    return Usage();
  if (kind == ed::KIND_MAGIC_ACTION && !kstools::ParseInt(argv[4], -32768, 32767, &spell)) return Usage();
  ed::BattleFixture f;
  if (!Load(f, file)) return f.LoadFailure();
  if (!OnMap(f, row, column) || !OnMap(f, targetRow, targetColumn)) return Usage();
  SetUpView(f);
  ed::currentSpell = static_cast<s16>(spell);
  f.SpawnCommand(kind, row, column, targetRow, targetColumn);
  return RunSpawned(f);
}

int RunUpkeep(const char* file, char** argv) {
  int side;
  if (!kstools::ParseInt(argv[0], 0, 255, &side)) return Usage();
  ed::BattleFixture f;
  if (!Load(f, file)) return f.LoadFailure();
  SetUpView(f);
  ed::SpawnPhaseUpkeep(side);
  return RunSpawned(f);
}

int RunEffect(const char* file, int argc, char** argv) {
  int kind, row, column, frames = kEffectFrames, speed = 0, link = 0;
  bool appear = false;
  if (argc < 3 || !kstools::ParseInt(argv[0], 2, ed::OBJECT_KIND_COUNT - 1, &kind) ||
      !kstools::ParseInt(argv[1], &row) || !kstools::ParseInt(argv[2], &column))
    return Usage();
  for (int i = 3; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--frames") == 0 && hasValue && kstools::ParseInt(argv[i + 1], 1, 100000, &frames))
      ++i;
    else if (std::strcmp(argv[i], "--speed") == 0 && hasValue && kstools::ParseInt(argv[i + 1], -32768, 32767, &speed))
      ++i;
    else if (std::strcmp(argv[i], "--link") == 0 && hasValue &&
             kstools::ParseInt(argv[i + 1], 1, ed::BATTLE_UNIT_COUNT - 1, &link))
      ++i;
    else if (std::strcmp(argv[i], "--appear") == 0)
      appear = true;
    else
      return Usage();
  }
  ed::BattleFixture f;
  if (!Load(f, file)) return f.LoadFailure();
  if (!OnMap(f, row, column)) return Usage();
  const ed::BattleUnit* linked = link ? f.Unit(link) : nullptr;
  if (link && (!linked || !linked->spriteObject)) {
    std::fprintf(stderr, "ks-action: no unit %d in %s\n", link, file);
    return 2;
  }
  SetUpView(f);

  // The unit the effect works on (the linked one, else the one on the tile),
  // even once it has left the map.
  ed::GameObject* sprite = linked ? linked->spriteObject : ed::UnitAtTile(static_cast<u8>(row), static_cast<u8>(column));
  ed::effectDone = 0;
  ed::GameObject* effect = ed::SpawnObject();
  effect->kind = static_cast<u16>(kind);
  effect->x = static_cast<s16>(column << 8);
  effect->z = static_cast<s16>(row << 8);
  // The dissolves' and glows' fields are the ones every linked effect uses.
  ed::UnitGlow* fields = ed::ObjectView<ed::UnitGlow>(effect);
  fields->speed = static_cast<s16>(speed);
  if (appear) fields->mode = ed::DISSOLVE_APPEAR;
  if (linked) fields->link = linked->spriteObject;
  f.Mark();

  bool done = false, freed = false;
  for (int frame = 1; frame <= frames; ++frame) {
    RunFrame(f);
    if (!done && ed::effectDone == 1) {
      std::printf("done %d\n", frame);
      done = true;
    }
    if (!freed && effect->kind != kind) {
      std::printf("freed %d\n", frame);
      freed = true;
    }
  }
  std::printf("end draws %d hidden %d\n", f.Draws(), sprite ? ed::Drawn(sprite)->hidden : 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  // The fixture's start-up runs the game's black frames: no frame waits.
  kstools::UseVirtualClock();
  const char* file = argv[1];
  const std::string what = argv[2];
  for (const Command& c : kCommands)
    if (what == c.name) return argc == 3 + c.arguments ? RunCommand(file, c.kind, argv + 3) : Usage();
  if (what == "upkeep") return argc == 4 ? RunUpkeep(file, argv + 3) : Usage();
  if (what == "effect") return RunEffect(file, argc - 3, argv + 3);
  return Usage();
}
