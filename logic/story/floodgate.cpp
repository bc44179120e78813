/*
 * Plays the floodgate event as three per-frame step machines that never call each other and meet
 * only through the stage byte. The switch waits for stage 1 and sets 2. The gate waits for 2,
 * spawns the water and, after the water sets 3, sets 4. CutChannel and OpenFloodgate lay the end
 * shape both after the animation and when a map is set up past the event. FloodWaterDraws picks
 * each layer's blend and shade for DrawFloodWater.
 */
#include "logic/story/floodgate.h"

#include <algorithm>

#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprites.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/mesh_heights.h"
#include "logic/story/terrain_particles.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kFloodGateRow = 15;
constexpr int kFloodGateColumns[2] = {6, 7};
constexpr int kFloodPlateRow = 16, kFloodPlateColumn = 10;
constexpr int kFloodChannelLastRow = 14;
constexpr int kFloodWaterLevel = 128;

// A reference, so assigning through it writes the stage that the other event objects read.
u8& FloodStage() { return gState.mapEventBytes[MAP_EVENT_STAGE]; }

MapTile* FloodGateTile(int i) { return MapTileAt(kFloodGateRow, kFloodGateColumns[i]); }

// The y of the first vertex listed for a face, in eighths of a unit.
s16 FloodFaceStart(const MapTile* tile, int face) {
  if (!tile || tile->faceVertices[face][0] >= TILE_VERTICES) return 0;
  // Vertex height 6 gives 48 eighths.
  return static_cast<s16>(tile->vertices[tile->faceVertices[face][0]].vy * 8);
}

// Face f + 1 of both gate tiles gets eighths[f] >> 3, the whole units, so 100 eighths gives 12.
void SetFloodGateFaces(int faces, const s16* eighths) {
  for (int i = 0; i < 2; ++i)
    for (int f = 0; f < faces; ++f) SetFaceHeight(FloodGateTile(i), f + 1, eighths[f] >> 3);
}

// Eight spray pieces along the channel's head.
void SpawnFloodSpray() {
  // Four rounds of two pieces each: x 1536 to 1728 with z 2304 further on, and x 1792 to 1984
  // along z 3840.
  for (int i = 0; i < 4; ++i) {
    GameObject* a = SpawnObject();
    a->kind = KIND_FLYING_DEBRIS;
    a->x = static_cast<s16>(1536 + 64 * i);
    a->z = static_cast<s16>(a->x + 2304);
    a->y = TileHeightAt(14, 6 + i / 2);
    GameObject* b = SpawnObject();
    b->kind = KIND_FLYING_DEBRIS;
    b->x = static_cast<s16>(1792 + 64 * i);
    b->z = 3840;
    b->y = TileHeightAt(14, 6 + 2 * i);
  }
}

}  // namespace

// Level 128 gives four blend-1 draws in shade 128. Level 40 gives one blend-1 draw in 216, then
// one blend-2 draw in 40. Level 10 gives two blend-2 draws in 32.
int FloodWaterDraws(int level, WaterDraw* out) {
  const int layers = level >> 5;
  int n = 0;
  for (int i = 0; i < layers; ++i) out[n++] = {1, static_cast<u8>(256 - level)};
  if (layers < 2)
    while (n < 2) out[n++] = {2, static_cast<u8>(std::max(level, 32))};
  return n;
}

namespace {

void DrawFloodWater(int level) {
  OtToken* ot = gPrimBuffer ? gPrimBuffer->ot : nullptr;
  if (!ot) return;
  WaterDraw draws[8];
  const int n = FloodWaterDraws(level, draws);
  // One zeroed stack object is refilled for each tile and handed to the quad drawer, so no pool
  // slot is taken.
  GameObject scratch{};
  scratch.kind = KIND_SPRITE_OBJECT;
  SpriteDrawFields* d = Drawn(&scratch);
  d->spriteId = FLOOD_WATER_SPRITE;
  // Every quad shares this y: the height at row 0, column 6 plus the level, so the sheet shifts by
  // one each frame as the level counts down.
  const s16 y = static_cast<s16>(TileHeightAt(0, 6) + level);
  for (int column : kFloodGateColumns)
    for (int row = 0; row <= kFloodChannelLastRow; ++row) {
      // Column 6, row 14 centres at (1664, 3712); the ±128 corners span the whole 256-unit tile.
      const s16 cx = static_cast<s16>(column * 256 + 128), cz = static_cast<s16>(row * 256 + 128);
      const s16 corners[4][2] = {{-128, -128}, {128, -128}, {-128, 128}, {128, 128}};
      for (int k = 0; k < 4; ++k) {
        d->corners[3 * k] = static_cast<s16>(cx + corners[k][0]);
        d->corners[3 * k + 1] = static_cast<s16>(cz + corners[k][1]);
        d->corners[3 * k + 2] = y;
      }
      d->x = cx;
      d->y = y;
      d->z = cz;
      for (int i = 0; i < n; ++i) {
        d->blend = draws[i].blend;
        const s32 before = gPrimCount;
        DrawCornerQuadBiasedIfShown(ot, &scratch);
        // Only a primitive this call added gets its first-vertex shade; when nothing is added, the
        // last primitive is left alone.
        if (gPrimCount > before) {
          POLY_FT4& q = gPrimBuffer->prims[gPrimCount - 1];
          q.r0 = q.g0 = q.b0 = draws[i].colour;
        }
      }
    }
}

}  // namespace

// Faces 1, 2 and 3 take 48, 48 and 16 units, the totals the animated gate reaches, and then the
// height byte and height are remade.
void OpenFloodgate() {
  for (int i = 0; i < 2; ++i) {
    MapTile* tile = FloodGateTile(i);
    AddFaceHeight(tile, 1, 48);
    AddFaceHeight(tile, 2, 48);
    AddFaceHeight(tile, 3, 16);
    RefreshTileHeightByte(kFloodGateRow, kFloodGateColumns[i]);
    ComputeTileHeight(kFloodGateRow, kFloodGateColumns[i]);
  }
}

void CutChannel() {
  for (int column : kFloodGateColumns)
    for (int row = 0; row <= kFloodChannelLastRow; ++row) {
      MapTile* tile = MapTileAt(row, column);
      if (!tile) continue;
      if (row == 2 || row == 3) {  // these keep their top
        AddFaceHeight(tile, 1, 16);
        tile->faceSprites[1] = CHANNEL_TEXTURE;
        continue;
      }
      AddFaceHeight(tile, 0, 16);
      tile->faceSprites[0] = CHANNEL_TEXTURE;
      u8* cell = HeightCell(row, column);
      // The cell takes the negated first vertex height over 16, so vy -64 gives 4.
      cell[0] = static_cast<u8>(-static_cast<int>(tile->vertices[0].vy) >> 4);
      cell[1] = 0;
    }
}

void RunFloodgateSwitch(GameObject* o) {
  FloodgateSwitch* s = ObjectView<FloodgateSwitch>(o);
  switch (s->step) {
    case 0:
      // The plate's centre: x 2688, z 4224.
      s->x = kFloodPlateColumn * 256 + 128;
      s->y = TileHeightAt(kFloodPlateRow, kFloodPlateColumn);
      s->z = kFloodPlateRow * 256 + 128;
      if (FloodStage() != 0) {  // after the flood: its final shape at once
        CutChannel();
        SinkTileTop(kFloodPlateColumn, kFloodPlateRow);
        OpenFloodgate();
        o->kind = 0;
        return;
      }
      s->step = 1;
      return;
    case 1: {
      if (FloodStage() != 1) return;
      // Saved before the swing moves the camera, so that steps 6 and 7 can return to it.
      SaveCamera(&s->pose);
      GameObject* swing = SpawnObject();
      swing->kind = KIND_EVENT_CAMERA_SWING;
      swing->x = s->x;
      swing->y = s->y;
      swing->z = s->z;
      s->swing = swing;
      battleEventBusy = 1;
      s->step = 3;
      return;
    }
    case 3:
      if (!SwingFinished(s->swing)) return;
      // Prepared now and played 48 frames later: 32 frames in step 4 and 16 in step 5.
      IssueSoundCommand(PrepareXaWord(XA_FLOODGATE));
      s->frames = 32;
      s->step = 4;
      return;
    case 4:
      if (--s->frames != 0) return;
      FloodStage() = 2;  // the gate opens
      s->frames = 0;
      s->step = 5;
      return;
    case 5:
      if (++s->frames == 16) IssueSoundCommand(PlayXaWord(XA_FLOODGATE));
      // The gate object sets stage 4 once the water is done.
      if (FloodStage() != 4) return;
      s->frames = 48;
      s->step = 6;
      return;
    case 6:
      EaseCamera(&s->pose, 2);  // toward the yaw as saved
      if (--s->frames != 0) return;
      s->frames = 8;
      s->step = 7;
      return;
    case 7:
      if (--s->frames != 0) return;
      o->kind = 0;
      RestoreCamera(&s->pose);
      gState.mapEventBytes[MAP_EVENT_ACTION_CHECK] = 0;
      battleEventBusy = 0;
      return;
    default:
      return;
  }
}

void RunFloodgate(GameObject* o) {
  Floodgate* g = ObjectView<Floodgate>(o);
  MapCameraState& c = MapCamera;
  switch (g->step) {
    case 0:
      if (FloodStage() != 0) {  // the switch lays the final shape
        o->kind = 0;
        return;
      }
      g->step = 1;
      return;
    case 1:
      if (FloodStage() == 2) {
        g->step = 2;
        g->step2 = 0;
      }
      return;
    case 2:
      switch (g->step2) {
        case 0: {
          // The gate tile's centre is x 1664, z 3968; both gate tiles follow column 6's faces.
          g->x = kFloodGateColumns[0] * 256 + 128;
          g->y = TileHeightAt(kFloodGateRow, kFloodGateColumns[0]);
          g->z = kFloodGateRow * 256 + 128;
          g->targetYaw = -512;
          for (int f = 0; f < 3; ++f) g->start[f] = g->face[f] = FloodFaceStart(FloodGateTile(0), f + 1);
          // Eight eighths, one unit a frame, for the 32-frame fast sink that follows the 48-frame
          // pan.
          g->speed = 8;
          g->frames = 48;
          g->step2 = 1;
          return;
        }
        case 1:  // the pan to the gate
          EaseLookAt(g->x, g->y, g->z, 3);
          EaseField16(&c.camRot.vy, g->targetYaw, 2);
          if (--g->frames != 0) return;
          g->frames = 32;
          g->step2 = 2;
          return;
        case 2:  // the fast sink of faces 1 and 2
          // Over 32 frames, faces 1 and 2 move 256 eighths (32 units) while face 3 waits.
          g->face[0] = static_cast<s16>(g->face[0] + g->speed);
          g->face[1] = static_cast<s16>(g->face[1] + g->speed);
          SetFloodGateFaces(2, g->face);
          if (--g->frames != 0) return;
          // A dummy object means a full pool.
          if (GameObject* water = SpawnObject(); !IsDummyObject(water)) {
            water->kind = KIND_FLOOD_WATER;
          } else {  // no room for the water: the channel is cut unseen
            CutChannel();
            FloodStage() = 3;
          }
          g->speed = 1;
          g->step2 = 3;
          return;
        case 3:
          // One eighth a frame: faces 1 and 2 need 128 more to reach 384, so this lasts 128 frames
          // and face 3 moves 16 units.
          for (s16& f : g->face) f = static_cast<s16>(f + g->speed);
          SetFloodGateFaces(3, g->face);
          if (--g->sprayFrames <= 0) {
            SpawnFloodSpray();
            // The next spray comes 3 to 5 frames later.
            g->sprayFrames = static_cast<s16>((ConsoleRand() >> 2) % 3 + 3);
          }
          if (g->face[0] - g->start[0] <= 383) return;
          {
            // The start's whole units plus 48, 48 and 16, the amounts OpenFloodgate adds, so an
            // animated gate and a loaded gate end alike.
            const s16 last[3] = {static_cast<s16>(((g->start[0] >> 3) + 48) << 3),
                                 static_cast<s16>(((g->start[1] >> 3) + 48) << 3),
                                 static_cast<s16>(((g->start[2] >> 3) + 16) << 3)};
            SetFloodGateFaces(3, last);
          }
          for (int column : kFloodGateColumns) ComputeTileHeight(kFloodGateRow, column);
          // Height bytes are remade one frame after the heights.
          g->step = 3;
          return;
        default:
          return;
      }
    case 3:
      for (int column : kFloodGateColumns) RefreshTileHeightByte(kFloodGateRow, column);
      g->step = 4;
      return;
    case 4:
      // Stage 3 comes from the water object or from the fallback in step2 2.
      if (FloodStage() != 3) return;
      g->frames = 32;
      g->step = 5;
      return;
    case 5:
      if (--g->frames != 0) return;
      FloodStage() = 4;
      o->kind = 0;
      return;
    default:
      return;
  }
}

void RunFloodWater(GameObject* o) {
  FloodWater* w = ObjectView<FloodWater>(o);
  switch (w->step) {
    case 0:
      // Counted down one per frame, so the water draws for 128 frames, fading from four layers.
      w->level = kFloodWaterLevel;
      w->layers = 4;
      w->step = 2;
      return;
    case 2:
      // Cut on the water's first frame; falling through draws over the cut tiles in that same
      // frame.
      CutChannel();
      w->step = 3;
      [[fallthrough]];
    case 3:
      w->layers = static_cast<s16>(w->level >> 5);
      if (w->level == 0) {
        w->level = -1;
        w->step = 4;
        return;
      }
      DrawFloodWater(w->level);
      if (--w->level == 0) w->step = 4;
      return;
    case 4:
      // One frame with nothing drawn, then the default case finishes.
      w->step = 5;
      return;
    default:
      // Stage 3 releases the gate's step 4.
      FloodStage() = 3;
      o->kind = 0;
      return;
  }
}

}  // namespace KS_EDITION_NS
