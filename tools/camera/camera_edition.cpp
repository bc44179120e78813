// ks-camera, the edition side: a battle fixture of the size asked, the
// object under test, and the object pass run frame by frame.
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "host/start/pad.h"
#include "logic/stage/battle_maps.h"
#include "logic/battle/turn_controller.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_cursor.h"
#include "logic/render/map_effects.h"
#include "logic/render/projectile.h"
#include "logic/render/unit_jump.h"
#include "logic/units/save_file.h"
#include "logic/text/messages.h"
#include "tools/battlefixture/battle_fixture.h"
#include "tools/camera/camera_tool.h"

namespace KS_EDITION_NS {

namespace {

// Far more frames than any object here lives: a run that reaches it
// reports the object as never ending.
constexpr int kFrameLimit = 5000;

// Runs one battle-map object, or the arc solver, on its own for the camera tool. Each mode loads a
// small fixture battle, sets the globals its object reads, spawns the object and runs the object
// pass once per frame, printing a line each frame. A run ends when the object's kind drops to 0,
// or fails once kFrameLimit frames pass. NewFrame resets the primitive buffer and its ordering
// table, and the intro and flare modes call it before each pass.
void NewFrame() {
  gPrimBuffer = &PrimBuffer[0];
  ClearOTag(gPrimBuffer->ot, FRAME_OT_SIZE);
  gPrimCount = 0;
}

// A flat map of rows x columns at `height`.
bool LoadFlatMap(BattleFixture& f, int rows, int columns, int height) {
  // Every cell is written as "0^height", so rows 2, columns 3, height 0 gives the line "0^0 0^0
  // 0^0" twice. A bad map prints the fixture's error and returns false.
  std::string text;
  const std::string cell = "0^" + std::to_string(height);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) text += (c ? " " : "") + cell;
    text += "\n";
  }
  if (f.Load(text)) return true;
  std::fprintf(stderr, "ks-camera: %s\n", f.Error().c_str());
  return false;
}

void SetCamera(int pitch, int yaw, int zoom) {
  MapCamera.camRot.vx = static_cast<s16>(pitch);
  MapCamera.camRot.vy = static_cast<s16>(yaw);
  MapCamera.camZoom.vz = zoom;
}

// Only the kind is set here, so callers set position and view fields before the first RunObjects.
GameObject* Spawn(u16 kind) {
  GameObject* o = SpawnObject();
  o->kind = kind;
  return o;
}

int NeverEnded(const char* what) {
  std::fprintf(stderr, "ks-camera: the %s did not end within %d frames\n", what, kFrameLimit);
  return 1;
}

int RunIntro(const kscamera::Args& a) {
  BattleFixture f;
  if (!LoadFlatMap(f, 1, 1, 0)) return 1;
  gState.mapNum = static_cast<u8>(a.map);
  // Static, so the pointer stored in gMessageTable stays valid after RunIntro returns.
  static char name[] = "SYNTHETIC STAGE";
  gMessageTable.entry[1] = name;
  gState.messageTable = &gMessageTable.entry[1];
  SetCamera(384, a.yaw, 640);
  gInputLocked = 1;
  uiBusy = 0;
  battleEventBusy = 0;
  GameObject* intro = Spawn(KIND_BATTLE_INTRO);
  const SVECTOR& rot = MapCamera.camRot;
  for (int frame = 1; frame <= kFrameLimit; ++frame) {
    NewFrame();
    // Circle counts as pressed only on frames listed by --press. With --press 3, frame 3 gets
    // PAD_CIRCLE and every other frame gets 0.
    gPadPressed = std::count(a.presses.begin(), a.presses.end(), frame) ? PAD_CIRCLE : 0;
    RunObjects();
    // The pool frees the object by clearing its kind. The end line then reports the camera and the
    // three flags the intro left behind.
    if (intro->kind == 0) {
      std::printf("end frame %d pitch %d yaw %d zoom %d locked %d ui %d event %d\n", frame, rot.vx, rot.vy,
                  MapCamera.camZoom.vz, gInputLocked, uiBusy, battleEventBusy);
      return 0;
    }
    std::printf("frame %d step %d pitch %d yaw %d zoom %d\n", frame, intro->step, rot.vx, rot.vy,
                MapCamera.camZoom.vz);
  }
  return NeverEnded("intro");
}

int RunShake(const kscamera::Args& a) {
  BattleFixture f;
  if (!LoadFlatMap(f, 1, 1, 0)) return 1;
  MapCamera.camZoom.vz = a.zoom;
  GameObject* shake = Spawn(KIND_CAMERA_SHAKE);
  // "weak" sets strength 1 and "strong" sets strength 0.
  ObjectView<CameraShake>(shake)->strength = a.weak ? 1 : 0;
  for (int frame = 1; frame <= kFrameLimit; ++frame) {
    RunObjects();
    if (shake->kind == 0) {
      std::printf("end frame %d zoom %d\n", frame, MapCamera.camZoom.vz);
      return 0;
    }
    std::printf("frame %d zoom %d\n", frame, MapCamera.camZoom.vz);
  }
  return NeverEnded("shake");
}

int RunCursor(const kscamera::Args& a) {
  BattleFixture f;
  if (!LoadFlatMap(f, a.rows, a.columns, 0)) return 1;
  gState.mapNum = static_cast<u8>(a.map);
  if (a.resume) {
    gState.primary = 23;
    gSavedMapObjects.cursorRow = static_cast<u8>(a.resumeRow);
    gSavedMapObjects.cursorColumn = static_cast<u8>(a.resumeColumn);
  }
  SetCamera(384, a.yaw, 640);
  gCursorHeldWord = 0;
  gCursorRepeat = 0;
  Spawn(KIND_MAP_CURSOR);
  int frame = 1;
  // A pad item's buttons are held on every one of its frames but count as pressed only on the
  // first, like a new press followed by a hold. The frame number goes up after each printed line.
  auto run = [&](u32 held, bool first) {
    gGatedPadHeld = held;
    gGatedPadPressed = first ? held : 0;
    RunObjects();
    std::printf("frame %d column %d row %d\n", frame++, mapCursorX, mapCursorZ);
  };
  // A first frame with no buttons lets the cursor settle, so pad items start at frame 2.
  run(0, false);
  for (const kscamera::PadItem& item : a.pad)
    for (int i = 0; i < item.frames; ++i) run(item.buttons, i == 0);
  return 0;
}

int RunArc(const kscamera::Args& a) {
  const ProjectileArc arc = SolveProjectileArc(a.arc[0], a.arc[1], a.arc[2], a.arc[3], PROJECTILE_GRAVITY, a.arc[4]);
  std::printf("frames %d step %d speed %d\n", arc.frames, arc.step, arc.verticalSpeed);
  return 0;
}

int RunJump(const kscamera::Args& a) {
  BattleFixture f;
  // Two tiles in one row: tile (0,0) at FROM and tile (0,1) at TO. For example, jump 0 2 gives
  // "0^0 0^2".
  const std::string map = "0^" + std::to_string(a.from) + " 0^" + std::to_string(a.to) + "\n";
  if (!f.Load(map)) {
    std::fprintf(stderr, "ks-camera: %s\n", f.Error().c_str());
    return 1;
  }
  GameObject* sprite = Spawn(KIND_SPRITE_OBJECT);
  sprite->x = 0x80;
  sprite->z = 0x80;
  // The sprite sits at the tile centre, with its height at FROM times 128. FROM 2 gives y 256.
  sprite->y = static_cast<s16>(a.from * 128);
  // The first call, with the target point, gives the printed start value. Later calls with 0, 0, 1
  // each advance one frame, and a nonzero result marks the last one.
  std::printf("start %d\n", StepUnitJump(sprite, 0x80, 0x180, 0));
  for (int frame = 1; frame <= kFrameLimit; ++frame) {
    const int last = StepUnitJump(sprite, 0, 0, 1);
    std::printf("frame %d x %d y %d\n", frame, sprite->x, sprite->y);
    if (last) {
      std::printf("end frames %d x %d y %d\n", frame, sprite->x, sprite->y);
      return 0;
    }
  }
  return NeverEnded("jump");
}

int RunFlareTool(const kscamera::Args& a) {
  BattleFixture f;
  if (!LoadFlatMap(f, 1, 1, a.height)) return 1;
  GameObject* flare = Spawn(static_cast<u16>(a.kind));
  flare->x = 0x80;
  flare->z = 0x80;
  flare->y = static_cast<s16>(a.height * 128);
  ObjectView<MapEffect>(flare)->childSprite = 212;
  effectDone = 0;
  for (int frame = 1; frame <= kFrameLimit; ++frame) {
    // effectDone becomes 1 before the pass of frame F and is never cleared again. With release 0
    // the flare is never released.
    if (a.release != 0 && frame == a.release) effectDone = 1;
    NewFrame();
    RunObjects();
    if (flare->kind == 0) {
      std::printf("end frame %d\n", frame);
      return 0;
    }
    const MapEffect* e = ObjectView<MapEffect>(flare);
    std::printf("frame %d step %d phase %d y %d size %d\n", frame, e->step, e->phase, e->y, e->size);
  }
  return NeverEnded("flare");
}

}  // namespace

int RunCameraTool(const kscamera::Args& a) {
  switch (a.mode) {
    case kscamera::Mode::kIntro: return RunIntro(a);
    case kscamera::Mode::kShake: return RunShake(a);
    case kscamera::Mode::kCursor: return RunCursor(a);
    case kscamera::Mode::kArc: return RunArc(a);
    case kscamera::Mode::kJump: return RunJump(a);
    case kscamera::Mode::kFlare: return RunFlareTool(a);
  }
  // Reached only for a mode value outside the enum, which gets the usage status.
  return 2;
}

}  // namespace KS_EDITION_NS
