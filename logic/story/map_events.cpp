/*
 * At map set-up, spawns the event objects each map number needs and, for some maps, changes sprite
 * heights, tile data or the stage byte. When the game's primary state is one of the event scene
 * states, some maps get a different object or none. StepEventStage is a kind handler that moves
 * the shared stage byte on by one and frees its object.
 */
#include "logic/story/map_events.h"

#include "logic/stage/stage_grids.h"
#include "logic/core/game_state.h"
#include "logic/render/sprite_tables.h"
#include "logic/story/ambient_emitters.h"
#include "logic/story/rising_land.h"
#include "logic/story/row_shifter.h"
#include "logic/stage/scene_helpers.h"

namespace KS_EDITION_NS {

// Spawned anew at every set-up, for every map, and held here.
GameObject* gCameraDistanceEaser;

namespace {

// Event kinds that other parts of the map events own.
enum : u16 {
  kColumnSweep = 361,      // map 13 in a scene
  kCollapsingColumns = 288,
  kMovingHill = 670,
  kDrawbridgeSwitch = 399,
  kDrawbridge = 362,
  kFloodgateSwitch = 366,
  kFloodgate = 365,
  kLift = 357,
  kPlateSwitch26 = 347,
  kSwitchGates = 665,
  kSinkingFloor = 663,
  kPlateSwitch29 = 352,
  kSmokeSource = 300,
  kCollapsingEdge = 650,
  kSinkingPlatform = 651,
  kSinkingBridge = 652,
  kPropA = 256,
  kPropB = 258,
  kSluice = 657,
  kStillFlame = 661,
  kSinkingBlocks = 703,
};

constexpr u32 kEventSceneStates = 0x2030010;  // bits 4, 16, 17 and 25
constexpr u8 kStandingProp = 100;              // tile information of a standing scene prop

// Both overloads put y at 0; the second also places x and z.
GameObject* Spawn(u16 kind) { return SpawnAtPoint(kind, 0, 0, 0); }
GameObject* Spawn(u16 kind, int x, int z) { return SpawnAtPoint(kind, x, 0, z); }

void SetSpriteHeight(int id, u8 h) { SpriteRect[id].h = h; }

}  // namespace

// The < 26 test keeps the shift in range: primary 16 gives true, 5 gives false, and 40 gives false
// without shifting.
bool IsEventSceneState(u32 primary) { return primary < 26 && ((kEventSceneStates >> primary) & 1) != 0; }

void SetUpMapEvents() {
  gCameraDistanceEaser = Spawn(KIND_CAMERA_DISTANCE_EASER);
  const bool scene = IsEventSceneState(gState.primary);
  switch (gState.mapNum) {
    case 11:
      Spawn(kDrawbridgeSwitch);
      Spawn(KIND_RAIN);
      Spawn(kDrawbridge);
      Spawn(KIND_PUFF_SOURCE, 4704, 608);
      Spawn(KIND_PUFF_SOURCE, 3424, 2720);
      break;
    case 13:
      // In a scene state, the column sweep takes the place of the collapsing columns.
      Spawn(scene ? kColumnSweep : kCollapsingColumns);
      break;
    case 14:
      if (!scene) Spawn(kMovingHill);
      break;
    case 15:
      if (!scene) {
        RaiseRamp(7);
        RaiseRamp(14);
      }
      break;
    case 17:
      Spawn(kFloodgateSwitch);
      Spawn(kFloodgate);
      break;
    case 19:
      Spawn(kLift);
      break;
    case 26:
      Spawn(kPlateSwitch26);
      Spawn(kDrawbridge);
      break;
    case 27:
      Spawn(kSwitchGates);
      break;
    case 28:
      Spawn(kSinkingFloor);
      for (int id : {594, 595, 596}) SetSpriteHeight(id, 24);
      if (gState.primary == 4 && gState.scene == 50) gState.mapEventBytes[MAP_EVENT_STAGE] = 1;
      break;
    case 29:
      Spawn(kPlateSwitch29);
      Spawn(kDrawbridge);
      break;
    case 32:
      SpawnAtPoint(kSmokeSource, 14848, 1728, 1024);
      Spawn(kCollapsingEdge);
      break;
    case 33:
      Spawn(kSinkingPlatform);
      break;
    case 35:
      Spawn(kSinkingBridge);
      break;
    case 36:
      if (!scene) {
        Spawn(kPropA, 1920, 1664);
        Spawn(kPropB, 1920, 1920);
        // Rows 6 and 7, column 7, are the tiles under the props at x 1920 (7 × 256 + 128) and z
        // 1664 and 1920 (rows 6 and 7 at +128).
        gTileUnitMap[6 * TILE_UNIT_ROW_BYTES + 7 * 2 + 1] = kStandingProp;
        gTileUnitMap[7 * TILE_UNIT_ROW_BYTES + 7 * 2 + 1] = kStandingProp;
      }
      break;
    case 38: {
      Spawn(kSluice);
      constexpr s16 kFlames[7][3] = {{5248, 384, 2944}, {4736, 384, 3200}, {4480, 384, 3200}, {3328, 768, 512},
                                     {2816, 768, 768},  {768, 768, 3328},  {256, 768, 3584}};
      for (const auto& f : kFlames) SpawnAtPoint(kStillFlame, f[0], f[1], f[2]);
      break;
    }
    case 39:
      if (!scene) {
        // The shifter is prepared before its object is spawned.
        PrepareRowShifter();
        Spawn(KIND_ROW_SHIFTER);
      }
      break;
    case 40:
      Spawn(kSinkingBlocks);
      for (int id : {632, 633}) SetSpriteHeight(id, 40);
      break;
    case 42:
      Spawn(KIND_PUFF_SOURCE, 608, 2464);
      Spawn(KIND_PUFF_SOURCE, 4960, 864);
      Spawn(KIND_PUFF_SOURCE, 4512, 3744);
      break;
    default:
      break;
  }
}

void StepEventStage(GameObject* o) {
  // The byte is a u8, so 255 wraps to 0.
  ++gState.mapEventBytes[MAP_EVENT_STAGE];
  o->kind = 0;
}

void RunEventMarker(GameObject*) {}

}  // namespace KS_EDITION_NS
