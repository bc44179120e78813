/*
 * Copies the live battle into the record at BattleRecordArea(). The roster goes in as is. The
 * units follow once their tile bytes are refreshed from their sprites. Then come the state tail,
 * and the chests, boxes and blocks found by scanning ObjectPool. SavedObjectRecords fills the
 * three object groups in pool order.
 */
#include "logic/saves/battle_save.h"

#include <cstring>

#include "logic/units/battle_table.h"
#include "logic/units/party_roster.h"
#include "logic/units/save_file.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"

namespace KS_EDITION_NS {

namespace {

constexpr u16 KIND_CHEST = 40;
constexpr u16 KIND_STACKING_BOX = 46;
constexpr u16 KIND_PUSH_BLOCK = 591;

}  // namespace

void PackBattleBlock() {
  BattleSaveRecord* r = BattleRecordArea();
  std::memcpy(r->roster, PartyRoster, sizeof PartyRoster);
  for (BattleUnit& u : gBattleUnits) {
    if (u.id == 0 || !u.spriteObject) continue;
    // The tile is the high byte of the world coordinate, so x 0x0A80 gives column 10. This must
    // run before the copy below so the record carries the fresh tiles.
    u.savedColumn = static_cast<u8>(static_cast<u16>(u.spriteObject->x) >> 8);
    u.savedRow = static_cast<u8>(static_cast<u16>(u.spriteObject->z) >> 8);
  }
  std::memcpy(r->units, gBattleUnits, sizeof gBattleUnits);

  BattleSaveTail& t = r->tail;
  CopyStoryProgress(t, gState);
  t.turnNumber = gState.turnNumber;
  t.mapNum = gState.mapNum;
  std::memcpy(t.itemStore, gState.itemTable, sizeof t.itemStore);
  t.gold = gState.gold;
  t.battleZoom = gState.zoomChoice;
  t.lastMemberId = gState.conditionPage;
  t.soundMode = gState.soundMode;
  t.cameraMode = gState.cameraMode;
  t.textSpeed = gState.textSpeed;
  std::memcpy(t.defeatTally, DefeatTally, sizeof t.defeatTally);
  std::memcpy(t.battleTable, BattleTable, sizeof t.battleTable);
  t.cursorColumn = static_cast<u8>(mapCursorX);
  t.cursorRow = static_cast<u8>(mapCursorZ);
  t.cameraPitch = MapCamera.camRot.vx;
  t.cameraYaw = MapCamera.camRot.vy;
  t.debugMode = static_cast<u8>(gState.debugMode);

  SavedObjectRecords objects(&t);
  // Every pool entry is offered; Add drops the other kinds. Row comes from z's high byte and
  // column from x's, as for the units.
  for (const GameObject& o : ObjectPool)
    objects.Add(o.kind, static_cast<u8>(static_cast<u16>(o.z) >> 8), static_cast<u8>(static_cast<u16>(o.x) >> 8),
                static_cast<u8>(o.param));
}

SavedObjectRecords::SavedObjectRecords(BattleSaveTail* tail) : tail_(tail) {
  // Only byte 0 of each record is set to mark it unused; the other bytes keep what was there.
  for (auto& c : tail->chests) c[0] = UNUSED_OBJECT_ROW;
  for (auto& b : tail->boxes) b[0] = UNUSED_OBJECT_ROW;
  for (auto& b : tail->blocks) b[0] = UNUSED_OBJECT_ROW;
}

void SavedObjectRecords::Add(u16 kind, u8 row, u8 column, u8 item) {
  BattleSaveTail& t = *tail_;
  // A chest past SAVED_CHESTS is dropped without a message. The counter grows only when a record
  // is written.
  if (kind == KIND_CHEST && chests_ < SAVED_CHESTS) {
    u8* c = t.chests[chests_++];
    c[0] = row;
    c[1] = column;
    c[2] = item;
  } else if (kind == KIND_STACKING_BOX && boxes_ < SAVED_BOXES) {
    t.boxes[boxes_][0] = row;
    t.boxes[boxes_++][1] = column;
  } else if (kind == KIND_PUSH_BLOCK && blocks_ < SAVED_BLOCKS) {
    t.blocks[blocks_][0] = row;
    t.blocks[blocks_++][1] = column;
  }
}

}  // namespace KS_EDITION_NS
