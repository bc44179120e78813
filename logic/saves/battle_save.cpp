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

  for (auto& c : t.chests) c[0] = UNUSED_OBJECT_ROW;
  for (auto& b : t.boxes) b[0] = UNUSED_OBJECT_ROW;
  for (auto& b : t.blocks) b[0] = UNUSED_OBJECT_ROW;
  // Each group keeps as many objects as it has records; a map that holds more
  // loses the rest rather than overwrite the records after the group.
  int chests = 0, boxes = 0, blocks = 0;
  for (const GameObject& o : ObjectPool) {
    const u8 row = static_cast<u8>(static_cast<u16>(o.z) >> 8);
    const u8 column = static_cast<u8>(static_cast<u16>(o.x) >> 8);
    if (o.kind == KIND_CHEST && chests < SAVED_CHESTS) {
      u8* c = t.chests[chests++];
      c[0] = row;
      c[1] = column;
      c[2] = static_cast<u8>(o.param);
    } else if (o.kind == KIND_STACKING_BOX && boxes < SAVED_BOXES) {
      t.boxes[boxes][0] = row;
      t.boxes[boxes++][1] = column;
    } else if (o.kind == KIND_PUSH_BLOCK && blocks < SAVED_BLOCKS) {
      t.blocks[blocks][0] = row;
      t.blocks[blocks++][1] = column;
    }
  }
}

}  // namespace KS_EDITION_NS
