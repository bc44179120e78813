// Helpers of the switch-event tests: flat fixture maps with a mesh, the map
// camera as a tuple, the map-event bytes and tile heights.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "logic/stage/stage_grids.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace switch_rig {

// `rows` rows of `columns` flat plain tiles, with their mesh.
inline std::string FlatMap(int rows, int columns) {
  std::string line;
  for (int c = 0; c < columns; ++c) line += c ? " 0" : "0";
  std::string text;
  for (int r = 0; r < rows; ++r) text += line + "\n";
  return text + "mesh\n";
}

inline u8& Byte(int index) { return gState.mapEventBytes[index]; }
inline int Height(int row, int column) { return static_cast<s8>(HeightCell(row, column)[0]); }
inline int Terrain(int row, int column) { return HeightCell(row, column)[1]; }
inline int VertexY(int row, int column, int v) { return MapTileAt(row, column)->vertices[v].vy; }
inline int Level(int row, int column) { return MapTileAt(row, column)->heightLevel; }

using Camera = std::tuple<int, int, int, int, int, int, int>;  // pitch yaw roll distance lookX lookY lookZ
inline Camera LiveCamera() {
  const MapCameraState& c = MapCamera;
  return {c.camRot.vx, c.camRot.vy, c.camRot.vz, c.camZoom.vz, c.camPos.vx, c.camPos.vy, c.camPos.vz};
}

inline int CountKind(u16 kind) {
  int n = 0;
  for (const GameObject& o : ObjectPool) n += o.kind == kind;
  return n;
}

inline GameObject* Spawn(u16 kind, int x, int z) {
  GameObject* o = SpawnObject();
  o->kind = kind;
  o->x = static_cast<s16>(x);
  o->z = static_cast<s16>(z);
  return o;
}

// Runs frames until `done` holds (then true) or `limit` frames have passed.
template <class Done>
bool RunUntil(BattleFixture& f, int limit, Done done, int* frames = nullptr) {
  for (int i = 1; i <= limit; ++i) {
    f.RunFrames(1);
    if (done()) {
      if (frames) *frames = i;
      return true;
    }
  }
  return false;
}

}  // namespace switch_rig
}  // namespace KS_EDITION_NS
