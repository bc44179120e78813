/*
 * Runs the objects that change map tile faces for actor scripts, plus one that shortens three
 * sprite rectangles. The tile handlers read the tile, face and change from ScriptTileTable by the
 * object's tableRow. Each handler gets its object once per call, keeps its progress in step and
 * its own fields, and frees the object by setting kind to 0.
 */
#include "logic/story/script_tiles.h"

#include "logic/stage/stage_grids.h"
#include "logic/render/sprite_tables.h"
#include "logic/stage/mesh_heights.h"

namespace KS_EDITION_NS {

// Rows are {row, column, face, delta}. Row 0 is all zero, so an unset tableRow changes nothing.
// Every other delta is 3 or 4 levels either way; row 4, for example, moves face 1 of tile (2, 0)
// by +3 levels, 48 units.
const ScriptTileRow ScriptTileTable[SCRIPT_TILE_ROWS] = {
    {0, 0, 0, 0},   {5, 20, 9, 4},  {6, 20, 9, 4},  {7, 20, 9, 4},  {2, 0, 1, 3},   {2, 0, 2, -3},  // 0-5
    {2, 0, 1, -3},  {2, 0, 2, 3},   {0, 19, 1, 3},  {0, 19, 2, -3}, {0, 20, 1, 3},  {0, 20, 2, -3},  // 6-11
    {0, 19, 1, -3}, {0, 19, 2, 3},  {0, 20, 1, -3}, {0, 20, 2, 3},  {6, 2, 0, 4},   {6, 2, 1, 4},    // 12-17
    {6, 3, 0, 4},   {6, 3, 1, 4},   {6, 2, 0, -4},  {6, 2, 1, -4},  {6, 3, 0, -4},  {6, 3, 1, -4},   // 18-23
    {2, 1, 1, 3},   {2, 1, 1, -3},  {1, 1, 0, 4},   {1, 1, 1, 4},   {1, 2, 0, 4},   {1, 2, 1, 4},    // 24-29
    {0, 1, 0, -4},  {0, 1, 1, -4},  {0, 2, 0, -4},  {0, 2, 1, -4},  {1, 8, 1, 3},   {1, 8, 2, -3},   // 30-35
    {2, 8, 1, 3},   {2, 8, 2, -3},  {1, 8, 1, -3},  {1, 8, 2, 3},   {2, 8, 1, -3},  {2, 8, 2, 3},    // 36-41
    {2, 6, 1, 3},   {2, 6, 2, -3},  {2, 6, 1, -3},  {2, 6, 2, 3},   {4, 2, 0, 4},   {4, 2, 1, 4},    // 42-47
    {4, 3, 0, 4},   {4, 3, 1, 4},   {4, 2, 0, -4},  {4, 2, 1, -4},  {4, 3, 0, -4},  {4, 3, 1, -4},   // 48-53
    {0, 1, 1, 3},   {0, 1, 2, -3},  {0, 1, 1, -3},  {0, 1, 2, 3},   {3, 2, 1, 3},   {3, 2, 2, -3},   // 54-59
    {3, 2, 1, -3},  {3, 2, 2, 3},   {6, 2, 1, 3},   {6, 2, 2, -3},  {6, 2, 1, -3},  {6, 2, 2, 3},    // 60-65
    {1, 1, 1, 3},   {1, 1, 2, -3},  {6, 12, 1, 3},  {6, 12, 2, -3}, {6, 13, 1, 3},  {6, 13, 2, -3},  // 66-71
    {6, 12, 1, -3}, {6, 12, 2, 3},  {6, 13, 1, -3}, {6, 13, 2, 3},                                   // 72-75
};

namespace {

// Compared with tableRow, not with the delta. Row 1's 64 units take 64 frames at speed 1, while
// row 4's 48 units take 24 frames at 2.
constexpr int kSlowRows = 4;  // rows 1..3 move one unit a frame
constexpr int kShrinkFrom = 474;
constexpr int kShrinkSprites = 3;
constexpr u16 kShrinkSteps = 32;

// Null for a tableRow outside 0..75, so no handler indexes past the table. Row 0 is still
// returned.
const ScriptTileRow* RowOf(const GameObject* o) {
  const s16 row = ObjectView<ScriptTileObject>(o)->tableRow;
  return row >= 0 && row < SCRIPT_TILE_ROWS ? &ScriptTileTable[row] : nullptr;
}

void MoveFace(const ScriptTileRow& r, int delta) { AddFaceHeightOnce(MapTileAt(r.row, r.column), r.face, delta); }

}  // namespace

void RunScriptTileRaise(GameObject* o) {
  if (const ScriptTileRow* r = RowOf(o)) MoveFace(*r, r->delta * 16);
  // Freed in the same call whether or not the row was valid.
  o->kind = 0;
}

void RunScriptTileLower(GameObject* o) {
  ScriptTileObject* t = ObjectView<ScriptTileObject>(o);
  const ScriptTileRow* r = RowOf(o);
  // Row 0 would move nothing for 65,536 frames: it ends at once, as rows
  // outside the table do.
  if (!r || t->tableRow == 0) {
    o->kind = 0;
    return;
  }
  switch (o->step) {
    case 0: {
      // Delta times 16 is always even, so remaining lands exactly on 0 at either speed. Row 5's
      // -48 at rate -2 ends after 24 frames.
      t->tileRemaining = static_cast<s16>(r->delta * 16);
      const s16 speed = t->tableRow < kSlowRows ? 1 : 2;
      // The rate takes the sign of the change, so remaining shrinks toward zero either way.
      t->tileRate = t->tileRemaining >= 0 ? speed : static_cast<s16>(-speed);
      o->step = 1;
      // Falling through moves the face on the first frame too.
      [[fallthrough]];
    }
    case 1:
      MoveFace(*r, t->tileRate);
      t->tileRemaining = static_cast<s16>(t->tileRemaining - t->tileRate);
      // Step 2 frees the object only on the following call.
      if (t->tileRemaining == 0) o->step = 2;
      break;
    default:
      o->kind = 0;
      break;
  }
}

void RunShrinkSprites(GameObject* o) {
  switch (o->step) {
    case 0:
      // tick counts the shrinks left. Each shrink takes a step 1 frame and a count-down frame, so
      // the 32 rows go in 64 frames.
      o->tick = kShrinkSteps;
      o->step = 1;
      [[fallthrough]];
    case 1:
      for (int i = 0; i < kShrinkSprites; ++i) {
        SpriteRectEntry& e = SpriteRect[kShrinkFrom + i];
        e.h = static_cast<u8>(e.h - 1);
      }
      o->step = 2;
      break;
    default:
      o->tick = static_cast<u16>(o->tick - 1);
      // Read as signed, so a tick at or past zero ends the object.
      if (static_cast<s16>(o->tick) <= 0)
        o->kind = 0;
      else
        o->step = 1;
      break;
  }
}

}  // namespace KS_EDITION_NS
