// The unit map object's frame cycle, its spawn and idle states and the
// removal of a fallen unit; the other states live in unit_movement.cpp,
// unit_actions.cpp and unit_farewell.cpp.
#include "logic/battle/unit_map_object.h"

#include <cstdio>
#include <cstring>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/battle_objects.h"
#include "logic/battle/battle_results.h"
#include "logic/render/unit_facing.h"
#include "logic/battle/unit_object_states.h"
#include "logic/render/unit_sprites.h"
#include "logic/combat/levels.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/animation.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprite_drawers.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/tile_height.h"
#include "logic/units/save_file.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kNoDropMap = 29;  // a defeat on this map leaves no item
constexpr int kShadowPalette = 7;
constexpr int kShadowShape = 8;   // the run-time shadow quad's record (also entries 9 and 11)
constexpr int kUnitShapes = 3;    // the shapes unit frames use
constexpr u16 kBobStep = 150;
constexpr int kSpawnDelays = 12;  // idle animations start 1..12 frames after the spawn

// Spare cells for tiles outside the grids: written, never meant to be read.
TileCommand gSpareCommand;
u8 gSpareUnitCell[2];

bool OnGrid(int row, int column) {
  return row >= -1 && row <= TILE_MAP_LAST_ROW && column >= 0 && column < TILE_MAP_COLUMNS;
}

// Height a flying unit hovers above its base at this phase.
int Hover(u16 phase) { return ((rcos(phase & 4095) * 50) >> 12) + 120; }

// The states that a command of the idle state starts, by code.
int StateOfCommand(int code) {
  switch (code) {
    case REQUEST_HIT: return UNIT_HIT;
    case REQUEST_NO_DAMAGE: return UNIT_GUARD;
    case REQUEST_DEFEAT: return UNIT_DEFEAT;
    case REQUEST_STRIKE: return UNIT_MELEE;
    case REQUEST_CAST: return UNIT_CAST;
    case REQUEST_ARCHER_STRIKE: return UNIT_SHOOT;
    case REQUEST_REST: return UNIT_TAKE_FACING;
    case REQUEST_SPELL_DEFEAT: return UNIT_SPELL_DEFEAT;
    case REQUEST_SPELL_HIT: return UNIT_SPELL_HIT;
    case REQUEST_PUSH: return UNIT_PUSH;
    case REQUEST_LEVEL_UP: return UNIT_LEVEL_UP;
    case REQUEST_REMOVE: return UNIT_REMOVE;
    case REQUEST_CHARACTER_DEFEAT: return UNIT_HIT_DOWN;
    case REQUEST_CHARACTER_SPELL_DEFEAT: return UNIT_SPELL_DOWN;
    case REQUEST_PUSH_CAMERA: return UNIT_PUSH_CAMERA;
    case REQUEST_STRUCK: return UNIT_STRUCK;
    case REQUEST_POSE_HOLD: return UNIT_POSE_HOLD;
    case REQUEST_POSE: return UNIT_POSE;
    case REQUEST_BRACE: return UNIT_BRACE;
    default: return -1;
  }
}

// State 0. The sprite is taken first, so a full pool costs no random draw:
// the object tries again next frame.
void RunSpawn(UnitMapObject* u) {
  if (u->step2 == 1) {
    if (--u->timer == 0) {
      SpriteOf(u)->animStarted = 0;
      EnterState(u, UNIT_IDLE);
    }
    return;
  }
  GameObject* sprite = SpawnObject();
  if (IsDummyObject(sprite)) return;
  BattleUnit* unit = u->unit;
  unit->side = u->side;
  ApplyLevelUp(unit);
  sprite->kind = KIND_SPRITE_OBJECT;
  SpriteObject* s = ObjectView<SpriteObject>(sprite);
  s->facingJitter = static_cast<s16>(ConsoleRand() % 64 - 32);
  s->bobPhase = static_cast<u16>(ConsoleRand());
  s->colourSet = unit->spriteSlot;
  unit->spriteObject = sprite;
  s->facing = unit->facing;
  u->animSet = unit->spriteSlot < GRAPHICS_SETS ? gAnimSets[unit->spriteSlot] : nullptr;
  s->x = s->destX = u->x;
  s->z = s->destZ = u->z;
  u->sprite = sprite;
  ClaimTile(u, RowOf(s), ColumnOf(s));
  u->timer = static_cast<u8>(ConsoleRand() % kSpawnDelays + 1);
  TileCommand* cell = OwnCommand(u);
  if (cell->command == REQUEST_REINFORCEMENT) {
    cell->command = 0;
    SnapToTileHeight(sprite);
    s->hidden = 1;  // its creator shows it
  }
  SetSubStep(u, 1);
}

// State 1: reads the unit's own cell.
void RunIdle(UnitMapObject* u) {
  u->animIndex = ANIM_IDLE;
  TileCommand* cell = OwnCommand(u);
  const int code = cell->command;
  switch (code) {
    case 0:
      return;
    case REQUEST_WALK:
      StartWalk(u);
      return;
    case REQUEST_CHOOSE_FACING: {
      const u16 facing = SpriteOf(u)->facing;
      gState.unitSignal = facing;
      u->savedFacing = static_cast<s16>(facing);
      EnterState(u, UNIT_CHOOSE_FACING);
      return;
    }
    case REQUEST_RETURN:
      cell->command = 0;
      ReturnToPathOrigin(u);
      return;
    case REQUEST_TALK:
      cell->command = 0;
      StartMapTalk(u);
      return;
    default: {
      const int state = StateOfCommand(code);
      if (state >= 0) EnterState(u, static_cast<u16>(state));
      return;
    }
  }
}

void RunState(UnitMapObject* u) {
  switch (u->step) {
    case UNIT_SPAWN: RunSpawn(u); return;
    case UNIT_IDLE: RunIdle(u); return;
    case UNIT_WALK: RunWalkState(u); return;
    case UNIT_TAKE_FACING: RunTakeFacingState(u); return;
    case UNIT_CHOOSE_FACING: RunChooseFacingState(u); return;
    case UNIT_FAREWELL: RunFarewellState(u); return;
    default:
      if (u->step < UNIT_STATE_COUNT) RunActionState(u);
      return;
  }
}

void FreeRemovedRecords(UnitMapObject* u) {
  u->sprite->kind = 0;
  u->kind = 0;
  u->removed = 0;
}

// Draws a ground unit: standing on its tile while idle, where the movers
// put it otherwise; only its ground marker in the plain and whole-map views.
void DrawGroundUnit(OtToken* ot, UnitMapObject* u) {
  GameObject* sprite = u->sprite;
  const BattleUnit* unit = u->unit;
  const int standing = u->animIndex == ANIM_IDLE ? 1 : 0;
  if (gTerrainDrawMode == 0) {
    DrawBillboard(ot, sprite, standing);
    DrawTileMarker(ot, sprite, unit->side, unit->actedThisTurn, unit->poisonCounter, unit->bound, unit->commandActive);
  } else {
    DrawUnitGroundMarker(ot, sprite, standing, unit->side);
  }
}

// A flying unit: its shadow on the tile, drawn from its own frame through
// the shadow quad, then the unit hovering 70..170 units above its base.
void FlyAndDraw(OtToken* ot, UnitMapObject* u) {
  SpriteObject* s = SpriteOf(u);
  const bool draw = ot && u->animSet;
  if (draw && gTerrainDrawMode == 0) {
    const int r = rcos((s->bobPhase + 2048) & 4095);
    const int c = (r * 5) >> 12, d = r >> 12;
    const SpriteShape shadow{{{static_cast<s16>(-15 - c), static_cast<s16>(-4 - d), 0, 0},
                              {static_cast<s16>(15 + c), static_cast<s16>(-4 - d), 0, 0},
                              {static_cast<s16>(-15 - c), static_cast<s16>(4 + d), 0, 0},
                              {static_cast<s16>(15 + c), static_cast<s16>(4 + d), 0, 0}}};
    // The unit frames' shapes become the shadow quad for this one draw.
    SpriteShape saved[kUnitShapes];
    for (int i = 0; i < kUnitShapes; ++i) saved[i] = *SpriteShapes[i];
    *SpriteShapes[kShadowShape] = shadow;
    for (int i = 0; i < kUnitShapes; ++i) *SpriteShapes[i] = shadow;
    GameObject* record = BorrowScratchRecord();
    SpriteDrawFields* shade = Drawn(record);
    shade->hidden = 0;
    shade->x = s->x;
    shade->z = s->z;
    shade->spriteId = s->spriteId;
    shade->colourSet = s->colourSet;
    shade->mirror = s->mirror;
    shade->palette = kShadowPalette;
    shade->blend = 0;
    DrawBillboard(ot, record, 1);
    for (int i = 0; i < kUnitShapes; ++i) *SpriteShapes[i] = saved[i];
  }
  if (u->animIndex == ANIM_IDLE) SnapToTileHeight(u->sprite);
  s->bobPhase = static_cast<u16>(s->bobPhase + kBobStep);
  s->y = static_cast<s16>(s->y + Hover(s->bobPhase));
  if (!draw) return;
  if (gTerrainDrawMode == 0) {
    const BattleUnit* unit = u->unit;
    DrawBillboard(ot, u->sprite, 0);
    DrawTileMarker(ot, u->sprite, unit->side, unit->actedThisTurn, unit->poisonCounter, unit->bound,
                   unit->commandActive);
  } else {
    DrawUnitGroundMarker(ot, u->sprite, 0, u->unit->side);
  }
}

}  // namespace

// ---- helpers the state files share ---------------------------------------

TileCommand* GuardedCommandCell(int row, int column) {
  if (!OnGrid(row, column)) return &gSpareCommand;
  return TileCommandAt(row, column);
}

u8* GuardedUnitCell(int row, int column) {
  if (!OnGrid(row, column)) return gSpareUnitCell;
  return gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2;
}

TileCommand* OwnCommand(UnitMapObject* u) {
  const SpriteObject* s = SpriteOf(u);
  return GuardedCommandCell(RowOf(s), ColumnOf(s));
}

void ClaimTile(UnitMapObject* u, int row, int column) {
  u8* cell = GuardedUnitCell(row, column);
  cell[0] = u->unitId;
  cell[1] = u->side;
}

void VacateTile(int row, int column) {
  u8* cell = GuardedUnitCell(row, column);
  cell[0] = cell[1] = 0;
}

void EnterState(UnitMapObject* u, u16 state) {
  u->step = state;
  u->step2 = 0;
}

void SetSubStep(UnitMapObject* u, u16 subStep) { u->step2 = subStep; }

bool AnimationDone(UnitMapObject* u) { return SpriteOf(u)->animDone != 0; }

GameObject* SpawnAtSprite(UnitMapObject* u, u16 kind) { return SpawnAt(u->sprite, kind); }

bool Flying(const UnitMapObject* u) { return u->unit->unitCategory == UNIT_CATEGORY_FLIER; }

void RecordUnitDefeat(UnitMapObject* u) {
  BattleUnit* unit = u->unit;
  RecordDefeat(unit);
  StoreUnitInRoster(unit);
  if (gState.mapNum != kNoDropMap) gState.itemReceived = static_cast<u8>(unit->dropItem);
}

void RemoveUnit(UnitMapObject* u, int commandRow, int commandColumn) {
  SpriteObject* s = SpriteOf(u);
  GuardedCommandCell(commandRow, commandColumn)->command = 0;
  VacateTile(RowOf(s), ColumnOf(s));
  FreeAtFrameEnd(u);
  u->unit->id = 0;
}

void FreeAtFrameEnd(UnitMapObject* u) { u->removed = 1; }

// ---- the frame ------------------------------------------------------------

void RunUnitMapObject(GameObject* o) {
  UnitMapObject* u = ObjectView<UnitMapObject>(o);
  if (!u->unit) {
    o->kind = 0;  // an object made without its unit has nothing to show
    return;
  }
  const u8 entryAnim = u->animIndex;
  RunState(u);
  if (!u->sprite) return;  // still waiting for a free slot to spawn it
  // A removed unit is still moved and drawn in the frame of its removal,
  // except one taken off at once (state 17). Its records stay taken until
  // the frame is over, so no scratch record the drawers borrow meanwhile
  // lands on them.
  if (u->removed && u->step == UNIT_REMOVE) return FreeRemovedRecords(u);

  GameObject* sprite = u->sprite;
  SpriteObject* s = SpriteOf(u);
  const bool flying = Flying(u);
  if (flying) {
    s->y = static_cast<s16>(s->y - Hover(s->bobPhase));
    StepUnitFlight(sprite, o);
  } else {
    StepUnitWalk(sprite, o);
  }
  UnitFacingToCamera(sprite);
  if (u->animIndex != entryAnim) s->animStarted = 0;
  // A unit without an animation set steps the empty sequence, which ends
  // after 256 frames, so no state waits for ever; it is not drawn.
  s->animData = AnimSetEntry(u->animSet, u->animIndex + s->backView);
  StepActorAnimation(sprite);

  OtToken* ot = gPrimBuffer ? gPrimBuffer->ot : nullptr;
  if (flying) {
    FlyAndDraw(ot, u);
  } else if (ot && u->animSet) {
    DrawGroundUnit(ot, u);
  }
  if (u->removed) FreeRemovedRecords(u);
}

}  // namespace KS_EDITION_NS
