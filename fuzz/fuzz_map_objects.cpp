// A resumed battle's saved map objects are outside input: the placer in
// state 23 on any saved bytes and map number spawns only chests, boxes and
// blocks inside the map's bounds.
#define KS_EDITION_US 1

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "logic/stage/stage_grids.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/units/save_file.h"
#include "logic/story/map_objects.h"

using namespace us;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  ClearAllObjects();
  gState.mapNum = data[0];
  gState.primary = 23;
  MapBounds = {0, static_cast<s16>(data[1] % 28), 0, static_cast<s16>(data[1] % 64)};
  std::memset(&gSavedMapObjects, 0, 100);
  std::memcpy(&gSavedMapObjects, data + 2, size - 2 < 100 ? size - 2 : 100);
  GameObject* placer = SpawnObject();
  placer->kind = KIND_PLACE_MAP_OBJECTS;
  PlaceMapObjects(placer);
  if (placer->kind != 0) __builtin_trap();
  for (const GameObject& o : ObjectPool) {
    if (o.kind != KIND_TREASURE_CHEST && o.kind != KIND_STACKING_BOX && o.kind != KIND_PUSH_BLOCK) continue;
    const int row = static_cast<u16>(o.z) >> 8, column = static_cast<u16>(o.x) >> 8;
    if (row > MapBounds.maxRow || column > MapBounds.maxColumn) __builtin_trap();
  }
  return 0;
}
