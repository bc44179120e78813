// What the unit map object tests share: a battle fixture whose units have
// their unit map objects and have all gone idle, and the ways a commander
// posts and waits.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/edition.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/unit_map_object.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/core/effect_handshake.h"
#include "logic/text/text_window.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {

// The frames a unit takes from its spawn to its idle state: 2..13.
inline constexpr int kUnitSpawnFrames = 13;

class UnitWorld {
 public:
  // Loads the fixture, gives its units their objects and runs until every
  // unit is idle; false (with the reason in Error()) when it does not load.
  bool Load(const std::string& text) {
    if (!f.Load(text)) return false;
    if (!f.SpawnUnitObjects()) return false;
    f.RunFrames(kUnitSpawnFrames);
    f.Mark();
    return true;
  }
  const std::string& Error() const { return f.Error(); }

  UnitMapObject* Object(int id) { return ObjectView<UnitMapObject>(f.Unit(id)->mapObject); }
  SpriteObject* Sprite(int id) { return ObjectView<SpriteObject>(f.Unit(id)->spriteObject); }
  int State(int id) { return Gone(id) ? -1 : Object(id)->step; }
  int SubStep(int id) { return Object(id)->step2; }
  bool Gone(int id) { return gBattleUnits[id].id == 0; }

  // A commander's post: the handshake words cleared, then the code.
  void Post(int row, int column, int code, int argument = 0) {
    effectDone = 0;
    gState.unitSignal = 0;
    TileCommand* cell = TileCommandAt(row, column);
    cell->command = static_cast<u8>(code);
    cell->argument = static_cast<u8>(argument);
  }

  void Run(int frames = 1) { f.RunFrames(frames); }
  // Frames until `done` holds after a frame, at most `limit`; -1 if never.
  int RunUntil(const std::function<bool()>& done, int limit = 600) {
    for (int n = 1; n <= limit; ++n) {
      f.RunFrames(1);
      if (done()) return n;
    }
    return -1;
  }
  // The player closes the text window shown.
  void CloseText() {
    KillKind(KIND_TEXT_WINDOW);
    gState.textWindowFlags[0] = 1;
  }
  int CountKind(u16 kind) {
    int n = 0;
    for (const GameObject& o : ObjectPool) n += o.kind == kind;
    return n;
  }
  u8 UnitOn(int row, int column) { return gTileUnitMap[row * TILE_UNIT_ROW_BYTES + column * 2]; }

  BattleFixture f;
};

}  // namespace KS_EDITION_NS
