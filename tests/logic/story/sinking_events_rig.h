// A battle fixture for the sinking events: a mesh map of the given rows of
// cells, the map number and primary state, and helpers that read tiles,
// cells and objects of a kind.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "logic/stage/stage_grids.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/stage/scene_helpers.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace sinking_rig {

// `rows` rows of `columns` cells, each `cell` unless `at` names another.
template <class CellAt>
std::string MeshMap(int rows, int columns, CellAt at) {
  std::string text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) text += (c ? " " : "") + at(r, c);
    text += "\n";
  }
  return text + "mesh\n";
}
inline std::string FlatMap(int rows, int columns) {
  return MeshMap(rows, columns, [](int, int) { return std::string("0"); });
}

inline std::string State(int map, int primary, int stage = 0) {
  return "state mapNum=" + std::to_string(map) + " primary=" + std::to_string(primary) +
         " mapEventBytes[0]=" + std::to_string(stage) + "\n";
}

inline u8& EventByte(int index) { return gState.mapEventBytes[index]; }
inline int HeightByte(int row, int column) { return static_cast<s8>(HeightCell(row, column)[0]); }
inline int TerrainByte(int row, int column) { return HeightCell(row, column)[1]; }
inline int TopY(int row, int column) { return MapTileAt(row, column)->vertices[0].vy; }

inline int CountKind(u16 kind) {
  int n = 0;
  for (const GameObject& o : ObjectPool) n += o.kind == kind;
  return n;
}
inline GameObject* FirstOfKind(u16 kind) {
  for (GameObject& o : ObjectPool)
    if (o.kind == kind) return &o;
  return nullptr;
}

// Spawns an object of `kind` at a point, as a scene or an event would.
inline GameObject* SpawnKind(u16 kind, int x = 0, int y = 0, int z = 0) { return SpawnAtPoint(kind, x, y, z); }

// Runs the object pass alone for up to `limit` frames, playing the battle
// flow's part in a fall: a cell that gets action 32 while unitFallAck is 0
// is cleared and answered the next frame. Stops early when `done` says so;
// returns the cells asked, in order.
template <class Done>
std::vector<std::pair<int, int>> RunAnsweringFalls(int limit, Done done, int* frames = nullptr) {
  std::vector<std::pair<int, int>> asked;
  std::pair<int, int> pending{-1, -1};
  int n = 0;
  for (; n < limit && !done(); ++n) {
    if (pending.first >= 0) {
      TileCommandAt(pending.first, pending.second)->command = 0;
      EventByte(MAP_EVENT_UNIT_FALL_ACK) = 1;
      pending = {-1, -1};
    }
    RunObjects();
    for (int r = 0; r <= MapBounds.maxRow && pending.first < 0; ++r)
      for (int c = 0; c < TILE_MAP_COLUMNS - 1; ++c)
        if (TileCommandAt(r, c)->command == 32 && EventByte(MAP_EVENT_UNIT_FALL_ACK) == 0) {
          pending = {r, c};
          asked.push_back(pending);
          break;
        }
  }
  if (frames) *frames = n;
  return asked;
}

}  // namespace sinking_rig
}  // namespace KS_EDITION_NS
