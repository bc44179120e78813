/*
 * Runs the drawbridge object from one row of kBridgeMaps, chosen by map number. The row gives the
 * bridge's position, yaw, template box, texture rows, the cells it blocks and the lay function
 * that sets down its final shape. RunDrawbridge moves step by step: it sets up, waits for
 * eventStage 2, turns the camera, then falls with bounces, rebuilding the two halves in
 * gBridgeTiles through PlaceHalves every frame. After that it waits, sets eventStage 3 and ends. A
 * reload with eventStage nonzero lays the final shape at once and ends on the next run.
 */
#include "logic/story/drawbridge.h"

#include "logic/stage/stage_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/effects/debris_puffs.h"
#include "logic/render/map_camera.h"
#include "logic/render/terrain.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/render/camera_pose.h"
#include "logic/stage/mesh_heights.h"
#include "logic/story/plate_switches.h"
#include "logic/story/switch_event_common.h"

namespace KS_EDITION_NS {

MapTile gBridgeTiles[2];

namespace {

constexpr SVECTOR BridgeVertex(int x, int y, int z) {
  return SVECTOR{static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(z), 0};
}

// A box 96 long, 16 thick and 32 wide, hinged at x 0.
constexpr SVECTOR kBridgeBoxVertices[16] = {
    BridgeVertex(-32, 0, 16),  BridgeVertex(0, 16, 16),   BridgeVertex(0, 16, -16),  BridgeVertex(-32, 16, -16), BridgeVertex(-32, 16, 16),  BridgeVertex(0, 0, 16),
    BridgeVertex(0, 0, -16),   BridgeVertex(-32, 0, -16), BridgeVertex(-64, 16, -16), BridgeVertex(-64, 16, 16), BridgeVertex(-64, 0, -16), BridgeVertex(-64, 0, 16),
    BridgeVertex(-96, 0, -16), BridgeVertex(-96, 0, 16),  BridgeVertex(-96, 16, -16), BridgeVertex(-96, 16, 16),
};

constexpr MapTile BuildBridgeTemplate() {
  MapTile t{};
  // Only the first 16 vertex slots are set; the remaining slots and the textures of faces 6..13
  // stay zero from t{}.
  for (int i = 0; i < 16; ++i) t.vertices[i] = kBridgeBoxVertices[i];
  constexpr u8 kFaces[14][4] = {{7, 0, 5, 6},     {10, 11, 0, 7},  {12, 13, 11, 10}, {2, 1, 4, 3},  {3, 4, 9, 8},
                                {8, 9, 15, 14},   {6, 5, 1, 2},    {5, 0, 4, 1},     {0, 11, 9, 4}, {11, 13, 15, 9},
                                {13, 12, 14, 15}, {12, 10, 8, 14}, {10, 7, 3, 8},    {7, 6, 2, 3}};
  for (int f = 0; f < 14; ++f)
    for (int k = 0; k < 4; ++k) t.faceVertices[f][k] = kFaces[f][k];
  constexpr s16 kTextures[6] = {152, 147, 142, 142, 147, 152};
  for (int f = 0; f < 6; ++f) t.faceSprites[f] = kTextures[f];
  t.faceCount = 14;
  t.heightLevel = 16;
  return t;
}

struct RaisedBridgeList {
  SVECTOR v[TILE_VERTICES];
};
// The same box 16 units higher: y 0 becomes -16 and 16 becomes 0.
constexpr RaisedBridgeList BuildRaisedBridge() {
  RaisedBridgeList r{};
  const MapTile t = BuildBridgeTemplate();
  // All TILE_VERTICES slots are copied, so the unused zero slots become (0, -16, 0).
  for (int i = 0; i < TILE_VERTICES; ++i) {
    r.v[i] = t.vertices[i];
    r.v[i].vy = static_cast<s16>(r.v[i].vy - 16);
  }
  return r;
}
constexpr RaisedBridgeList kRaisedBridge = BuildRaisedBridge();

constexpr u8 kBridgeBlockedTerrain = 9;

enum : s16 { kVariant11 = 2, kVariant26 = 0x11, kVariant29 = 0x14 };

struct BridgeMapRow {
  int map;
  s16 variant;
  s16 x, y, z;
  s16 yaw;
  bool raised;
  s16 textureRow;  // rows r and r + 1: halves A and B
  int blockedRows[2], blockedColumns[2];
  u8 blockedLevel;  // 0: the map marks none here
  void (*lay)();
};
// For map 26, x 9728 and z 1920 put the hinge at column 38, row 7. That map blocks cells (7,37)
// and (8,37) at level 8 and draws with texture rows 3 and 4.
constexpr BridgeMapRow kBridgeMaps[] = {
    {26, kVariant26, 9728, 256, 1920, 2048, true, 3, {7, 8}, {37, 37}, 8, LayBridgeMap26},
    {11, kVariant11, 2304, 384, 896, 0, false, 0, {0, 0}, {0, 0}, 0, LayBridgeMap11},
    {29, kVariant29, 2432, 384, 3840, 1024, false, 6, {15, 15}, {9, 10}, 9, LayBridgeMap29},
};

const BridgeMapRow* BridgeMapOf(int map) {
  for (const BridgeMapRow& m : kBridgeMaps)
    if (m.map == map) return &m;
  return nullptr;
}
// Used once the bridge lands, since the object keeps its variant but not its map.
const BridgeMapRow* BridgeMapOfVariant(s16 variant) {
  for (const BridgeMapRow& m : kBridgeMaps)
    if (m.variant == variant) return &m;
  return nullptr;
}

// One tile of a landed bridge: its top two levels up, a side (or map 11's
// face 10) one, its top texture, and its cell open again.
void LayBridgeTile(int row, int column, int sideFace, s16 texture) {
  MapTile* tile = MapTileAt(row, column);
  if (!tile) return;
  // The cell height is read from vertex 0 only after the raise, and terrain 0 reopens the cell.
  AddFaceHeight(tile, 0, -32);
  AddFaceHeight(tile, sideFace, -16);
  tile->faceSprites[0] = texture;
  u8* cell = HeightCell(row, column);
  cell[0] = static_cast<u8>(-static_cast<int>(tile->vertices[0].vy) >> 4);
  cell[1] = 0;
}

// Rebuilds both halves from the template list at the bridge's tilt.
void PlaceHalves(const Drawbridge* b) {
  // Yaw turns about y and tilt about z; the box is transformed once into half A.
  const SVECTOR angles = {0, b->yaw, b->tilt, 0};
  const SVECTOR at = {b->x, b->y, b->z, 0};
  MapTile& a = gBridgeTiles[0];
  MapTile& h = gBridgeTiles[1];
  TransformTileVertices(b->vertexList, &angles, &at, a.vertices);
  for (int i = 0; i < TILE_VERTICES; ++i) {
    h.vertices[i] = a.vertices[i];
    // Half B is half A moved by the box's width of 32, along x on map 29 and along z elsewhere.
    if (b->variant == kVariant29)
      h.vertices[i].vx = static_cast<s16>(h.vertices[i].vx + 32);
    else
      h.vertices[i].vz = static_cast<s16>(h.vertices[i].vz + 32);
  }
  // Normals are recomputed for both halves because both were rebuilt.
  ComputeTileFaceNormals(&a);
  ComputeTileFaceNormals(&h);
}

void DrawHalves(bool plainInWholeMap) {
  OtToken* ot = gPrimBuffer ? gPrimBuffer->ot : nullptr;
  // Draws nothing when there is no prim buffer.
  if (!ot) return;
  for (const MapTile& t : gBridgeTiles) {
    // Only when plainInWholeMap is set and gTerrainDrawMode is nonzero are the halves drawn plain;
    // the fall passes false.
    if (plainInWholeMap && gTerrainDrawMode != 0)
      DrawTerrainTilePlain(ot, &t, TERRAIN_PLAIN_BRIGHTNESS);
    else
      DrawTerrainTile(ot, &t, HIGHLIGHT_NONE);
  }
}

constexpr s16 kBridgeLastStep = 12;

}  // namespace

const MapTile BridgeTemplateTile = BuildBridgeTemplate();
const SVECTOR RaisedBridgeVertices[TILE_VERTICES] = {
    kRaisedBridge.v[0],  kRaisedBridge.v[1],  kRaisedBridge.v[2],  kRaisedBridge.v[3],  kRaisedBridge.v[4],  kRaisedBridge.v[5],
    kRaisedBridge.v[6],  kRaisedBridge.v[7],  kRaisedBridge.v[8],  kRaisedBridge.v[9],  kRaisedBridge.v[10], kRaisedBridge.v[11],
    kRaisedBridge.v[12], kRaisedBridge.v[13], kRaisedBridge.v[14], kRaisedBridge.v[15], kRaisedBridge.v[16], kRaisedBridge.v[17],
    kRaisedBridge.v[18], kRaisedBridge.v[19], kRaisedBridge.v[20], kRaisedBridge.v[21]};

const s16 BridgeTextureTable[BRIDGE_TEXTURE_ROWS][TILE_FACES] = {
    {552, 547, 542, 542, 547, 552, 618, 618, 618, 618, 618, 618, 618, 618},
    {553, 548, 543, 543, 548, 553, 618, 618, 618, 618, 618, 618, 618, 618},
    {552, 547, 542, 542, 547, 552, 618, 618, 618, 618, 618, 618, 618, 618},
    {621, 621, 621, 621, 621, 621, 651, 654, 654, 654, 650, 654, 654, 654},
    {620, 620, 620, 620, 620, 620, 650, 654, 654, 654, 651, 654, 654, 654},
    {552, 547, 542, 542, 547, 552},
    {552, 547, 542, 542, 547, 552, 619, 619, 619, 619, 619, 619, 619, 619},
    {553, 548, 543, 543, 548, 553, 619, 619, 619, 619, 619, 619, 619, 619},
};

void LayBridgeMap11() {
  constexpr s16 kTop[2][3] = {{0x021E, 0x0223, 0x0228}, {0x021F, 0x0224, 0x0229}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) LayBridgeTile(3 + r, 6 + c, 10, kTop[r][c]);
}

void LayBridgeMap26() {
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) LayBridgeTile(7 + r, 38 + c, 1, r == 0 ? 0x026D : 0x026C);
  // The hinge tiles open again; their level stays.
  HeightCell(7, 37)[1] = 0;
  HeightCell(8, 37)[1] = 0;
}

void LayBridgeMap29() {
  constexpr s16 kTop[2][3] = {{0x0228, 0x0223, 0x021E}, {0x0229, 0x0224, 0x021F}};
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 3; ++r) LayBridgeTile(15 + r, 9 + c, 1, kTop[c][r]);
}

void RunDrawbridge(GameObject* o) {
  Drawbridge* b = ObjectView<Drawbridge>(o);
  MapCameraState& c = MapCamera;
  u8& stage = gState.mapEventBytes[MAP_EVENT_STAGE];
  switch (b->step) {
    case 0: {
      const BridgeMapRow* m = BridgeMapOf(gState.mapNum);
      if (!m) {  // no bridge on this map
        // Clearing the kind ends the object.
        o->kind = 0;
        return;
      }
      b->variant = m->variant;
      b->x = m->x;
      b->y = m->y;
      b->z = m->z;
      b->yaw = m->yaw;
      b->vertexList = m->raised ? RaisedBridgeVertices : BridgeTemplateTile.vertices;
      b->textureRow = m->textureRow;
      b->speed = 8;
      // Cells are blocked at every set-up. On a reload, the lay function reopens them: map 29's
      // cells lie inside its laid tiles, and map 26 reopens its hinge cells explicitly.
      if (m->blockedLevel)
        for (int i = 0; i < 2; ++i) {
          HeightCell(m->blockedRows[i], m->blockedColumns[i])[1] = kBridgeBlockedTerrain;
          if (MapTile* t = MapTileAt(m->blockedRows[i], m->blockedColumns[i])) t->heightLevel = m->blockedLevel;
        }
      if (stage != 0) {
        int row = 0, column = 0;
        // SinkTileTop takes the column first.
        if (PlateTileOf(m->map, &row, &column)) SinkTileTop(column, row);
        m->lay();
        // Step 12 falls to the default case, so the object ends on its next run.
        b->step = kBridgeLastStep;
        return;
      }
      for (int h = 0; h < 2; ++h) {
        gBridgeTiles[h] = BridgeTemplateTile;
        // Halves A and B take texture rows textureRow and textureRow + 1, so map 11 uses rows 0
        // and 1 and map 29 uses rows 6 and 7.
        for (int f = 0; f < TILE_FACES; ++f) gBridgeTiles[h].faceSprites[f] = BridgeTextureTable[b->textureRow + h][f];
      }
      b->tilt = 1024;
      b->bounces = 0;
      PlaceHalves(b);
      b->step = 2;
      return;
    }
    case 2:
      DrawHalves(true);
      if (stage != 2) return;
      IssueSoundCommand(PrepareXaWord(XA_BRIDGE));
      b->step = 3;
      return;
    case 3:
      DrawHalves(true);
      // Vertex 12 is the far end of the box, at (-96, 0, -16) in the template.
      b->lookY = static_cast<s16>(-8 * gBridgeTiles[0].vertices[12].vy);
      b->frames = 64;
      // camRot.vy is masked to 0..4095 first, so UnwrapAngleNear resolves 3584 against a wrapped
      // angle.
      c.camRot.vy &= 0xFFF;
      b->targetYaw = UnwrapAngleNear(c.camRot.vy, 3584);
      b->step = 4;
      return;
    case 4:
      DrawHalves(true);
      // Looks 512 units beyond the bridge on the side it falls toward, easing for 64 frames.
      EaseLookAt(b->yaw ? b->x + 512 : b->x - 512, b->lookY, b->z, 2);
      EaseField16(&c.camRot.vy, b->targetYaw, 3);
      EaseField16(&c.camRot.vx, 384, 3);
      EaseField32(&c.camZoom.vz, 384, 3);
      if (--b->frames == 0) b->step = 5;
      return;
    case 5:
      DrawHalves(true);
      IssueSoundCommand(PlayXaWord(XA_BRIDGE));
      b->step = 6;
      return;
    case 6: {
      c.camPos.vy = static_cast<s16>(-gBridgeTiles[0].vertices[12].vy);  // the view follows the bridge's edge
      b->speed = static_cast<s16>(b->speed + 4);
      // With speed starting at 8 and rising by 4, tilt after n frames is 1024 - 8n - 2n(n+1). That
      // is 24 at n = 20 and first drops below 0 at n = 21, with speed 92.
      b->tilt = static_cast<s16>(b->tilt - b->speed);
      if (b->tilt < 0) {
        if (b->bounces == 0) {
          // On map 26 the puffs land at x 10496, z 1920 and z 2176: 768 past the hinge column, at
          // the centres of rows 7 and 8.
          const int column = static_cast<u16>(b->x) >> 8, row = static_cast<u16>(b->z) >> 8;
          for (int i = 0; i < 2; ++i) {
            GameObject* puff = SpawnObject();
            puff->kind = KIND_SPARK_PUFF_EMITTER;
            puff->x = static_cast<s16>(column * 256 + (b->yaw ? 768 : -768));
            puff->y = b->y;
            puff->z = static_cast<s16>((row + i) * 256 + 128);
          }
        }
        b->tilt = 0;
        b->bounces = static_cast<s16>(b->bounces + 1);
        // Each impact reverses the speed and halves it, so 92 becomes -46.
        b->speed = static_cast<s16>(-(b->speed >> 1));
        if (b->bounces == 6) {
          // From step 7 on the halves are no longer drawn, so the laid tiles replace them.
          if (const BridgeMapRow* m = BridgeMapOfVariant(b->variant)) m->lay();
          b->step = 7;
        }
      }
      PlaceHalves(b);
      DrawHalves(false);
      return;
    }
    case 7:
      b->wait = 31;
      b->step = 8;
      return;
    case 8:
      // After 31 frames eventStage becomes 3. Sixteen more frames and the two steps 10 and 11
      // follow before the object ends.
      if (--b->wait != 0) return;
      stage = 3;  // the switch gives the camera back
      b->wait = 16;
      b->step = 9;
      return;
    case 9:
      if (--b->wait == 0) b->step = 10;
      return;
    case 10:
    case 11:
      ++b->step;
      return;
    default:
      o->kind = 0;
      return;
  }
}

}  // namespace KS_EDITION_NS
