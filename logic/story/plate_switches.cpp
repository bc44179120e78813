/*
 * Runs the pressure-plate events and the event camera swing as step machines called once per
 * frame. Both plate switches poll the shared eventStage byte: they raise it to 2 once the plate
 * has sunk, then wait for 3 before easing the camera back to the pose they saved. RunPlateSwitch
 * hands the swing and the sink to a spawned CameraSwing and polls SwingFinished, while the bridge
 * switch eases and sinks the plate itself. battleEventBusy stays set from the start of the swing
 * until the ease-back ends.
 */
#include "logic/story/plate_switches.h"

#include "logic/stage/stage_grids.h"
#include "logic/stage/turn_words.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/tile_height.h"
#include "logic/sound/sound_driver.h"
#include "logic/stage/mesh_heights.h"

namespace KS_EDITION_NS {

namespace {

constexpr s16 kSwingYaw = 1536;
constexpr s16 kSwingPitch = 384;
constexpr s32 kSwingDistance = 384;
constexpr s16 kPlateSwingFrames = 48;
constexpr s16 kPlateSettleFrames = 32;
constexpr s16 kPlateEaseBackFrames = 32;

// The two tiles before map 11's bridge, closed until it lands.
constexpr int kMap11ClosedRows[] = {3, 4};
constexpr int kMap11ClosedColumn = 8;
constexpr u8 kPlateBlockedTerrain = 9;

struct PlateRow {
  int map;
  u16 kind;
  int row, column;  // the plate
  int swingX, swingZ;
};
// swingX and swingZ put the plate's tile into world units, with the column and row in the high
// byte: 8960 is 35 << 8 and 2048 is 8 << 8, matching map 26's plate at row 8, column 35. The
// map-11 row has no swing point.
constexpr PlateRow kPlateTable[] = {
    {26, KIND_PLATE_SWITCH_26, 8, 35, 8960, 2048},
    {29, KIND_PLATE_SWITCH_29, 12, 18, 4608, 3072},
    {11, KIND_BRIDGE_PLATE_SWITCH, 1, 11, 0, 0},
};

// Any kind other than 352 takes map 26's row.
const PlateRow& PlateOfKind(u16 kind) { return kind == KIND_PLATE_SWITCH_29 ? kPlateTable[1] : kPlateTable[0]; }

u8& PlateStage() { return gState.mapEventBytes[MAP_EVENT_STAGE]; }

void FreePlateSwitch(GameObject* o) { o->kind = 0; }

// The sink of a plate by `delta` units, its height byte following.
void SinkPlate(int row, int column, int delta) {
  AddFaceHeight(MapTileAt(row, column), 0, delta);
  RefreshTileHeightByte(row, column);
}

// Once the bridge is down: the yaw masked, the saved yaw brought within half
// a turn of it, then 32 frames of easing back, the pose restored and the
// camera and actionCheck given back.
void StartPlateEaseBack(PlateSwitch* s) {
  // The mask must come before UnwrapAngleNear, which picks the saved yaw's equivalent nearest a
  // yaw in 0..4095.
  MapCamera.camRot.vy &= 0xFFF;
  s->pose.yaw = UnwrapAngleNear(MapCamera.camRot.vy, s->pose.yaw);
  s->frames = kPlateEaseBackFrames;
}

void PlateEaseBack(PlateSwitch* s) {
  EaseCamera(&s->pose, 2);
  // The count reaches 0 on the 32nd call. Only then is the exact saved pose restored and the
  // switch freed.
  if (--s->frames != 0) return;
  RestoreCamera(&s->pose);
  battleEventBusy = 0;
  gState.mapEventBytes[MAP_EVENT_ACTION_CHECK] = 0;
  FreePlateSwitch(AsObject(s));
}

}  // namespace

// The first row for the map wins. When the result is false, the outputs are left untouched.
bool PlateTileOf(int map, int* row, int* column) {
  for (const PlateRow& p : kPlateTable)
    if (p.map == map) {
      *row = p.row;
      *column = p.column;
      return true;
    }
  return false;
}

void RunEventCameraSwing(GameObject* o) {
  CameraSwing* s = ObjectView<CameraSwing>(o);
  MapCameraState& c = MapCamera;
  const int row = static_cast<u16>(s->z) >> 8, column = static_cast<u16>(s->x) >> 8;
  switch (s->step) {
    case 0:
      c.camRot.vy &= 0xFFF;
      s->targetYaw = kSwingYaw;
      s->frames = kPlateSwingFrames;
      // y is read once, so the look-at point is the plate's top before it sinks.
      s->y = TileHeightAt(row, column);
      IssueSoundCommand(PrepareXaWord(XA_PLATE));
      s->step = 1;
      return;
    case 1:
      EaseLookAt(s->x, s->y, s->z, 3);
      EaseField16(&c.camRot.vy, s->targetYaw, 3);
      EaseField16(&c.camRot.vx, kSwingPitch, 3);
      EaseField32(&c.camZoom.vz, kSwingDistance, 3);
      if (--s->frames != 0) return;
      s->sinkFrames = 4;
      c.camRot.vy = s->targetYaw;
      c.camRot.vx = kSwingPitch;
      IssueSoundCommand(PlayXaWord(XA_PLATE));
      s->step = 2;
      return;
    case 2:
      // Sinking 4 units a frame for 4 frames moves the top 16 units, one level. The bridge switch
      // reaches the same 16 units with 8 units over 2 frames.
      SinkPlate(row, column, 4);
      if (--s->sinkFrames != 0) return;
      s->sinkFrames = kPlateSettleFrames;
      s->step = 3;
      return;
    case 3:
      if (--s->sinkFrames == 0) s->step = SWING_DONE_STEP;
      return;
    // Any step past 3, SWING_DONE_STEP included, frees the swing on its next run. A spawner must
    // therefore see SwingFinished while that step still holds.
    default:
      FreePlateSwitch(o);
      return;
  }
}

void RunPlateSwitch(GameObject* o) {
  PlateSwitch* s = ObjectView<PlateSwitch>(o);
  switch (s->step) {
    case 0:
      s->step = 1;
      if (PlateStage() != 0) FreePlateSwitch(o);  // the event is over: the drawbridge lays the final shape
      return;
    case 1: {
      if (PlateStage() != 1) return;
      // The pose is saved before the swing is spawned, because the swing never gives the camera
      // back.
      SaveCamera(&s->pose);
      const PlateRow& p = PlateOfKind(s->kind);
      GameObject* swing = SpawnObject();
      swing->kind = KIND_EVENT_CAMERA_SWING;
      swing->x = static_cast<s16>(p.swingX);
      swing->z = static_cast<s16>(p.swingZ);
      s->swing = swing;
      battleEventBusy = 1;
      s->step = 2;
      return;
    }
    case 2:
      if (SwingFinished(s->swing)) s->step = 3;
      return;
    case 3:
      PlateStage() = 2;  // the drawbridge falls
      s->step = 4;
      return;
    case 4:
      if (PlateStage() != 3) return;
      StartPlateEaseBack(s);
      s->step = 5;
      return;
    case 5:
      PlateEaseBack(s);
      return;
    default:
      return;
  }
}

void RunBridgePlateSwitch(GameObject* o) {
  PlateSwitch* s = ObjectView<PlateSwitch>(o);
  MapCameraState& c = MapCamera;
  const PlateRow& p = kPlateTable[2];
  switch (s->step) {
    case 0:
      // These tiles are blocked on every set-up, before the eventStage check that may free the
      // switch.
      for (int row : kMap11ClosedRows) {
        HeightCell(row, kMap11ClosedColumn)[1] = kPlateBlockedTerrain;
        if (MapTile* tile = MapTileAt(row, kMap11ClosedColumn)) tile->heightLevel = kPlateBlockedTerrain;
      }
      s->step = 1;
      if (PlateStage() != 0) FreePlateSwitch(o);
      return;
    case 1:
      if (PlateStage() != 1) return;
      s->frames = kPlateSwingFrames;
      c.camRot.vy &= 0xFFF;
      SaveCamera(&s->pose);
      battleEventBusy = 1;
      IssueSoundCommand(PrepareXaWord(XA_PLATE));
      s->step = 2;
      return;
    case 2:
      // Step 2 runs once and then falls into the first eased frame, so that frame counts toward
      // the 48.
      c.camRot.vy &= 0xFFF;
      s->targetYaw = kSwingYaw;
      s->step = 3;
      [[fallthrough]];
    case 3:
      // Toward the look-at term of the plate's top.
      EaseField16(&c.camPos.vx, -368, 2);
      EaseField16(&c.camPos.vz, -32, 2);
      EaseField16(&c.camPos.vy, 64, 2);
      EaseField16(&c.camRot.vy, s->targetYaw, 2);
      EaseField16(&c.camRot.vx, kSwingPitch, 2);
      EaseField32(&c.camZoom.vz, kSwingDistance, 2);
      if (--s->frames != 0) return;
      c.camRot.vy = s->targetYaw;
      c.camRot.vx = kSwingPitch;
      s->sinkFrames = 2;
      IssueSoundCommand(PlayXaWord(XA_PLATE));
      s->step = 4;
      return;
    case 4:
      SinkPlate(p.row, p.column, 8);
      c.camPos.vy = static_cast<s16>(c.camPos.vy + 8);  // the view follows the plate
      if (--s->sinkFrames != 0) return;
      s->sinkFrames = kPlateSettleFrames;
      s->step = 5;
      return;
    case 5:
      // Unlike the map 26 and 29 switches, this switch sets eventStage 2 only after its own
      // 32-frame settle.
      if (--s->sinkFrames != 0) return;
      PlateStage() = 2;
      s->step = 6;
      return;
    case 6:
      if (PlateStage() != 3) return;
      StartPlateEaseBack(s);
      s->step = 7;
      return;
    case 7:
      PlateEaseBack(s);
      return;
    default:
      return;
  }
}

}  // namespace KS_EDITION_NS
