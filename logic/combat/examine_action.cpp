#include "logic/combat/examine_action.h"

#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/action_helpers.h"
#include "logic/stage/range_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/battle_camera.h"
#include "logic/sound/sound_driver.h"

namespace KS_EDITION_NS {

namespace {

constexpr u16 kWagonCountMax = 32767;  // a wagon count stays a positive 16-bit value

bool HoldsChest(int row, int column) {
  if (row < -1 || row > TILE_MAP_LAST_ROW || column < -1 || column >= TILE_MAP_COLUMNS) return false;
  return gTileUnitMap[row * TILE_UNIT_ROW_BYTES + column * 2 + 1] == TILE_INFO_CHEST;
}

void Begin(GameObject* o, ExamineAction* e) {
  BattleUnit* unit = UnitOnTile(TileRowOf(o), TileColumnOf(o));
  const int row = actionTargetRow, column = actionTargetColumn;
  // Without a unit to examine, or with nothing on the tile that could answer
  // (no unit, no chest), the command ends before it asks for anything.
  if (!unit || !unit->spriteObject || (!UnitOnTile(row, column) && !HoldsChest(row, column))) {
    FinishCommand(o);
    return;
  }
  e->unit = unit;
  e->sprite = unit->spriteObject;
  e->targetRow = static_cast<s8>(row);
  e->targetColumn = static_cast<s8>(column);
  e->handsFull = unit->carriedItems[0] != 0 && unit->carriedItems[1] != 0;
  PostTileCommand(row, column, REQUEST_ITEM);
  e->step = 1;
}

// The item goes into the first empty hand, else into the supply wagon. An
// id outside the party's item table is neither carried nor stored.
void TakeItem(ExamineAction* e) {
  const int item = TileCommandAt(e->targetRow, e->targetColumn)->argument;
  if (item == 0 || item >= ITEM_TABLE_SIZE) {
    IssueSoundCommand(SOUND_NOTHING_FOUND);
    return;
  }
  u16* hands = e->unit->carriedItems;
  if (hands[0] == 0)
    hands[0] = static_cast<u16>(item);
  else if (hands[1] == 0)
    hands[1] = static_cast<u16>(item);
  else if (gState.itemTable[item] < kWagonCountMax)
    ++gState.itemTable[item];
  IssueSoundCommand(SOUND_ITEM_FOUND);
}

// The unit turns toward the object; the object is told which way to open.
void FaceEachOther(ExamineAction* e) {
  SpriteDrawFields* s = Drawn(e->sprite);
  s->facing = FacingToward(s->facing, TileRowOf(e->sprite), TileColumnOf(e->sprite), e->targetRow, e->targetColumn);
  e->unit->facing = s->facing;
  u8 side;
  s16 direction;
  if (s->facing == 0) {
    side = 1;
    direction = 2;
  } else if (s->facing == 2048) {
    side = 0;
    direction = 0;
  } else {
    side = 2;
    direction = static_cast<s16>(((s->facing + 2048) >> 10) & 3);
  }
  PostTileCommand(e->targetRow, e->targetColumn, REQUEST_FACE_OPENER, side);
  TileCommandAt(e->targetRow, e->targetColumn)->facing = direction;
}

}  // namespace

void RunExamineAction(GameObject* o) {
  ExamineAction* e = ObjectView<ExamineAction>(o);
  switch (e->step) {
    case 0:
      Begin(o, e);
      break;
    case 1:
      TakeItem(e);
      e->cameraRuns = SpawnCameraMove(e->sprite, e->unit->unitCategory != UNIT_CATEGORY_ARCHER);
      FaceEachOther(e);
      e->step = 2;
      break;
    case 2:
      if (cameraCue == 1) e->step = 3;
      break;
    case 3:
      PostTileCommand(TileRowOf(e->sprite), TileColumnOf(e->sprite),
                      e->unit->unitCategory == UNIT_CATEGORY_ARCHER ? REQUEST_ARCHER_STRIKE : REQUEST_STRIKE);
      effectDone = 0;
      gState.unitSignal = 0;
      e->step = 4;
      break;
    case 4:
      if (effectDone != 1) break;
      SpawnCameraShake(0);
      PostTileCommand(e->targetRow, e->targetColumn, REQUEST_ITEM_HANDOVER, e->handsFull);
      effectDone = 0;
      e->step = 5;
      break;
    case 5:
      if (TileCommandAt(e->targetRow, e->targetColumn)->command == 0) e->step = 99;
      break;
    case 99:
      if (e->step2 == 0) {
        ReleaseCameraMove(e->cameraRuns);
        e->step2 = 1;
      } else if (cameraCue == 100) {
        FinishCommand(o);
      }
      break;
    default:
      break;
  }
}

}  // namespace KS_EDITION_NS
