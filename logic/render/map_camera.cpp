/*
 * Runs the battle map camera. UpdateMapCamera steps pitch and yaw from the shoulder buttons until
 * each reaches a stop, moves the visible tile window after the map cursor, and loads the rotation
 * matrix. TranslateMapCamera then turns camPos into the translation through that loaded matrix, so
 * it must come after UpdateMapCamera. KeepCursorInView eases camPos toward the look-at tile; in
 * event mode it instead sets the window from camPos. The quadrant choosers ask
 * gBlockingTileCounter how many tiles rise between a unit and the camera in each yaw quadrant, and
 * they keep the quadrant with the fewest.
 */
#include "logic/render/map_camera.h"

#include <algorithm>

#include "host/start/pad.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/stage/battle_words.h"
#include "logic/core/game_state.h"
#include "logic/render/map_view.h"

namespace KS_EDITION_NS {

// camZoom starts with a viewing distance of 512; the other fields start at zero.
MapCameraState MapCamera = {{0, 0, 512, 0}, {}, {}, {}};
s32 gHighlightPhase;
s8 gHighlightPulse;
u8 gSceneCameraLock;
u8 gMenuCameraLock;
u32 gCameraTurnState;
u8 gTerrainDrawMode;
s16 mapCursorX;
s16 mapCursorZ;
s16 camPitchStep;
s16 camYawStep;
s16 camFollowX;
s16 camFollowZ;
BlockingTileCounter gBlockingTileCounter = CountBlockingTiles;

namespace {

constexpr u32 kPadL2 = 1u << 0;
constexpr u32 kPadR2 = 1u << 1;
constexpr u32 kPadL1 = 1u << 2;
constexpr u32 kPadR1 = 1u << 3;
// Pitch moves 32 a frame and stops at CAM_PITCH_MIN plus multiples of 192: 128, 320, 512, 704,
// 896.
constexpr int kPitchStep = 32;
constexpr int kPitchStopSpacing = 192;
// Yaw moves 128 a frame, so a quarter turn takes 8 frames.
constexpr int kYawStep = 128;
constexpr int kTileUnits = 32;  // geometry units per tile

// The window origin kept inside the map: at least `low`, at most the last
// origin whose window still ends on the map.
s32 ClampOrigin(int origin, int low, int high, int size) {
  // With low 0, high 31 and size 12, origin 25 becomes min(25, 20) = 20.
  return origin < low ? low : std::min(origin, high + 1 - size);
}

// Moves the window origin so that the cursor keeps `margin` tiles from
// either edge.
s32 FollowCursor(int origin, int cursor, int margin, int size, int low, int high) {
  // With margin 3, size 12 and origin 10, cursor 12 gives origin 9, and cursor 19 (at least 18)
  // gives 19 - 12 + 4 = 11.
  if (cursor <= origin + margin) origin = cursor - margin;
  if (cursor >= origin + size - margin - 1) origin = cursor - size + margin + 1;
  return ClampOrigin(origin, low, high, size);
}

// The look-at offset near the map's edges; unchanged in between.
s16 FollowOffset(s16 offset, int cursor, int margin, int low, int high) {
  // With high 31 and margin 5, cursor 28 gives offset -2; near the low edge the offset turns
  // positive.
  if (cursor > high - 1 - margin) offset = static_cast<s16>(high - cursor - margin);
  if (cursor <= low + margin) offset = static_cast<s16>(low + margin - cursor);
  return offset;
}

int HeightAt(int row, int column) {
  // Row -1 is allowed; any other cell off the grid counts as height 0, and the height is read as a
  // signed byte.
  if (row < -1 || row > TILE_MAP_LAST_ROW || column < 0 || column >= TILE_MAP_COLUMNS) return 0;
  return static_cast<s8>(HeightCell(row, column)[0]);
}

int ChooseFrom(int row, int column, int fixed, int start, const int (&candidates)[3]) {
  const int targetRow = actionTargetRow;
  const int targetColumn = actionTargetColumn;
  int relation = 0;
  if (row < targetRow) {
    relation = 0;
  } else if (row > targetRow) {
    relation = 2;
  } else if (column < targetColumn) {
    relation = 1;
  } else if (column > targetColumn) {
    relation = 3;
  } else {
    // On the target's own tile the relation depends on kJapanese.
    relation = kJapanese ? 1 : 0;
  }
  const int s = MapCamera.camRot.vy & 4095;
  int choice = (s + start) & 4095;
  int best = gBlockingTileCounter(row, column, choice, relation, fixed);
  // Zero blockers keeps the starting quadrant; the result is snapped to the quadrant's centre, so
  // yaw 1500 gives 1024 + 512 = 1536.
  if (best == 0) return (choice & 3072) + 512;
  // Candidates are tried in order and replace the choice only with a strictly smaller count, so a
  // tie keeps the earlier one.
  for (int offset : candidates) {
    const int yaw = (s + offset) & 4095;
    const int n = gBlockingTileCounter(row, column, yaw, relation, fixed);
    if (n < best) {
      best = n;
      choice = yaw;
    }
  }
  return (choice & 3072) + 512;
}

}  // namespace

bool CameraEventMode() { return battleEventBusy != 0 || enemyPhase != 0; }

void TranslateMapCamera() {
  VECTOR translation;
  long flag;
  // RotTrans uses the rotation and translation UpdateMapCamera loaded into the GTE.
  RotTrans(&MapCamera.camPos, &translation, &flag);
  MapCamera.camera.t[0] = translation.vx;
  MapCamera.camera.t[1] = translation.vy;
  MapCamera.camera.t[2] = translation.vz;
  SetTransMatrix(&MapCamera.camera);
}

void UpdateMapCamera() {
  SVECTOR& rot = MapCamera.camRot;
  if (!CameraEventMode()) {
    if (gGatedPadPressed & kPadL2) camPitchStep = -kPitchStep;
    if (gGatedPadPressed & kPadR2) camPitchStep = kPitchStep;
    const s16 pitch = static_cast<s16>(rot.vx + camPitchStep);
    // The step is cleared on the frame the pitch lands on a stop; the pitch is tested before it is
    // clamped.
    if ((pitch - CAM_PITCH_MIN) % kPitchStopSpacing == 0) camPitchStep = 0;
    rot.vx = static_cast<s16>(std::clamp<int>(pitch, CAM_PITCH_MIN, CAM_PITCH_MAX));

    const s16 yaw = static_cast<s16>(rot.vy + camYawStep);
    // The yaw stops at quadrant centres such as 512 or 1536; the held buttons are read after this
    // test, so holding L1 or R1 keeps turning past each stop.
    if (((yaw + 512) & 1023) == 0) camYawStep = 0;
    rot.vy = yaw;
    if (gGatedPadHeld & kPadR1) camYawStep = kYawStep;
    if (gGatedPadHeld & kPadL1) camYawStep = -kYawStep;

    // The window follows the cursor only while the player controls the camera.
    winOriginX =
        FollowCursor(winOriginX, mapCursorX, centreColumn, viewColumns, MapBounds.minColumn, MapBounds.maxColumn);
    winOriginZ = FollowCursor(winOriginZ, mapCursorZ, centreRow, viewRows, MapBounds.minRow, MapBounds.maxRow);
  }

  MATRIX m;
  RotMatrix(&rot, &m);
  TransMatrix(&m, &MapCamera.camZoom);
  if (gState.mapScaleEn) {
    VECTOR scale = {mapScaleX, mapScaleY, mapScaleZ, 0};
    ScaleMatrix(&m, &scale);
  }
  MapCamera.camera = m;
  // The matrix is loaded into the GTE for TranslateMapCamera and for the frame's drawing.
  SetRotMatrix(&m);
  SetTransMatrix(&m);
}

void KeepCursorInView(int force) {
  SVECTOR& pos = MapCamera.camPos;
  if (CameraEventMode() && (force & 0xFF) == 0) {
    // With viewColumns 12 and pos.vx -320, x is (-192 + 320) / 32 = 4.
    const int x = (-(viewColumns / 2) * kTileUnits - pos.vx) / kTileUnits;
    const int z = (-(viewRows / 2) * kTileUnits - pos.vz) / kTileUnits;
    winOriginX = ClampOrigin(x, MapBounds.minColumn, MapBounds.maxColumn, viewColumns);
    winOriginZ = ClampOrigin(z, MapBounds.minRow, MapBounds.maxRow, viewRows);
    return;
  }
  camFollowX = FollowOffset(camFollowX, mapCursorX, centreColumn, MapBounds.minColumn, MapBounds.maxColumn);
  camFollowZ = FollowOffset(camFollowZ, mapCursorZ, centreRow, MapBounds.minRow, MapBounds.maxRow);
  // A quarter of the remaining way to the look-at tile each frame.
  pos.vz = static_cast<s16>(pos.vz + ((((camFollowZ - winOriginZ - viewRows / 2) * kTileUnits) - pos.vz) >> 2));
  pos.vx = static_cast<s16>(pos.vx + ((((camFollowX - winOriginX - viewColumns / 2) * kTileUnits) - pos.vx) >> 2));
}

int CountBlockingTiles(int row, int column, int yaw, int relation, int fixed) {
  // The tile is truncated to signed bytes, as the rotated offsets below are.
  const s8 r0 = static_cast<s8>(row);
  const s8 c0 = static_cast<s8>(column);
  const int hu = HeightAt(r0, c0);
  const int ht = HeightAt(actionTargetRow, actionTargetColumn);
  // The group is 1 when the target lies lower, 2 when higher and 0 when level; the list within the
  // group turns with the yaw quadrant plus the relation, mod 4.
  const SightList& list = fixed ? kFixedSightList
                                : kSightLists[ht < hu   ? 1
                                              : ht > hu ? 2
                                                        : 0][((yaw >> 10) + relation) & 3];
  if (list.count <= 0) return 0;
  const int q = CameraQuadrant(yaw);
  int count = 0;
  for (int i = 0; i < list.count; ++i) {
    const SightTriple& t = list.triples[i];
    int c = 0;
    int r = 0;
    // The offsets are turned with the camera: in quadrant 1 the offset (column, row) becomes
    // (-row, column).
    switch (q) {
      case 0:
        c = c0 + t.column;
        r = r0 + t.row;
        break;
      case 1:
        c = c0 - t.row;
        r = r0 + t.column;
        break;
      case 2:
        c = c0 - t.column;
        r = r0 - t.row;
        break;
      default:
        c = c0 + t.row;
        r = r0 - t.column;
        break;
    }
    c = static_cast<s8>(c);
    r = static_cast<s8>(r);
    if (r < MapBounds.minRow || r > MapBounds.maxRow || c < MapBounds.minColumn || c > MapBounds.maxColumn) continue;
    if (r < 0 || r > TILE_MAP_LAST_ROW || c < 0 || c >= TILE_MAP_COLUMNS) continue;
    const MapTile* tile = MapTileAt(r, c);
    const int level = tile ? tile->heightLevel : 0;
    const int prop = gPropHeightGrid[r * TILE_MAP_COLUMNS + c];
    // The rise is the tile level plus twice the prop height, less the unit height and margin,
    // wrapped to a signed byte: level 4, prop 1, unit 3 and margin 2 give 1, which counts.
    const s8 rise = static_cast<s8>(static_cast<u8>(level + 2 * prop - (hu + t.margin)));
    if (rise > 0) ++count;
  }
  return count;
}

int ChooseCameraQuadrant(int row, int column, int fixed) {
  // The choice starts from the camera's own quadrant, then tries the one after, the one before and
  // the opposite one.
  return ChooseFrom(row, column, fixed, 0, {1024, -1024, 2048});
}
int ChooseCameraQuadrantOpposite(int row, int column, int fixed) {
  return ChooseFrom(row, column, fixed, 2048, {3072, 1024, 0});
}
int ChooseCameraQuadrantBefore(int row, int column, int fixed) {
  return ChooseFrom(row, column, fixed, -1024, {1024, 2048, 0});
}
int ChooseCameraQuadrantAfter(int row, int column, int fixed) {
  return ChooseFrom(row, column, fixed, 1024, {-1024, 2048, 0});
}

}  // namespace KS_EDITION_NS
