#include "logic/story/push_objects.h"

#include "host/gte/gte.h"
#include "host/start/pad.h"
#include "logic/stage/battle_words.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/highlight_layers.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/facing_selector.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/render/sprites.h"
#include "logic/sound/sound_driver.h"
#include "logic/story/map_objects.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

namespace {

constexpr u16 kSoundLand = 1515;
constexpr u16 kSoundSink = 1514;
constexpr u16 kKindLandingPuff = 213;
constexpr u16 kKindDebrisBurst = 215;
constexpr u16 kKindSplash = 757;
constexpr s16 kBoxSprite = 264;
constexpr int kBoxCount = 127;  // the grid frame's stack value

int TileRowOf(const GameObject* o) { return static_cast<u16>(o->z) >> 8; }
int TileColumnOf(const GameObject* o) { return static_cast<u16>(o->x) >> 8; }
// Swaps in a tile index while keeping the in-tile byte: 0x0380 with 5 gives 0x0580.
s16 WithHigh(s16 v, int high) { return static_cast<s16>((v & 0xFF) | ((high & 0xFF) << 8)); }

}  // namespace

void StepToward(int direction, int* row, int* column) {
  if (direction < 0 || direction >= 4096) return;
  // direction >> 10 is the quadrant: 1500 gives 1, one column on.
  static constexpr int kRows[4] = {1, 0, -1, 0};
  static constexpr int kColumns[4] = {0, 1, 0, -1};
  *row += kRows[direction >> 10];
  *column += kColumns[direction >> 10];
}

// ---- push chooser -------------------------------------------------------------

namespace {

// First match in pool order; stackLevel -1 accepts any, as for blocks, whose record has no stack
// level.
GameObject* FirstOnTile(u16 kind, int row, int column, int stackLevel) {
  for (GameObject& o : ObjectPool) {
    if (o.kind != kind || TileRowOf(&o) != row || TileColumnOf(&o) != column) continue;
    if (stackLevel < 0 || ObjectView<StackingBox>(&o)->stackLevel == stackLevel) return &o;
  }
  return nullptr;
}

// Circle on the target: a block the unit can reach, or a box at the unit's
// height that can move. 5 for a block push, 2 for a box push, 0 to ignore.
int ChoosePush(PushChooser* c, int unitRow, int unitColumn) {
  const int row = c->targetRow, column = c->targetColumn;
  if (!PushOnGrid(row, column)) return 0;
  const int hu = PushGroundHeight(unitRow, unitColumn), ht = PushGroundHeight(row, column);
  TileCommand* cell = TileCommandAt(row, column);
  // A block is pushed only from within one level of its ground; the facing goes into its cell
  // first because SlideBlock reads it there.
  if (PushUnitInfo(row, column)[1] == TILE_INFO_BLOCK && hu - ht >= -1 && hu - ht <= 1) {
    cell->facing = c->chosenDirection;
    if (GameObject* block = FirstOnTile(KIND_PUSH_BLOCK, row, column, -1))
      if (SlideBlock(ObjectView<PushBlock>(block))) return 5;
  }
  const int n = PushStackCount(row, column);
  if (n == 0 || n == kBoxCount) return 0;
  // Each box adds 2 to the ground byte, so base is the ground under the stack.
  const int base = ht - 2 * n;
  // The unit must stand from one level below the stack's bottom to one level below its top.
  if (hu < base - 1 || hu > ht - 1) return 0;
  // The box level facing the unit: ground 6 with 2 boxes gives base 2, so a unit at 1, 2 or 3
  // pushes level 1 and at 4 or 5 level 2.
  c->pushLevel = static_cast<u8>(hu < base ? 1 : ((hu - base) >> 1) + 1);
  cell->argument = c->pushLevel;
  cell->facing = c->chosenDirection;
  GameObject* box = FirstOnTile(KIND_STACKING_BOX, row, column, c->pushLevel);
  // Refuses a box that cannot move now; the box plans again when the request reaches it. With no
  // box of that level found, the push still goes ahead.
  if (box && !PlanBoxPush(ObjectView<StackingBox>(box))) return 0;
  return 2;
}

void Choose(PushChooser* c, GameObject* sprite) {
  SteerFacingChoice();
  if (gPadPressed & PAD_CROSS) {
    c->kind = 0;
    actionDone = 2;
    return;
  }
  DrawFacingArrows(AsObject(c), &c->arrowPhase);
  c->chosenDirection = static_cast<s16>(gState.unitSignal);
  const int unitRow = TileRowOf(sprite), unitColumn = TileColumnOf(sprite);
  int row = unitRow, column = unitColumn;
  StepToward(c->chosenDirection, &row, &column);
  c->targetRow = static_cast<s8>(row);
  c->targetColumn = static_cast<s8>(column);
  if (!(gPadPressed & PAD_CIRCLE)) return;
  const int next = ChoosePush(c, unitRow, unitColumn);
  if (next == 0) return;
  // 2 for a box, 5 for a block: the chooser's next step.
  c->step = static_cast<u16>(next);
  actionDone = 1;
}

}  // namespace

void RunPushChooser(GameObject* o) {
  PushChooser* c = ObjectView<PushChooser>(o);
  GameObject* sprite = c->unit ? c->unit->spriteObject : nullptr;
  if (!sprite) {  // no unit to push with: the command is cancelled
    o->kind = 0;
    actionDone = 2;
    return;
  }
  TileCommand* own = TileCommandAt(TileRowOf(sprite), TileColumnOf(sprite));
  // Off the grid the target stays null and steps 3 and 6 keep waiting.
  TileCommand* target = PushOnGrid(c->targetRow, c->targetColumn) ? TileCommandAt(c->targetRow, c->targetColumn) : nullptr;
  switch (c->step) {
    case 0:
      c->x = sprite->x;
      c->z = sprite->z;
      c->y = static_cast<s16>(sprite->y + 128);
      gState.unitSignal = Drawn(sprite)->facing;
      c->step = 1;
      Choose(c, sprite);
      return;
    case 1: Choose(c, sprite); return;
    case 2:
    case 5:
      // Step 2 asks for the plain push gesture, step 5 for the one under the event camera;
      // effectDone is cleared so steps 3 and 6 wait for the gesture's report.
      own->command = c->step == 2 ? REQUEST_PUSH : REQUEST_PUSH_CAMERA;
      effectDone = 0;
      ++c->step;
      return;
    case 3:
      if (effectDone == 0 || !target) return;
      *target = {REQUEST_PUSH_BOX, c->pushLevel, c->chosenDirection};
      c->counter = 20;
      c->step = 4;
      return;
    case 4:
      if (--c->counter != 0) return;
      o->kind = 0;
      actionDone = 99;
      return;
    case 6:
      if (effectDone == 0 || !target) return;
      target->command = REQUEST_PUSH_BLOCK;
      target->facing = c->chosenDirection;
      // The block push ends without touching actionDone; the event camera reports it.
      o->kind = 0;
      return;
    default: return;
  }
}

// ---- stacking box -------------------------------------------------------------

int PlanBoxPush(StackingBox* b) {
  const int row = TileRowOf(AsObject(b)), column = TileColumnOf(AsObject(b));
  int tr = row, tc = column;
  // The direction comes from the facing ChoosePush wrote into the box's own cell.
  StepToward(TileCommandAt(row, column)->facing, &tr, &tc);
  // Destinations are set first and reset at the end when the move is refused.
  b->destX = WithHigh(b->x, tc);
  b->destZ = WithHigh(b->z, tr);
  const MapTile* tile = PushOnGrid(tr, tc) ? MapTileAt(tr, tc) : nullptr;
  if (tile && HeightCell(tr, tc)[1] != TERRAIN_UNDER_OBSTACLE) {
    // The tile's first vertex y, negated and scaled by 8, is its top in the units of the box's y.
    const int top = -8 * tile->vertices[0].vy;
    const int n = PushStackCount(tr, tc);
    const u8* info = PushUnitInfo(tr, tc);
    // The box's bottom must reach the target's stack top, 256 higher with a unit or block there:
    // top 512 with one box gives 768, so a box at 768 moves and one at 512 does not.
    const int limit = top + 256 * n + (info[0] || info[1] ? 256 : 0);
    if (b->y >= limit) {
      b->destY = static_cast<s16>(top + 256 * n);
      return 1;
    }
  }
  b->destX = b->x;
  b->destZ = b->z;
  b->destY = b->y;
  return 0;
}

namespace {

void LandBox(StackingBox* b) {
  IssueSoundCommand(kSoundLand);
  SpawnAt(AsObject(b), kKindLandingPuff);
}

// Takes its place on top of its tile's stack.
void StackBox(StackingBox* b, int row, int column, u8 terrain) {
  // The tile's terrain code is kept for LeaveTile and zeroed while boxes stand there.
  b->savedTerrain = terrain;
  HeightCell(row, column)[1] = 0;
  b->stackLevel = ++PushStackCount(row, column);
  HeightCell(row, column)[0] = static_cast<u8>(HeightCell(row, column)[0] + 2);
}

// Step 1 already lowered the count, so an empty stack gets its terrain code back; otherwise
// another box on the tile inherits it, so the last to leave restores it. Zero means nothing to
// restore.
void LeaveTile(StackingBox* b, int row, int column) {
  if (b->savedTerrain == 0) return;
  if (PushStackCount(row, column) == 0) {
    HeightCell(row, column)[1] = b->savedTerrain;
    return;
  }
  for (GameObject& o : ObjectPool) {
    if (&o == AsObject(b) || o.kind != KIND_STACKING_BOX || TileRowOf(&o) != row || TileColumnOf(&o) != column) continue;
    ObjectView<StackingBox>(&o)->savedTerrain = b->savedTerrain;
    return;
  }
}

void Slide(StackingBox* b, int row, int column) {
  if (b->step2 == 0) {
    LeaveTile(b, row, column);
    // Clearing the REQUEST_BOX_LEFT this box posted a frame earlier lets each box above see it
    // once, whether the pool runs it before or after this box.
    TileCommandAt(row, column)->command = 0;
    PlanBoxPush(b);
    b->stepX = PushSlideStep(b->x >> 8, b->destX >> 8);
    b->stepZ = PushSlideStep(b->z >> 8, b->destZ >> 8);
    b->step2 = 1;
  }
  SpawnAt(AsObject(b), kKindDebrisBurst);
  b->x = static_cast<s16>(b->x + b->stepX);
  b->z = static_cast<s16>(b->z + b->stepZ);
  if (b->x != b->destX || b->z != b->destZ) return;
  // At the same height the box settles at once; otherwise step 4 drops it.
  if (b->destY == b->y) {
    b->step = 5;
  } else {
    b->step = 4;
    b->step2 = 0;
  }
}

void Settle(StackingBox* b, int row, int column) {
  const u8 terrain = HeightCell(row, column)[1];
  // Sinking terrain swallows the box; anywhere else it joins the stack and waits in step 1 again.
  if (PushSinks(terrain)) {
    IssueSoundCommand(kSoundSink);
    GameObject* splash = SpawnAt(AsObject(b), kKindSplash);
    splash->param = 256;  // the particles' speed
    b->kind = 0;
    return;
  }
  StackBox(b, row, column, terrain);
  b->step = 1;
}

void ColourTop(StackingBox* b, int row, int column, s32 before) {
  if (gPrimCount <= before) return;
  POLY_FT4& q = gPrimBuffer->prims[gPrimCount - 1];
  const u8 p = static_cast<u8>(gHighlightPulse);
  const int cell = row * TILE_MAP_COLUMNS + column;
  auto marks = [cell](const u8* layer) { return layer && layer[cell] != 0; };
  u8 r, g, bl;
  // In priority order: the move layer, only for the stack's top box and when showBlue is set,
  // tints blue; the area layer yellow; the range layer reddish; each pulses with gHighlightPulse.
  if (showBlue && marks(gMoveLayer) && b->stackLevel == PushStackCount(row, column)) {
    r = 40, g = 40, bl = p;
  } else if (marks(gAreaLayer)) {
    r = p, g = p, bl = 0;
  } else if (marks(gRangeLayer)) {
    r = p, g = 40, bl = 40;
  } else {
    return;
  }
  q.r0 = r;
  q.g0 = g;
  q.b0 = bl;
}

// Sides drawn per camera quadrant, +x, -x, -z, +z: 0 not drawn, else the
// depth bias + 7.
constexpr s8 kBoxSides[4][4] = {{-1, 0, 2, 0}, {2, 0, 0, -1}, {0, -1, 0, 2}, {0, 2, -1, 0}};

void DrawBox(StackingBox* b, int row, int column) {
  if (!gPrimBuffer) return;
  if (gTerrainDrawMode == 0 && IsOutsideViewWindow(AsObject(b))) return;
  GameObject* q = BorrowScratchRecord();
  SpriteDrawFields* d = Drawn(q);
  // The box spans 256 units around its centre and 256 up from y.
  const s16 x0 = static_cast<s16>(b->x - 128), x1 = static_cast<s16>(b->x + 127);
  const s16 z0 = static_cast<s16>(b->z - 128), z1 = static_cast<s16>(b->z + 127);
  const s16 y0 = b->y, y1 = static_cast<s16>(b->y + 256);
  d->hidden = 0;
  d->spriteId = kBoxSprite;
  d->palette = 0;
  d->depthBias = -6;
  q->x = b->x;
  q->y = y1;
  q->z = b->z;
  auto draw = [&](std::initializer_list<s16> corners) {
    int i = 0;
    for (s16 v : corners) d->corners[i++] = v;
    DrawCornerQuadBiasedIfShown(gPrimBuffer->ot, q);
  };
  // The count before lets ColourTop find the top quad if one was drawn.
  const s32 before = gPrimCount;
  draw({x0, z0, y1, x1, z0, y1, x0, z1, y1, x1, z1, y1});
  ColourTop(b, row, column, before);
  // The camera quadrant picks the sides: in quadrant 0 +x is drawn with bias -8 and -z with bias
  // -5, and the other two are skipped.
  const s8* sides = kBoxSides[(MapCamera.camRot.vy >> 10) & 3];
  const s16 xs[2] = {x1, x0};
  for (int s = 0; s < 2; ++s) {
    if (!sides[s]) continue;
    d->depthBias = static_cast<s16>(sides[s] - 7);
    draw({xs[s], z0, y1, xs[s], z0, y0, xs[s], z1, y1, xs[s], z1, y0});
  }
  const s16 zs[2] = {z0, z1};
  for (int s = 0; s < 2; ++s) {
    if (!sides[2 + s]) continue;
    d->depthBias = static_cast<s16>(sides[2 + s] - 7);
    draw({x0, zs[s], y0, x1, zs[s], y0, x0, zs[s], y1, x1, zs[s], y1});
  }
}

}  // namespace

void RunStackingBox(GameObject* o) {
  StackingBox* b = ObjectView<StackingBox>(o);
  int row = TileRowOf(o), column = TileColumnOf(o);
  if (!PushOnGrid(row, column)) {  // placed off every grid: nothing to stand on
    o->kind = 0;
    return;
  }
  DrawBox(b, row, column);
  switch (b->step) {
    case 0: {
      b->x = static_cast<s16>((b->x & 0xFF00) | 0x80);
      b->z = static_cast<s16>((b->z & 0xFF00) | 0x80);
      const MapTile* tile = MapTileAt(row, column);
      // Stands on the tile top plus 256 per box already there; boxes on one tile take levels in
      // pool order.
      b->y = static_cast<s16>((tile ? -8 * tile->vertices[0].vy : 0) + 256 * PushStackCount(row, column));
      StackBox(b, row, column, HeightCell(row, column)[1]);
      b->step = 1;
      [[fallthrough]];
    }
    case 1: {
      TileCommand* cell = TileCommandAt(row, column);
      if (cell->command == REQUEST_BOX_LEFT && cell->argument < b->stackLevel) {
        b->step = 2;
        b->step2 = 0;
      } else if (cell->command == REQUEST_PUSH_BOX && cell->argument == b->stackLevel) {
        if (!PlanBoxPush(b)) {
          cell->command = 0;  // refused: the target changed since it was chosen
        } else {
          // Posts the leave, drops this box from the count and lowers the ground byte by 2.
          cell->command = REQUEST_BOX_LEFT;
          --PushStackCount(row, column);
          HeightCell(row, column)[0] = static_cast<u8>(HeightCell(row, column)[0] - 2);
          b->step = 3;
          b->step2 = 0;
        }
      }
      return;
    }
    case 2:
      if (b->step2 == 0) {
        // Speed grows by 32 a frame from 0, so the drop reaches 0, 32, 96, 192, then 320 units and
        // clamps on the fifth frame.
        b->fallTarget = static_cast<s16>(b->y - 256);
        b->fallSpeed = 0;
        b->step2 = 1;
        return;
      }
      b->y = static_cast<s16>(b->y - b->fallSpeed);
      b->fallSpeed = static_cast<s16>(b->fallSpeed + 32);
      if (b->y > b->fallTarget) return;
      b->y = b->fallTarget;
      --b->stackLevel;
      b->step = 1;
      IssueSoundCommand(kSoundLand);
      if (b->stackLevel == 1) SpawnAt(o, kKindLandingPuff);
      return;
    case 3: Slide(b, row, column); return;
    case 4:
      if (b->step2 == 0) {
        b->fallTarget = b->destY;
        // Starts 32 lower at speed 64, so a drop of 256 goes 32, 96, 192, 320 and lands on the
        // fourth frame.
        b->y = static_cast<s16>(b->y - 32);
        b->fallSpeed = 64;
        b->step2 = 1;
      } else {
        b->y = static_cast<s16>(b->y - b->fallSpeed);
        b->fallSpeed = static_cast<s16>(b->fallSpeed + 32);
      }
      if (b->y > b->fallTarget) return;
      b->y = b->fallTarget;
      b->step = 5;
      LandBox(b);
      return;
    case 5: Settle(b, row, column); return;
    default: return;
  }
}

}  // namespace KS_EDITION_NS
