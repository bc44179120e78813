/*
 * Swaps blocks of live tiles on map 39 with their stashed alternates, raises the new tiles into
 * place, and writes their heights. PrepareRowShifter applies the first stage at set-up without
 * animation. RunRowShifter waits on the stage byte, takes the camera and swaps a block. It then
 * raises the block one level per frame while the old tiles are still drawn from the alternate
 * columns, commits the heights and eases the camera back. RunRowShifterScene plays the first stage
 * the same way, with an anchor object that the camera follows. Both runners share MapCamera and
 * battleEventBusy, and both need the same order: swap, then raise, then commit.
 */
#include "logic/story/row_shifter.h"

#include <cstring>

#include "host/gte/gte.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/core/service_trace.h"
#include "logic/render/map_camera.h"
#include "logic/render/terrain.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/mesh_heights.h"
#include "logic/story/switch_event_common.h"
#include "logic/story/terrain_events.h"
#include "logic/story/terrain_particles.h"

namespace KS_EDITION_NS {

namespace {

// Passed to TerrainCode with each new top texture word in SwapStashBlock to get the cell's terrain
// byte.
constexpr int kShifterTerrainMap = 39;  // the texture-to-terrain rule of the map

// Inclusive column and row ranges of live tiles.
struct ShiftBlock {
  // Inclusive on both ends. SwapStashBlock and SpawnBlockDust take half-open ranges, so the
  // wrappers below pass c1 + 1 and r1 + 1.
  int c0, c1, r0, r1;
};
constexpr ShiftBlock kBlockA{19, 23, 5, 13}, kBlockB{15, 18, 7, 13}, kBlockC{0, 3, 0, 3}, kBlockD{0, 6, 4, 13};
constexpr ShiftBlock kBlockE{9, 11, 0, 3}, kBlockF{12, 14, 0, 9}, kBlockG{15, 18, 0, 6}, kBlockH{19, 23, 0, 4};
constexpr ShiftBlock kBlockI{7, 11, 4, 10}, kBlockJ{11, 14, 11, 11};
constexpr ShiftBlock kSceneAlternates{0, 6, 0, SHIFTER_ROWS - 1};  // C and D with columns 4..6 of rows 0..3

// Stages 2 and 3 belong to RunRowShifter. The rise and fall blocks are the two halves of the first
// stage, which the scene animates and PrepareRowShifter applies at once.
constexpr ShiftBlock kStage2[] = {kBlockE, kBlockF, kBlockG, kBlockH};
constexpr ShiftBlock kStage3[] = {kBlockI, kBlockJ};
constexpr ShiftBlock kSceneRise[] = {kBlockA, kBlockB};
constexpr ShiftBlock kSceneFall[] = {kBlockC, kBlockD};

constexpr u16 kSoundPrepare = 0x1320, kSoundPlay = 0x0320, kSoundSettle = 0x0031;

// Columns outer, rows inner. columnOffset picks live (0) or alternate (SHIFTER_LIVE_COLUMNS)
// tiles, while fn still gets the live column. Tiles that MapTileAt does not return are skipped.
template <class Fn>
void ForTiles(const ShiftBlock& b, int columnOffset, Fn fn) {
  for (int c = b.c0; c <= b.c1; ++c)
    for (int r = b.r0; r <= b.r1; ++r)
      if (MapTile* t = MapTileAt(r, c + columnOffset)) fn(t, r, c);
}

template <std::size_t N>
void RaiseBlocks(const ShiftBlock (&blocks)[N], int columnOffset, int n) {
  // A negative height step raises a tile, since LineUpAlternates lowers tiles with a positive one.
  // n is in the same units as SHIFTER_DROP.
  for (const ShiftBlock& b : blocks) ForTiles(b, columnOffset, [n](MapTile* t, int, int) { AddTileHeight(t, -n); });
}
template <std::size_t N>
void SwapBlocks(const ShiftBlock (&blocks)[N]) {
  for (const ShiftBlock& b : blocks) SwapStashBlock(b.c0, b.r0, b.c1 + 1, b.r1 + 1);
}
template <std::size_t N>
void DustBlocks(const ShiftBlock (&blocks)[N]) {
  for (const ShiftBlock& b : blocks) SpawnBlockDust(b.c0, b.r0, b.c1 + 1, b.r1 + 1);
}
template <std::size_t N>
void DrawAlternates(const ShiftBlock (&blocks)[N]) {
  // Draws the old tiles, now parked in the alternate columns, into the event table each frame, so
  // they stay visible while the swapped-in tiles rise from below.
  for (const ShiftBlock& b : blocks)
    ForTiles(b, SHIFTER_LIVE_COLUMNS, [](MapTile* t, int, int) { DrawTerrainTile(EventOt(), t, 0); });
}
// The new heights of a block go into the height map.
template <std::size_t N>
void CommitBlocks(const ShiftBlock (&blocks)[N]) {
  for (const ShiftBlock& b : blocks)
    ForTiles(b, 0, [](MapTile* t, int r, int c) {
      // The byte is minus the first vertex's vy, shifted right by 4: a vy of -256 gives 16. This
      // must run after the raising ends, because SwapStashBlock wrote the heights of the
      // still-sunken tiles.
      HeightCell(r, c)[0] = static_cast<u8>(-static_cast<int>(t->vertices[0].vy) >> 4);
      ComputeTileHeight(r, c);
    });
}

// Every alternate 896 units back along x, onto its live tile, and down 16
// levels.
void LineUpAlternates() {
  // Needed before any swap. The shift puts each alternate over its live tile, so a record swapped
  // into the live column draws in place.
  for (int r = 0; r < SHIFTER_ROWS; ++r)
    for (int c = SHIFTER_LIVE_COLUMNS; c < 2 * SHIFTER_LIVE_COLUMNS; ++c)
      if (MapTile* t = MapTileAt(r, c)) {
        ShiftTileXZ(t, -SHIFTER_ALTERNATE_X, 0);
        AddTileHeight(t, SHIFTER_DROP);
      }
}

void EaseDistance(int target, int shift) { EaseField32(&MapCamera.camZoom.vz, target, shift); }

void MaskAngles() {
  // Keeps only the low 12 bits, bringing both angles into 0..4095 before the pose is saved.
  MapCamera.camRot.vx = static_cast<s16>(MapCamera.camRot.vx & 0xFFF);
  MapCamera.camRot.vy = static_cast<s16>(MapCamera.camRot.vy & 0xFFF);
}

// The look at a stage's block: yaw toward `yaw`, distance 640, pitch 512.
void FrameStage(int x, int y, int z, int yaw) {
  EaseLookAt(x, y, z, 3);
  EaseField16(&MapCamera.camRot.vy, yaw, 2);
  EaseDistance(640, 2);
  EaseField16(&MapCamera.camRot.vx, 512, 2);
}

// Pitch nodding round 512 as the counter runs.
s16 NoddingPitch(int counter) { return static_cast<s16>(512 + ((rsin(counter * 16) * 256) >> 12)); }

// RunRowShifter waits for this byte to reach 2 and 3. It writes the byte only to turn a value of 0
// or 1 into 1.
u8& StageByte() { return gState.mapEventBytes[MAP_EVENT_STAGE]; }

// Takes the camera for a stage.
void TakeCamera(RowShifterObject* s) {
  // The angles are masked before SaveCamera, so the saved pose holds 0..4095 angles.
  MaskAngles();
  SaveCamera(&s->pose);
  IssueSoundCommand(kSoundPrepare);
  // Stays 1 until GiveCameraBack, which also clears the map's busy byte.
  battleEventBusy = 1;
}

void GiveCameraBack(RowShifterObject* s) {
  RestoreCamera(&s->pose);
  battleEventBusy = 0;
  gState.mapEventBytes[MAP_EVENT_BUSY] = 0;
}

}  // namespace

// Three copies through a record on the stack. a and b must be distinct records.
void SwapMapTiles(MapTile* a, MapTile* b) {
  MapTile t;
  std::memcpy(&t, a, sizeof t);
  std::memcpy(a, b, sizeof t);
  std::memcpy(b, &t, sizeof t);
}

// Half-open ranges: c0 == c1 or r0 == r1 touches nothing. A pair where either tile is missing is
// skipped, and its height cell is left as it was.
void SwapStashBlock(int c0, int r0, int c1, int r1) {
  for (int c = c0; c < c1; ++c)
    for (int r = r0; r < r1; ++r) {
      MapTile* live = MapTileAt(r, c);
      MapTile* alternate = MapTileAt(r, c + SHIFTER_LIVE_COLUMNS);
      if (!live || !alternate) continue;
      SwapMapTiles(alternate, live);
      u8* cell = HeightCell(r, c);
      cell[0] = static_cast<u8>(-static_cast<int>(live->vertices[0].vy) >> 4);
      cell[1] = static_cast<u8>(TerrainCode(kShifterTerrainMap, live->faceSprites[0]));
      ComputeTileHeight(r, c);
    }
}

void SpawnBlockDust(int c0, int r0, int c1, int r1) {
  for (int c = c0; c < c1; ++c)
    for (int r = r0; r < r1; ++r) {
      MapTile* tile = MapTileAt(r, c);
      if (!tile) continue;
      const s16 top = tile->faceSprites[0];
      if (top >= 451 && top <= 453) continue;  // water raises no dust
      GameObject* o = SpawnObject();
      o->kind = KIND_TILE_DUST;
      TileDust* d = ObjectView<TileDust>(o);
      // The dust starts over the tile's centre, so column 3 gives x = 3*256 + 128 = 896. Its y is
      // fixed at 128 whatever the tile's level.
      d->x = static_cast<s16>(c * 256 + 128);
      d->y = 128;
      d->z = static_cast<s16>(r * 256 + 128);
      d->tile = tile;
    }
}

// Applies the scene's stage with no drawing or easing. The alternates of A and B, and all
// alternates of columns 0..6, are lifted back by the drop, so after the swaps the new tiles of A
// to D sit at full height.
void PrepareRowShifter() {
  TraceService("PrepareRowShifter", {});
  LineUpAlternates();
  RaiseBlocks(kSceneRise, SHIFTER_LIVE_COLUMNS, SHIFTER_DROP);
  ForTiles(kSceneAlternates, SHIFTER_LIVE_COLUMNS, [](MapTile* t, int, int) { AddTileHeight(t, -SHIFTER_DROP); });
  SwapBlocks(kSceneRise);
  SwapBlocks(kSceneFall);
}

void RunRowShifter(GameObject* o) {
  RowShifterObject* s = ObjectView<RowShifterObject>(o);
  SVECTOR& rot = MapCamera.camRot;
  switch (s->step) {
    case 0:
      // At stage 0 or 1, the first stage counts as done and the shifter waits for stage 2. From
      // stage 2 up, stage 2 is applied at once; from stage 3, stage 3 is applied too and the
      // object ends.
      if (StageByte() <= 1) {
        StageByte() = 1;
        s->step = 12;
        break;
      }
      RaiseBlocks(kStage2, SHIFTER_LIVE_COLUMNS, SHIFTER_DROP);
      SwapBlocks(kStage2);
      s->step = 18;
      if (StageByte() > 2) {
        RaiseBlocks(kStage3, SHIFTER_LIVE_COLUMNS, SHIFTER_DROP);
        SwapBlocks(kStage3);
        o->kind = 0;
      }
      break;
    case 12:
      if (StageByte() < 2) break;
      s->step = 13;
      s->step2 = 0;
      TakeCamera(s);
      break;
    case 13:
      if (s->step2 == 0) {
        // 48 frames (counter 1..48) of easing toward the stage 2 block before the swap.
        FrameStage(4096, 256, 768, 3072);
        if (++s->counter > 47) {
          s->step2 = 1;
          s->counter = 0;
        }
      } else {
        // After the swap, the live tiles are the alternates, still 256 below.
        SwapBlocks(kStage2);
        DustBlocks(kStage2);
        s->step = 14;
        s->counter = 0;
      }
      break;
    case 14:
      DrawAlternates(kStage2);
      rot.vy = static_cast<s16>(rot.vy - 6);
      rot.vx = NoddingPitch(s->counter);
      // One level per frame for 256 frames matches SHIFTER_DROP. The tiles end where the at-once
      // path in step 0 puts them.
      RaiseBlocks(kStage2, 0, 1);
      ++s->counter;
      if (s->counter == 30) IssueSoundCommand(kSoundPlay);
      if (s->counter > 255) {
        s->step = 15;
        s->counter = 0;
        IssueSoundCommand(kSoundSettle);
      }
      break;
    case 15:
      DrawAlternates(kStage2);
      ++s->counter;
      if (s->counter <= 127) {
        // Steps 14 and 15 turn the yaw 6 a frame over 256 + 128 frames, 2304 in all.
        rot.vy = static_cast<s16>(rot.vy - 6);
        break;
      }
      // Heights are written only now that the raising has finished.
      CommitBlocks(kStage2);
      s->step = 16;
      s->counter = 0;
      s->pose.yaw = UnwrapAngleNear(rot.vy, s->pose.yaw);
      rot.vy = static_cast<s16>(rot.vy - 6);
      break;
    case 16:
    // Shared by both stages: 32 frames of easing back to the saved pose, then step 16 becomes 17
    // and step 22 becomes 23.
    case 22:
      EaseCamera(&s->pose, 3);
      if (++s->counter >= 32) {
        s->step = static_cast<u16>(s->step + 1);
        s->counter = 0;
      }
      break;
    case 17:
    case 23:
      // Step 17 leads to 18, which waits for stage 3. Step 23 leads to 24, which the default
      // leaves idle.
      GiveCameraBack(s);
      s->step = static_cast<u16>(s->step + 1);
      break;
    case 18:
      if (StageByte() < 3) break;
      s->step = 19;
      s->step2 = 0;
      TakeCamera(s);
      // The stage 3 alternates get 64 levels here and 192 more, one a frame, in step 20: 64 + 192
      // = 256, the full SHIFTER_DROP.
      RaiseBlocks(kStage3, SHIFTER_LIVE_COLUMNS, 64);
      break;
    case 19:
      if (s->step2 == 0) {
        FrameStage(2304, 512, 1792, 1792);
        if (++s->counter >= 48) {
          s->step2 = 1;
          s->counter = 0;
        }
      } else {
        SwapBlocks(kStage3);
        DustBlocks(kStage3);
        s->step = 20;
        s->counter = 0;
      }
      break;
    case 20:
      DrawAlternates(kStage3);
      RaiseBlocks(kStage3, 0, 1);
      ++s->counter;
      rot.vy = static_cast<s16>(rot.vy - 6);
      rot.vx = 512;
      if (s->counter == 20) IssueSoundCommand(kSoundPlay);
      if (s->counter == 192) {
        s->step = 21;
        s->counter = 0;
        IssueSoundCommand(kSoundSettle);
      }
      break;
    case 21:
      DrawAlternates(kStage3);
      if (++s->counter > 127) {
        CommitBlocks(kStage3);
        s->step = 22;
        s->counter = 0;
      }
      break;
    default:
      break;  // 24: idle until the map's objects are cleared
  }
}

void RunRowShifterScene(GameObject* o) {
  RowShifterObject* s = ObjectView<RowShifterObject>(o);
  SVECTOR& rot = MapCamera.camRot;
  // Counts frames of the current sub-step. It is true on the frames-th call and resets the counter
  // then, so after(24) is true on the 24th frame.
  auto after = [s](int frames) {
    if (++s->counter < frames) return false;
    s->counter = 0;
    return true;
  };
  switch (s->step) {
    case 0: {
      LineUpAlternates();
      GameObject* anchor = KeptObject(SpawnObject());
      if (!anchor) {
        // The point the camera follows: with no room in the pool, a record
        // of this scene's own (only one runs at a time).
        static GameObject ownFollowPoint;
        anchor = &ownFollowPoint;
        *anchor = GameObject{};
      }
      anchor->kind = KIND_SPRITE_OBJECT;
      s->anchor = anchor;
      IssueSoundCommand(kSoundPrepare);
      s->step = 2;
      s->step2 = 0;
      rot.vx = static_cast<s16>(rot.vx & 0xFFF);
      // Sets the top four bits: a masked yaw of 512 becomes 0xF200, which reads as the s16 -3584.
      // The ease in step 2 then moves it toward 512.
      rot.vy = static_cast<s16>(rot.vy | 0xF000);
      SaveCamera(&s->pose);
      anchor->x = 4096;
      anchor->y = 256;
      anchor->z = 2816;
      // The camera follows the anchor until step 6 clears followActor.
      gState.followActor = anchor;
      battleEventBusy = 1;
      break;
    }
    case 2:
      if (s->step2 == 0) {
        EaseField16(&rot.vy, 512, 2);
        EaseDistance(512, 2);
        EaseField16(&rot.vx, 384, 2);
        if (after(24)) s->step2 = 1;
      } else {
        SwapBlocks(kSceneRise);
        DustBlocks(kSceneRise);
        IssueSoundCommand(kSoundPlay);
        s->step = 3;
        s->step2 = 0;
        s->counter = 0;
      }
      break;
    case 3:
      DrawAlternates(kSceneRise);
      if (s->step2 == 0) {
        // 192 + 64 frames of one-level raises give the full 256 levels of the drop.
        RaiseBlocks(kSceneRise, 0, 1);
        if (after(192)) s->step2 = 1;
      } else if (s->step2 == 1) {
        RaiseBlocks(kSceneRise, 0, 1);
        EaseField16(&rot.vy, -512, 4);
        if (after(64)) s->step2 = 2;
      } else {
        ShakeCameraY(&s->shake, ConsoleRand() % 4);
        if (after(32)) {
          CommitBlocks(kSceneRise);
          s->step = 4;
        }
      }
      break;
    case 4:
      s->step = 5;
      s->step2 = 0;
      break;
    case 5:
      // Draws the alternates of columns 0..6 in every row, which covers C, D and columns 4..6 of
      // rows 0..3.
      ForTiles(kSceneAlternates, SHIFTER_LIVE_COLUMNS, [](MapTile* t, int, int) { DrawTerrainTile(EventOt(), t, 0); });
      if (s->step2 == 0) {
        s->anchor->x = 512;
        s->anchor->y = 512;
        s->anchor->z = 1792;
        ShakeCameraY(&s->shake, ConsoleRand() % 8);
        EaseField16(&rot.vy, 1792, 2);
        EaseDistance(512, 2);
        EaseField16(&rot.vx, 512, 2);
        if (after(48)) {
          SwapBlocks(kSceneFall);
          // The half-open range 0..7 by 0..14 is the same tile set as kSceneAlternates, not only C
          // and D.
          SpawnBlockDust(0, 0, 7, 14);
          s->step2 = 1;
        }
      } else if (s->step2 == 1) {
        ShakeCameraY(&s->shake, ConsoleRand() % 8);
        RaiseBlocks(kSceneFall, 0, 1);
        rot.vy = static_cast<s16>(rot.vy - 6);
        rot.vx = NoddingPitch(s->counter);
        if (after(256)) s->step2 = 2;
      } else if (after(128)) {
        CommitBlocks(kSceneFall);
        s->step = 6;
      }
      break;
    case 6:
    case 7:
    case 8:
      // The first entry moves to step 8, so masking and releasing the follow target happen once.
      if (s->step != 8) {
        s->step = 8;
        MaskAngles();
        gState.followActor = nullptr;
      }
      EaseCamera(&s->pose, 3);
      // The anchor tracks the easing look point, keeping the camera's follow target in step with
      // the pose.
      s->anchor->x = s->pose.lookX;
      s->anchor->y = s->pose.lookY;
      s->anchor->z = s->pose.lookZ;
      if (after(32)) s->step = 9;
      break;
    default:
      // Reached at step 9 after 32 frames in step 8. The saved pose is restored exactly and the
      // object ends.
      RestoreCamera(&s->pose);
      o->kind = 0;
      break;
  }
  // Written every frame, including the frame on which the object ends.
  gState.sceneYaw = rot.vy;
}

}  // namespace KS_EDITION_NS
