/*
 * Stages a map event in which the rows past kLandNearRows are drawn under a camera shift that
 * shrinks to 0, with sprays thrown out, and then two ramps rise in turn. RunRisingLand steps
 * through setup, which spawns a sea surface object and a camera follow point and sets
 * gState.fieldDis, then the slide, a frame of full drawing, RaiseRamps, and the end, which passes
 * the follow point's place to gState.sceneLookAt. Each ramp is a RunRampRise object that grows
 * four blocks, edits the real tiles through RaiseRamp, shakes the camera and frees itself;
 * RaiseRamps waits for that. RunSeaSurface draws the sea each frame until RaiseRamps frees it.
 */
#include "logic/story/rising_land.h"

#include <algorithm>
#include <cstring>

#include "host/gpu/libgpu.h"
#include "host/gpu/ordering_table.h"
#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/core/service_trace.h"
#include "logic/render/map_camera.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/terrain.h"
#include "logic/story/map_events.h"
#include "logic/stage/mesh_heights.h"
#include "logic/story/switch_event_common.h"
#include "logic/story/terrain_events.h"
#include "logic/story/terrain_particles.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kLandNearRows = 11;  // rows up to 11 stay; the rows after them slide
// The four rows each ramp covers; RunRampRise's blocks fill the same rows, 11 down to 8.
constexpr int kRampRows[] = {11, 10, 9, 8};
constexpr int kRampSprites[3] = {414, 553, 553};

// The sea: 16 x 5 squares of 2048 units, a 32 x 32 texel tile repeating
// in each, drawn behind all terrain.
constexpr int kSeaColumns = 16, kSeaRows = 5, kSeaSquare = 2048, kSeaOrigin = -2048, kSeaY = 128;
constexpr int kSeaEntry = 2;
constexpr int kSeaPageX = 576, kSeaPageY = 256;
constexpr int kSeaPalette = 406;
// The window repeats the 32 x 32 texels across a square's 0..255 texture coordinates, 8 times each
// way.
constexpr RECT kSeaTextureWindow{0, 0, 32, 32};
constexpr RECT kSeaSource{332, 0, 128, 32};

// The two draw modes of each display half (window on, window reset).
DR_MODE gSeaModes[2][2];

template <class Fn>
void ForRows(int firstRow, int lastRow, Fn fn) {
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c = MapBounds.minColumn; c <= MapBounds.maxColumn; ++c)
      if (MapTile* t = MapTileAt(r, c)) fn(t);
}
void DrawLandRows(int firstRow, int lastRow) {
  ForRows(firstRow, lastRow, [](MapTile* t) { DrawTerrainTile(EventOt(), t, 0); });
}

template <class Fn>
void ForMarkers(Fn fn) {
  for (GameObject& o : ObjectPool)
    if (o.kind == KIND_EVENT_MARKER) fn(o, ObjectView<LinkedEffect>(&o)->link);
}


void PlaceAt(GameObject* o, int x, int y, int z) {
  o->x = static_cast<s16>(x);
  o->y = static_cast<s16>(y);
  o->z = static_cast<s16>(z);
}

void SprayFromLand(const RisingLand* l) {
  GameObject* o = SpawnObject();
  o->kind = KIND_SPRAY_DROP;
  // The drop starts further out the larger the shift: shift 3072 gives x 25600, shift 0 gives
  // 1024.
  PlaceAt(o, 1024 + 8 * l->shift, 128, 3840);
  MovingPiece* p = ObjectView<MovingPiece>(o);
  p->velocity[0] = -48;
  p->velocity[2] = 64;
  p->acceleration[0] = 8;
  p->acceleration[2] = -3;
}

// One frame of the slide (step 2).
void SlideLand(GameObject* o, RisingLand* l) {
  DrawLandRows(MapBounds.minRow, kLandNearRows);
  // The frame draws with the shift from before this frame's update; once it is 0 or below, this is
  // the last slide frame and step 3 follows.
  const int shift = l->shift;
  const bool landed = shift <= 0;
  if (landed)
    l->step = 3;
  else
    l->shift = static_cast<s16>(NextLandShift(shift));
  // The shifted matrix covers only the far rows and the riders, and is restored before the follow
  // point moves.
  PushMatrix();
  LoadCameraMatrix(shift);
  ForMarkers([](GameObject&, GameObject* rider) { DrawMovedCopy(rider, 0, 0, 0, 0); });
  DrawLandRows(kLandNearRows + 1, MapBounds.maxRow);
  PopMatrix();

  // The effect's position, which AimCamera is given, drifts by (-16, -4, -12) a frame.
  l->x = static_cast<s16>(l->x - 16);
  l->y = static_cast<s16>(l->y - 4);
  l->z = static_cast<s16>(l->z - 12);
  // The aim point tracks the shift: 3072 gives 25600, 0 gives 4096.
  l->aimX = static_cast<s16>(4096 + 7 * l->shift);
  PlaceAt(l->follow, l->aimX, l->aimY, l->aimZ);
  // On the first frame the follow point becomes the followed actor; after that the camera is aimed
  // each frame, and step2 moves to 2 after 48 frames.
  if (l->step2 == 0) {
    gState.followActor = l->follow;
    l->step2 = 1;
  } else {
    AimCamera(o);
    if (l->step2 == 1 && ++l->counter >= 48) l->step2 = 2;
  }
  if (++l->sprayFrames >= 4) {
    l->sprayFrames = 0;
    SprayFromLand(l);
  }
  // Once landed, each rider shows again and the markers are removed.
  if (landed)
    ForMarkers([](GameObject& marker, GameObject* rider) {
      if (rider && !IsDummyObject(rider)) Drawn(rider)->hidden = 0;
      marker.kind = 0;
    });
}

// Null, which is a ramp the pool could not hold, or an object whose kind has changed counts as
// risen.
bool RampEnded(const GameObject* ramp) { return !ramp || ramp->kind != KIND_RAMP_RISE; }

// A ramp lost to a full pool counts as risen at once.
GameObject* SpawnRamp(int column, int row) {
  GameObject* o = KeptObject(SpawnObject());
  if (!o) return nullptr;
  o->kind = KIND_RAMP_RISE;
  // x and z hold the tile column and row, not world units; RunRampRise reads them back.
  o->x = static_cast<s16>(column);
  o->z = static_cast<s16>(row);
  return o;
}

// The camera turning to a ramp (step 4's sub-steps 2 and 5).
void TurnToRamp(RisingLand* l, int followX, bool pitch) {
  // The follow point moves over the ramp while yaw, pitch (first ramp only) and zoom ease toward
  // it.
  PlaceAt(l->follow, followX, 512, 2816);
  EaseField16(&MapCamera.camRot.vy, l->rampYaw, 3);
  if (pitch) EaseField16(&MapCamera.camRot.vx, 384, 2);
  EaseField32(&MapCamera.camZoom.vz, 384, 3);
}

void RaiseRamps(GameObject* o, RisingLand* l) {
  // after(n) counts calls and is true on the n-th, resetting the counter: after(48) holds every
  // 48th frame.
  auto after = [l](int frames) {
    if (++l->counter < frames) return false;
    l->counter = 0;
    return true;
  };
  switch (l->step2) {
    case 0:
      if (after(48)) l->step2 = 1;
      break;
    case 1:
      l->ramp = SpawnRamp(7, 11);
      l->rampYaw = static_cast<s16>(ChooseCameraQuadrant(11, 7, 1));
      l->step2 = 2;
      break;
    case 2:
      TurnToRamp(l, 1792, true);
      // counter is read before after() adds to it, so this is the 17th frame of sub-step 2: the
      // tile texture RunSeaSurface hid comes back, and the sea is freed on the 18th.
      if (l->counter + 1 == 17) {
        gState.fieldDis = 0;
        RestoreTileTexture();
      }
      if (l->counter + 1 == 18 && l->sea) {
        l->sea->kind = 0;
        l->sea = nullptr;
      }
      if (after(48)) l->step2 = 3;
      break;
    case 3:
      if (RampEnded(l->ramp)) l->step2 = 4;
      break;
    case 4:
      l->ramp = SpawnRamp(14, 11);
      l->rampYaw = static_cast<s16>(l->rampYaw + 1024);
      l->step2 = 5;
      break;
    case 5:
      TurnToRamp(l, 3584, false);
      if (after(48)) l->step2 = 6;
      break;
    case 6:
      if (RampEnded(l->ramp)) l->step2 = 7;
      break;
    default:
      // 48 frames after the second ramp, step 5 ends the effect.
      if (after(48)) l->step = 5;
      break;
  }
  (void)o;
}

void EndRisingLand(GameObject* o, RisingLand* l) {
  gState.fieldDis = 0;
  gState.mapEventBytes[MAP_EVENT_ACTION_CHECK] = 0;
  // The follow point's place becomes the scene's look-at before the point is freed.
  if (l->follow) {
    gState.sceneLookAt[0] = l->follow->x;
    gState.sceneLookAt[1] = l->follow->y;
    gState.sceneLookAt[2] = l->follow->z;
    l->follow->kind = 0;
  }
  gState.followActor = nullptr;
  o->kind = 0;
}

// One sea square: its brightness from its depth, its corners through the
// perspective transform, a textured quad into the sea's entry.
void DrawSeaSquare(int x, int y, int z, int w, int d) {
  POLY_FT4* q = NextPrimQuad();
  if (!q) return;
  SVECTOR centre{static_cast<s16>(x >> 3), static_cast<s16>(y >> 3), static_cast<s16>(-z >> 3), 0};
  long sxy = 0, p = 0, flag = 0;
  const int depth = static_cast<int>(RotTransPers(&centre, &sxy, &p, &flag));
  // 880 minus the centre's depth, kept in 0..256: depth 700 gives 180, 880 or more gives black,
  // 624 or less full brightness.
  const int b = std::clamp(880 - depth, 0, 256);
  auto corner = [](int cx, int cy, int cz) {
    return SVECTOR{static_cast<s16>(cx / 8), static_cast<s16>(-(cy / 8)), static_cast<s16>(cz / 8), 0};
  };
  const SVECTOR c0 = corner(x, y, z), c1 = corner(x, y, z + d), c2 = corner(x + w, y, z), c3 = corner(x + w, y, z + d);
  SetPolyFT4(q);
  q->r0 = static_cast<u8>(DirectionShades[0].r * b >> 8);
  q->g0 = static_cast<u8>(DirectionShades[0].g * b >> 8);
  q->b0 = static_cast<u8>(DirectionShades[0].b * b >> 8);
  q->tpage = GetTPage(0, 0, kSeaPageX, kSeaPageY);
  q->clut = static_cast<u16>(gSpriteCluts[kSeaPalette]);
  q->u0 = 0, q->v0 = 0, q->u1 = 255, q->v1 = 0, q->u2 = 0, q->v2 = 255, q->u3 = 255, q->v3 = 255;
  long s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  RotTransPers4(&c0, &c1, &c2, &c3, &s0, &s1, &s2, &s3, &p, &flag);
  const long s[4] = {s0, s1, s2, s3};
  s16* xy[4][2] = {{&q->x0, &q->y0}, {&q->x1, &q->y1}, {&q->x2, &q->y2}, {&q->x3, &q->y3}};
  // Each packed screen coordinate has x in the low 16 bits and y in the high.
  for (int i = 0; i < 4; ++i) {
    *xy[i][0] = static_cast<s16>(s[i] & 0xFFFF);
    *xy[i][1] = static_cast<s16>((s[i] >> 16) & 0xFFFF);
  }
  LinkPrimQuad(&EventOt()[kSeaEntry], q);
}

}  // namespace

// A block 32 units wide and deep, its top vertices at y -16 and the rest at 0, textured with the
// sprites kRampSprites names; RunRampRise places copies of it.
const MapTile kRampBlockTemplate = [] {
  MapTile t{};
  const SVECTOR v[8] = {{-16, -16, 16, 0}, {16, 0, 16, 0},   {16, 0, -16, 0},    {-16, 0, -16, 0},
                        {-16, 0, 16, 0},   {16, -16, 16, 0}, {16, -16, -16, 0}, {-16, -16, -16, 0}};
  for (int i = 0; i < 8; ++i) t.vertices[i] = v[i];
  const u8 faces[6][4] = {{7, 0, 5, 6}, {6, 5, 1, 2}, {7, 6, 2, 3}, {0, 7, 3, 4}, {5, 0, 4, 1}, {4, 3, 2, 1}};
  const s16 textures[6] = {414, 553, 0, 553, 0, 414};
  for (int f = 0; f < 6; ++f) {
    for (int k = 0; k < 4; ++k) t.faceVertices[f][k] = faces[f][k];
    t.faceSprites[f] = textures[f];
  }
  t.faceCount = 6;
  t.heightLevel = 8;
  return t;
}();

void RaiseRamp(int column) {
  TraceService("RaiseRamp", {column});
  for (int row : kRampRows) {
    MapTile* tile = MapTileAt(row, column);
    if (!tile) continue;
    tile->faceSprites[0] = RAMP_TOP_TEXTURE;
    AddFaceHeight(tile, 0, -48);
    AddFaceHeight(tile, 1, -32);
    u8* cell = HeightCell(row, column);
    // The height byte comes from vertex 0: vy -64 gives 4; the terrain byte is zeroed.
    cell[0] = static_cast<u8>(-static_cast<int>(tile->vertices[0].vy) >> 4);
    cell[1] = 0;
  }
}

// s - 1 less a sixteenth of it, rounded down: 48 gives 47 - 3 = 44, and 2 gives 0.
int EaseLandShift(int s) { return (s - 1) + ((-(s - 1)) >> 4); }

// 8 a frame above 512, 4 from 64, then the easing: from 3072, 320 frames reach 512.
int NextLandShift(int s) {
  if (s >= 512) return s - 8;
  if (s >= 64) return s - 4;
  return EaseLandShift(s);
}

void RunRisingLand(GameObject* o) {
  RisingLand* l = ObjectView<RisingLand>(o);
  switch (l->step) {
    case 0:
      // Waits while frames, counting up, stays negative.
      if (++l->frames < 0) break;
      gState.fieldDis = 1;
      l->sea = SpawnObject();
      l->sea->kind = KIND_SEA_SURFACE;
      l->sea = KeptObject(l->sea);  // lost to a full pool: no sea
      l->follow = SpawnObject();
      l->follow->kind = KIND_SPRITE_OBJECT;
      // The point the camera follows: with no room in the pool, a record of
      // this effect's own (only one rising land runs at a time).
      if (!KeptObject(l->follow)) {
        static GameObject ownFollowPoint;
        ownFollowPoint = GameObject{};
        ownFollowPoint.kind = KIND_SPRITE_OBJECT;
        l->follow = &ownFollowPoint;
      }
      l->frames = 0;
      battleEventBusy = 1;
      l->step = 1;
      break;
    case 1:
      PlaceAt(o, 15360, 3584, 7680);
      l->aimX = 19456;
      l->aimY = 512;
      l->aimZ = 3072;
      SaveCamera(&l->pose);
      l->shift = 3072;
      l->step = 2;
      break;
    case 2:
      SlideLand(o, l);
      break;
    case 3:
      // While fieldDis is set, all rows are drawn here; sub-step 2 of RaiseRamps clears it.
      if (gState.fieldDis) DrawLandRows(MapBounds.minRow, MapBounds.maxRow);
      l->step = 4;
      l->step2 = 0;
      l->counter = 0;
      break;
    case 4:
      if (gState.fieldDis) DrawLandRows(MapBounds.minRow, MapBounds.maxRow);
      RaiseRamps(o, l);
      break;
    default:
      EndRisingLand(o, l);
      break;
  }
  gState.sceneYaw = MapCamera.camRot.vy;
}

void RunSeaSurface(GameObject* o) {
  if (o->step == 0) {
    HideTileTexture();
    o->step = 1;
  }
  OtToken* ot = EventOt();
  if (!ot) return;
  // One pair of modes per display buffer, chosen by the active primitive buffer, so the pair
  // linked into the other buffer is left alone.
  DR_MODE* modes = gSeaModes[gPrimBuffer == &PrimBuffer[1] ? 1 : 0];
  const u16 page = GetTPage(0, 0, kSeaPageX, kSeaPageY);
  // Linked last-first: the window's mode, the squares, then the reset.
  SetDrawMode(&modes[1], 0, 0, page, nullptr);
  AddPrim(&ot[kSeaEntry], &modes[1]);
  for (int r = 0; r < kSeaRows; ++r)
    for (int c = 0; c < kSeaColumns; ++c)
      DrawSeaSquare(kSeaOrigin + c * kSeaSquare, kSeaY, kSeaOrigin + r * kSeaSquare, kSeaSquare, kSeaSquare);
  SetDrawMode(&modes[0], 0, 0, page, &kSeaTextureWindow);
  AddPrim(&ot[kSeaEntry], &modes[0]);
  MoveImage(&kSeaSource, kSeaPageX, kSeaPageY);
}

void RunRampRise(GameObject* o) {
  RampRise* r = ObjectView<RampRise>(o);
  const int column = r->x, row = r->z;
  switch (r->step) {
    case 0:
      for (int i = 0; i < 3; ++i) {
        // Copies the three sprites so the growing faces can narrow their slot rectangles without
        // changing the originals.
        SpriteRect[RAMP_SPRITE_SLOT + i] = SpriteRect[kRampSprites[i]];
        gSpriteCluts[RAMP_SPRITE_SLOT + i] = gSpriteCluts[kRampSprites[i]];
        gSpriteTpages[RAMP_SPRITE_SLOT + i] = gSpriteTpages[kRampSprites[i]];
      }
      // The first block appears once delay goes negative, on the 16th frame of step 1.
      r->delay = 15;
      r->step = 1;
      break;
    case 1: {
      r->delay = static_cast<s16>(r->delay - 1);
      if (r->delay >= 0) break;
      MapTile block = kRampBlockTemplate;
      for (int i = 0; i < 8; ++i) {
        // Finished blocks sit at the tile centre, 32 mesh units a tile, 48 up, each next one a row
        // lower.
        block.vertices[i].vx = static_cast<s16>(block.vertices[i].vx + column * 32 + 16);
        block.vertices[i].vy = static_cast<s16>(block.vertices[i].vy - 48);
        block.vertices[i].vz = static_cast<s16>(block.vertices[i].vz + row * 32 + 16);
      }
      for (int b = 0; b < r->blocks; ++b) {
        DrawTerrainTile(EventOt(), &block, 0);
        for (int i = 0; i < 8; ++i) block.vertices[i].vz = static_cast<s16>(block.vertices[i].vz - 32);
      }
      MapTile growing = kRampBlockTemplate;
      AddFaceHeight(&growing, 2, 32 - r->growth);
      // A random roll of -7..7 each frame; the growing block stands one row past the finished
      // ones, placed in world units of 256 a tile.
      const SVECTOR turn{0, 0, static_cast<s16>(ConsoleRand() % 15 - 7), 0};
      const SVECTOR at{static_cast<s16>(column * 256 + 128), 384, static_cast<s16>((row - r->blocks) * 256 + 128), 0};
      TransformTileVertices(growing.vertices, &turn, &at, growing.vertices);
      const s16 words[6] = {RAMP_SPRITE_SLOT, RAMP_SPRITE_SLOT + 1, 553, RAMP_SPRITE_SLOT + 2, 553, RAMP_SPRITE_SLOT};
      std::memcpy(growing.faceSprites, words, sizeof words);
      // The visible strip is half the growth wide, widening from the middle: growth 20 shows 10
      // texels from u + 6.
      const int half = r->growth / 2;
      SpriteRect[RAMP_SPRITE_SLOT].u = static_cast<u8>(SpriteRect[414].u + 16 - half);
      SpriteRect[RAMP_SPRITE_SLOT].w = static_cast<u8>(half);
      SpriteRect[RAMP_SPRITE_SLOT + 1].u = static_cast<u8>(SpriteRect[553].u + 16 - half);
      SpriteRect[RAMP_SPRITE_SLOT + 1].w = static_cast<u8>(half);
      SpriteRect[RAMP_SPRITE_SLOT + 2].w = static_cast<u8>(half);
      DrawTerrainTile(EventOt(), &growing, 0);
      // 2 a frame from 0 to 32 gives 17 frames a block; after the fourth block the real tiles are
      // raised and blocks becomes the 16-frame shake count.
      r->growth = static_cast<s16>(r->growth + 2);
      if (r->growth > 32) {
        r->growth = 0;
        if (++r->blocks >= 4) {
          RaiseRamp(column);
          r->blocks = 16;
          r->step = 2;
        }
      }
      break;
    }
    case 2: {
      const int n = r->blocks;
      // The shake's size follows n, which falls from 16 to 1.
      MapCamera.camPos.vz = static_cast<s16>(MapCamera.camPos.vz + ConsoleRand() % n - n / 2);
      if (--r->blocks <= 0) r->step = 3;
      break;
    }
    default:
      o->kind = 0;
      break;
  }
}

}  // namespace KS_EDITION_NS
