// A small battle for the player's menus: a fixture, stand-in handlers for
// the screens a menu spawns (each run counted, restored afterwards), frames
// with scripted presses and window answers, and look-ups of the calls and
// spawns since the last mark.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "host/start/pad.h"
#include "logic/core/game_object.h"
#include "logic/render/map_camera.h"
#include "logic/text/window_answer.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {

inline int gStandInRuns;
inline void CountStandInRun(GameObject*) { ++gStandInRuns; }

class MenuWorld {
 public:
  ~MenuWorld() {
    for (const auto& [kind, handler] : saved_) ObjectKindTable[kind] = handler;
  }
  // `kind` runs `handler` (null: no handler at all) until the world ends.
  void StandIn(u16 kind, ObjectHandler handler = CountStandInRun) {
    if (!saved_.count(kind)) saved_[kind] = ObjectKindTable[kind];
    ObjectKindTable[kind] = handler;
  }
  // One frame with `pressed` new in both pad words (the gated one reads 0
  // while the input is locked), `answer` in WindowAnswer and `ext` new in
  // the PC extension words.
  void Frame(u32 pressed = 0, u16 answer = 0, u32 ext = 0) {
    gPadPressed = pressed;
    gGatedPadPressed = gInputLocked ? 0 : pressed;
    gPadExtPressed = ext;
    gGatedPadExtPressed = gInputLocked ? 0 : ext;
    WindowAnswer = answer;
    f.RunFrames(1);
    gPadPressed = gGatedPadPressed = gPadExtPressed = gGatedPadExtPressed = 0;
    WindowAnswer = 0;
  }
  void Answer(int window, int line) { Frame(0, static_cast<u16>(window << 8 | line)); }
  void At(int row, int column) {
    mapCursorZ = static_cast<s16>(row);
    mapCursorX = static_cast<s16>(column);
  }
  GameObject* SpawnOn(u16 kind, int row, int column) {
    GameObject* o = SpawnObject();
    o->kind = kind;
    o->x = static_cast<s16>(column << 8 | 0x80);
    o->z = static_cast<s16>(row << 8 | 0x80);
    return o;
  }
  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(f.Calls().begin(), f.Calls().end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
  std::vector<std::string> Named(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& c : f.Calls())
      if (c.rfind(name + "(", 0) == 0) out.push_back(c);
    return out;
  }
  bool Printed(const std::string& text) const {
    for (const std::string& c : f.Calls())
      if (c.rfind("Print", 0) == 0 && c.find("\"" + text + "\"") != std::string::npos) return true;
    return false;
  }
  // The last object of `kind` spawned since the mark; null when none.
  GameObject* LastSpawn(u16 kind) {
    GameObject* last = nullptr;
    for (const FixtureSpawn& s : f.Spawns())
      if (s.kind == kind) last = &ObjectPool[s.slot];
    return last;
  }
  int Spawned(u16 kind) { return f.SpawnCount(kind); }
  // The requests posted in tile cells since the mark, as {row, column, command}.
  std::vector<std::vector<int>> Posts() const {
    std::vector<std::vector<int>> out;
    for (const FixtureTileWrite& w : f.TileWrites()) out.push_back({w.row, w.column, w.command});
    return out;
  }

  BattleFixture f;

 private:
  std::map<u16, ObjectHandler> saved_;
};

}  // namespace KS_EDITION_NS
