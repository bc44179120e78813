// The live battle packed into the in-battle save record: the roster, the
// units with their tiles, the story's progress, the map cursor and camera,
// and the chests, boxes and blocks on the map.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct BattleSaveTail;

// The live battle into *gBattleBlock, before an in-battle save; at most 20
// chests, 10 boxes and 10 kind-591 objects are recorded.
void PackBattleBlock();

// Fills the tail's chest, box and block records: all unused (row 99) at
// first, then each object added in the next record of its group. Each group
// keeps as many objects as it has records; a map that holds more loses the
// rest rather than overwrite the records after the group.
class SavedObjectRecords {
 public:
  explicit SavedObjectRecords(BattleSaveTail* tail);
  // Kind 40 (a chest, holding `item`), 46 (a stacking box) or 591 (a block)
  // on (row, column); other kinds are left out.
  void Add(u16 kind, u8 row, u8 column, u8 item);

 private:
  BattleSaveTail* tail_;
  int chests_ = 0, boxes_ = 0, blocks_ = 0;
};

}  // namespace KS_EDITION_NS
