// The unit animation record on any bytes: the first 124 fill the rows of
// unit types 0 and 1 (counts and offsets), the rest the start and the end
// of the sequence pool. Every entry of both sets is then played until it
// stops (or for 1,024 frames): no read leaves the record's pool and its
// zero guard (ASan watches a record whose guard ends the global), and the
// built sets stay within their entry counts.
#define KS_EDITION_US 1
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "logic/render/unit_sprites.h"
#include "logic/core/object_views.h"
#include "logic/render/animation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace us;
  constexpr std::size_t kRows = 2 * sizeof(AnimSetRow);
  std::memset(&gUnitAnimSetData, 0, sizeof gUnitAnimSetData);
  const std::size_t rows = std::min(size, kRows);
  std::memcpy(gUnitAnimSetData.sets, data, rows);
  const std::size_t rest = std::min(size - rows, static_cast<std::size_t>(UNIT_ANIM_POOL_BYTES));
  std::memcpy(gUnitAnimSetData.pool, data + rows, rest);
  std::memcpy(gUnitAnimSetData.pool + UNIT_ANIM_POOL_BYTES - rest, data + rows, rest);
  BuildUnitAnimSets();
  alignas(8) static std::uint8_t record[OBJECT_SIZE];
  for (int type = 0; type < 2; ++type) {
    const AnimSet set = UnitAnimSetTable[type];
    if (!set) continue;
    if (set->count > ANIM_SET_MAX_ENTRIES) __builtin_trap();
    for (int e = 0; e < set->count; ++e) {
      const u8* seq = AnimSetEntry(set, e);
      if (seq && (seq < gUnitAnimSetData.pool || seq >= gUnitAnimSetData.pool + UNIT_ANIM_POOL_BYTES)) __builtin_trap();
      std::memset(record, 0, sizeof record);
      GameObject* o = reinterpret_cast<GameObject*>(record);
      SpriteObject* s = ObjectView<SpriteObject>(o);
      s->kind = 1;
      s->animData = seq;
      for (int frame = 0; frame < 1024 && s->animDone == 0; ++frame) StepActorAnimation(o);
    }
  }
  return 0;
}
