// The pushable block (kind 591) and its slide.
#include "logic/stage/turn_words.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_effects.h"
#include "logic/render/map_view.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/story/map_objects.h"
#include "logic/story/push_objects.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace {

// Sound and spawn codes; the debris, splash and sink codes match the stacking box's.
constexpr u16 kSoundBlockPush = 4975;
constexpr u16 kSoundTriggerPush = 4976;
constexpr u16 kSoundTriggerRumble = 880;
constexpr u16 kSoundBreak = 879;
constexpr u16 kSoundBlockSink = 1514;
constexpr u16 kKindBlockDebris = 215;
constexpr u16 kKindBlockSplash = 757;
constexpr u16 kKindShatter = 763;
constexpr s16 kBlockSprite = 124;
constexpr u16 kBlockShape = 15;

// The high byte of z, read unsigned, is the tile row: z 0x0580 is row 5, centred.
int BlockRow(const PushBlock* b) { return static_cast<u16>(b->z) >> 8; }
int BlockColumn(const PushBlock* b) { return static_cast<u16>(b->x) >> 8; }

// True only on BLOCK_TRIGGER_MAP before StartEvent sets the stage byte, so only the first block
// pushed there counts.
bool IsTriggerPush() {
  return gState.mapNum == BLOCK_TRIGGER_MAP && gState.mapEventBytes[MAP_EVENT_STAGE] == 0;
}

// The tile may take the block at height h: it is on the mesh, not higher,
// and holds no object without a unit.
bool BlockMayEnter(int h, int row, int column) {
  if (!PushOnGrid(row, column)) return false;
  const MapTile* tile = MapTileAt(row, column);
  if (!tile) return false;
  const u8* info = PushUnitInfo(row, column);
  // Ground level plus two per stacked box, at 128 units a level, plus 256 for a block: heightLevel
  // 3 with one box gives 640, so a block at 512 stops.
  const int limit = (tile->heightLevel + 2 * PushStackCount(row, column)) * 128 + (info[1] == TILE_INFO_BLOCK ? 256 : 0);
  if (h < limit) return false;
  // A tile with a unit (info[0] set) stays open; SlideFrame strikes that unit as the block passes.
  return !(info[1] != 0 && info[0] == 0);
}

void StartSlide(PushBlock* b) {
  // Wraps yaw into 0..4095 so the half-turn tests below work.
  MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy & 0xFFF);
  b->savedYaw = MapCamera.camRot.vy;
  const int row = BlockRow(b), column = BlockColumn(b);
  PushUnitInfo(row, column)[1] = 0;
  int yaw = ChooseCameraQuadrant(b->destZ >> 8 & 0xFF, b->destX >> 8 & 0xFF, 1);
  // Takes the shorter way: yaw 100 and target 3900 differ by over 2048, so the target becomes -196
  // and the camera turns 296 units, not 3800.
  if (yaw - MapCamera.camRot.vy > 2048) yaw -= 4096;
  else if (MapCamera.camRot.vy - yaw > 2048) yaw += 4096;
  b->targetYaw = static_cast<s16>(yaw);
  TileCommandAt(row, column)->command = 0;
  SlideBlock(b);
  // 64 units a frame along the moving axis and 0 on the other, so a tile takes 4 frames.
  b->stepX = PushSlideStep(b->x >> 8, b->destX >> 8);
  b->stepZ = PushSlideStep(b->z >> 8, b->destZ >> 8);
  b->step2 = 1;
}

void SlideFrame(PushBlock* b) {
  if (b->step2 == 0) StartSlide(b);
  SpawnAt(AsObject(b), kKindBlockDebris);
  b->x = static_cast<s16>(b->x + b->stepX);
  b->z = static_cast<s16>(b->z + b->stepZ);
  const int row = BlockRow(b), column = BlockColumn(b);
  if (row != b->prevRow || column != b->prevColumn) {
    b->prevRow = static_cast<s8>(row);
    b->prevColumn = static_cast<s8>(column);
    if (PushOnGrid(row, column) && PushUnitInfo(row, column)[0] != 0) TileCommandAt(row, column)->command = REQUEST_STRUCK;
  }
  // Exact arrival holds since both positions keep low byte 0x80 and 64 divides 256: x 0x0380 to
  // 0x0580 takes 8 frames.
  if (b->x == b->destX && b->z == b->destZ) b->step = 3;
  MapCameraState& c = MapCamera;
  // The camera closes a quarter of the gap to the block's position over 8 each frame, with x and z
  // negated.
  c.camPos.vx = static_cast<s16>(c.camPos.vx + ((-c.camPos.vx - (b->x >> 3)) >> 2));
  c.camPos.vz = static_cast<s16>(c.camPos.vz + ((-c.camPos.vz - (b->z >> 3)) >> 2));
  c.camPos.vy = static_cast<s16>(c.camPos.vy + (((b->y >> 3) - c.camPos.vy) >> 2));
  c.camRot.vy = static_cast<s16>(c.camRot.vy + ((b->targetYaw - c.camRot.vy) >> 3));
}

// The stage byte set here ends IsTriggerPush; step 5 then waits 119 frames.
void StartEvent(PushBlock* b) {
  gState.mapEventBytes[MAP_EVENT_STAGE] = 1;
  gState.mapEventBytes[MAP_EVENT_BUSY] = 1;
  b->counter = 119;
  b->step = 5;
}

void Break(PushBlock* b) {
  const bool trigger = IsTriggerPush();
  const int row = BlockRow(b), column = BlockColumn(b);
  // Sinking terrain takes a splash, elsewhere a shatter, silent on the trigger push.
  if (PushOnGrid(row, column) && PushSinks(HeightCell(row, column)[1])) {
    GameObject* splash = SpawnAt(AsObject(b), kKindBlockSplash);
    splash->param = 0;
    IssueSoundCommand(kSoundBlockSink);
  } else {
    SpawnAt(AsObject(b), kKindShatter);
    if (!trigger) IssueSoundCommand(kSoundBreak);
  }
  b->hidden = 1;
  if (trigger) {
    StartEvent(b);
  } else {
    // Step 4 retests the trigger on each of its 69 frames.
    b->counter = 69;
    b->step = 4;
  }
}

void Wait(PushBlock* b) {
  if (--b->counter != 0) return;
  b->counter = 20;
  cameraCue = 3;
  b->step = 6;
}

void TurnBack(PushBlock* b) {
  // Eases a quarter of the way back toward savedYaw for 19 frames; on the 20th snaps to the
  // quadrant plus 512 (1900 becomes 1536) and frees the block.
  if (--b->counter != 0) {
    MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy + ((b->savedYaw - MapCamera.camRot.vy) >> 2));
    return;
  }
  MapCamera.camRot.vy = static_cast<s16>((MapCamera.camRot.vy & 0xFC00) + 0x200);
  battleEventBusy = 0;
  b->kind = 0;
}

}  // namespace

int SlideBlock(PushBlock* b) {
  // A refused slide leaves the destination at the block's own place.
  b->destX = b->x;
  b->destZ = b->z;
  const int direction = TileCommandAt(BlockRow(b), BlockColumn(b))->facing;
  if (direction < 0 || direction >= 4096) return 0;
  // h starts at the block's y, then becomes each entered tile's ground height, which the next tile
  // is tested against.
  int h = b->y, row = BlockRow(b), column = BlockColumn(b), moved = 0;
  for (;;) {
    int nextRow = row, nextColumn = column;
    StepToward(direction, &nextRow, &nextColumn);
    // PushOnGrid refuses past the grid's edge, so the walk always ends.
    if (!BlockMayEnter(h, nextRow, nextColumn)) break;
    if (PushSinks(HeightCell(nextRow, nextColumn)[1])) {
      row = nextRow;
      column = nextColumn;
      moved = 1;
      break;
    }
    moved = 1;
    h = PushGroundHeight(nextRow, nextColumn) * 128;
    row = nextRow;
    column = nextColumn;
  }
  // Keeps the in-tile low byte; the last tile reached goes in the high byte.
  b->destX = static_cast<s16>((b->x & 0xFF) | (column << 8));
  b->destZ = static_cast<s16>((b->z & 0xFF) | (row << 8));
  return moved;
}

void RunPushBlock(GameObject* o) {
  PushBlock* b = ObjectView<PushBlock>(o);
  // Frames begun at steps 0 and 1 skip the height easing below.
  const u16 stepAtStart = b->step;
  switch (b->step) {
    case 0: {
      b->x = static_cast<s16>((b->x & 0xFF00) | 0x80);
      b->z = static_cast<s16>((b->z & 0xFF00) | 0x80);
      b->destX = b->x;
      b->destZ = b->z;
      b->shape = kBlockShape;
      b->spriteId = kBlockSprite;
      b->prevRow = static_cast<s8>(BlockRow(b));
      b->prevColumn = static_cast<s8>(BlockColumn(b));
      SnapToTileHeight(o);
      if (!PushOnGrid(BlockRow(b), BlockColumn(b))) {  // placed off every grid
        o->kind = 0;
        return;
      }
      // Marks the tile for BlockMayEnter and ChoosePush.
      PushUnitInfo(BlockRow(b), BlockColumn(b))[1] = TILE_INFO_BLOCK;
      b->step = 1;
      [[fallthrough]];
    }
    case 1:
      // The chooser writes REQUEST_PUSH_BLOCK when effectDone is set after the push gesture.
      if (TileCommandAt(BlockRow(b), BlockColumn(b))->command == REQUEST_PUSH_BLOCK) {
        if (IsTriggerPush()) {
          IssueSoundCommand(kSoundTriggerPush);
          SpawnDelayedSound(kSoundTriggerRumble, 10);
        } else {
          IssueSoundCommand(kSoundBlockPush);
        }
        b->step2 = 0;
        b->step = 2;
      }
      break;
    case 2: SlideFrame(b); break;
    case 3: Break(b); break;
    case 4:
      if (IsTriggerPush()) StartEvent(b);
      else Wait(b);
      break;
    case 5: Wait(b); break;
    case 6: TurnBack(b); break;
    default: break;
  }
  if (o->kind == 0) return;
  if (stepAtStart != 1 && stepAtStart != 0)
    b->y = static_cast<s16>(b->y + ((TileHeightAt(BlockRow(b), BlockColumn(b)) - b->y) >> 2));
  if (gPrimBuffer && !(gTerrainDrawMode == 0 && IsOutsideViewWindow(o))) DrawSpriteInWindow(gPrimBuffer->ot, o, 0);
}

}  // namespace KS_EDITION_NS
