// The flow, motion, animation, camera, object and sound instructions of the
// actor scripts. Each handler runs with the actor's `cmdState` and
// `cmdTimer` as the previous execution of the same instruction left them
// (cmdState is 0 on the first).
#include "logic/story/actor_ops.h"

#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/render/roster_sprites.h"
#include "logic/sound/sound_loaders.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/render/picture.h"
#include "logic/sound/sound_driver.h"
#include "logic/story/ambient_emitters.h"
#include "logic/story/actor_scripts.h"
#include "logic/story/script_tiles.h"

namespace KS_EDITION_NS {

namespace {

constexpr u16 KIND_WARP = 62;
constexpr u16 KIND_WARP_FOLLOWER = 131;
constexpr u16 KIND_FLASH_BURST = 205;
constexpr u16 kFlashFrames = 35;
constexpr u16 kEndSceneFrames = 49;
constexpr u32 kStoryRouterState = 15;
constexpr u16 kStopMusic = 3;
constexpr int kLookAtRaise = 256;  // the follower's height above the look-at point

s16 Low16(int v) { return static_cast<s16>(v); }

GameObject* SpriteObj(SpriteObject* s) { return AsObject(s); }

// A new object of `kind` whose link field points at the actor's sprite; the
// pool's dummy object when the pool is full (the instruction completes all
// the same).
LinkedEffect* SpawnLinkedTo(SpriteObject* sprite, u16 kind) {
  GameObject* o = SpawnObject();
  o->kind = kind;
  LinkedEffect* e = ObjectView<LinkedEffect>(o);
  e->link = SpriteObj(sprite);
  return e;
}

void SpawnScriptTile(u16 kind, s16 row) {
  GameObject* o = SpawnObject();
  o->kind = kind;
  ObjectView<ScriptTileObject>(o)->tableRow = row;
}

void StartWalk(SceneActor* a, SpriteObject* s, s16* target, int value, u8 walkMode) {
  *target = Low16(value);
  s->walkArrived = 0;
  a->walkMode = walkMode;
}

// The animation instructions restart the sequence unless that very
// animation of that very set already plays. The comparison is between the
// stored byte and the full value 2n, so n of 64 or more always restarts.
void ChooseAnim(SceneActor* a, SpriteObject* s, s16 n, u8 alt) {
  const int index = 2 * n;
  if (a->animIdx == index && a->usingAlt == alt) return;
  a->usingAlt = alt;
  a->animIdx = static_cast<s8>(index);
  s->animStarted = 0;
  s->animDone = 0;
}

// The frame wait of several instructions: counts down from the value set
// on the first execution; true when it reaches 0.
bool CountDown(SceneActor* a) { return --a->cmdTimer == 0; }

SVECTOR& CamRot() { return MapCamera.camRot; }
SVECTOR& CamPos() { return MapCamera.camPos; }

}  // namespace

// ---- flow and cues ----------------------------------------------------------

ActorStep WaitCue(SceneActor*, SpriteObject*, s16 arg) {
  return gState.sceneCue >= arg ? ActorStep::DONE : ActorStep::WAIT;
}

ActorStep WaitFrames(SceneActor* a, SpriteObject*, s16 arg) {
  if (a->cmdState == 0) {
    a->cmdTimer = static_cast<u16>(arg);  // 0 waits 65,536 frames
    a->cmdState = 1;
    return ActorStep::WAIT;
  }
  return CountDown(a) ? ActorStep::DONE : ActorStep::WAIT;
}

ActorStep Jump(SceneActor* a, SpriteObject*, s16 arg) {
  // cmdOff already points past this record.
  a->cmdOff = OffsetRecords(a->cmdOff, arg - 1);
  return ActorStep::DONE;
}

ActorStep SkipIfCue(SceneActor* a, SpriteObject*, s16 arg) {
  if (gState.sceneCue >= arg) a->cmdOff = OffsetRecords(a->cmdOff, 1);
  return ActorStep::DONE;
}

ActorStep RaiseCue(SceneActor*, SpriteObject*, s16 arg) {
  if (gState.sceneCue < arg) gState.sceneCue = arg;
  return ActorStep::DONE;
}

// ---- motion, position, facing, visibility -----------------------------------

ActorStep WalkToX(SceneActor* a, SpriteObject* s, s16 arg) { return StartWalk(a, s, &s->walkTargetX, arg, 0), ActorStep::DONE; }
ActorStep WalkToZ(SceneActor* a, SpriteObject* s, s16 arg) { return StartWalk(a, s, &s->walkTargetZ, arg, 0), ActorStep::DONE; }
ActorStep SlideToX(SceneActor* a, SpriteObject* s, s16 arg) { return StartWalk(a, s, &s->walkTargetX, arg, 1), ActorStep::DONE; }
ActorStep SlideToZ(SceneActor* a, SpriteObject* s, s16 arg) { return StartWalk(a, s, &s->walkTargetZ, arg, 1), ActorStep::DONE; }
ActorStep WalkByX(SceneActor* a, SpriteObject* s, s16 arg) { return StartWalk(a, s, &s->walkTargetX, s->x + arg, 0), ActorStep::DONE; }
ActorStep WalkByZ(SceneActor* a, SpriteObject* s, s16 arg) { return StartWalk(a, s, &s->walkTargetZ, s->z + arg, 0), ActorStep::DONE; }
ActorStep SlideByX(SceneActor* a, SpriteObject* s, s16 arg) { return StartWalk(a, s, &s->walkTargetX, s->x + arg, 1), ActorStep::DONE; }
ActorStep SlideByZ(SceneActor* a, SpriteObject* s, s16 arg) { return StartWalk(a, s, &s->walkTargetZ, s->z + arg, 1), ActorStep::DONE; }

ActorStep SetWalkStep(SceneActor*, SpriteObject* s, s16 arg) {
  s->walkStepX = s->walkStepZ = arg;
  return ActorStep::DONE;
}

ActorStep WaitArrival(SceneActor*, SpriteObject* s, s16) {
  // A walk to where the sprite already stands never starts, so the walker
  // never reports it; being idle on the target counts as arrived.
  const bool idleThere = s->walkState == 0 && s->x == s->walkTargetX && s->z == s->walkTargetZ;
  return s->walkArrived || idleThere ? ActorStep::DONE : ActorStep::WAIT;
}

ActorStep SnapToTarget(SceneActor*, SpriteObject* s, s16) {
  s->x = s->walkTargetX;
  s->z = s->walkTargetZ;
  return ActorStep::DONE;
}

ActorStep SetX(SceneActor*, SpriteObject* s, s16 arg) {
  s->x = s->walkTargetX = arg;
  return ActorStep::DONE;
}

ActorStep SetZ(SceneActor*, SpriteObject* s, s16 arg) {
  s->z = s->walkTargetZ = arg;
  return ActorStep::DONE;
}

ActorStep SetFacing(SceneActor*, SpriteObject* s, s16 arg) {
  s->facing = static_cast<u16>(arg * 1024);
  return ActorStep::DONE;
}

ActorStep Show(SceneActor*, SpriteObject* s, s16) {
  s->hidden = 0;
  return ActorStep::DONE;
}

ActorStep Hide(SceneActor*, SpriteObject* s, s16) {
  s->hidden = 1;
  return ActorStep::DONE;
}

ActorStep SetHeightMode(SceneActor* a, SpriteObject*, s16 arg) {
  a->heightMode = static_cast<s8>(arg & 0xFF);
  return ActorStep::DONE;
}

// ---- animation and graphics -------------------------------------------------

ActorStep SetAnim(SceneActor* a, SpriteObject* s, s16 arg) { return ChooseAnim(a, s, arg, 0), ActorStep::DONE; }
ActorStep SetAltAnim(SceneActor* a, SpriteObject* s, s16 arg) { return ChooseAnim(a, s, arg, 1), ActorStep::DONE; }

ActorStep WaitAnimEnd(SceneActor*, SpriteObject* s, s16) {
  return s->animDone ? ActorStep::DONE : ActorStep::WAIT;
}

ActorStep SetGfxSlot(SceneActor* a, SpriteObject* s, s16 arg) {
  a->gfxSlotA = s->colourSet = Low16(arg + 2);
  return ActorStep::DONE;
}

ActorStep SelectGfxSlot(SceneActor* a, SpriteObject* s, s16 arg) {
  s->colourSet = arg == 0 ? a->gfxSlotA : a->gfxSlotB;
  return ActorStep::DONE;
}

ActorStep DecodeSpriteSheet(SceneActor* a, SpriteObject* s, s16) {
  if (a->cmdState == 0) {
    StartSpriteSheetDecode(s->colourSet & 0xFF);
    a->cmdState = 1;
    return ActorStep::WAIT;
  }
  return gDecoderBusy == 0 ? ActorStep::DONE : ActorStep::WAIT;
}

ActorStep PutCell(SceneActor* a, SpriteObject* s, s16 arg) {
  CopyVramCell(arg & 0xFF, s->colourSet & 0xFF, a->opcode - static_cast<u16>(ActorOp::PUT_CELL_0));
  return ActorStep::DONE;
}

// ---- scene camera -----------------------------------------------------------

ActorStep CameraFollow(SceneActor*, SpriteObject* s, s16) {
  gState.followActor = SpriteObj(s);
  return ActorStep::DONE;
}

ActorStep CameraUnfollow(SceneActor*, SpriteObject*, s16) {
  gState.followActor = nullptr;
  return ActorStep::DONE;
}

ActorStep SetYaw(SceneActor*, SpriteObject*, s16 arg) {
  CamRot().vy = gState.sceneYaw = Low16((arg * 1024) | 512);
  return ActorStep::DONE;
}

ActorStep TurnToYaw(SceneActor*, SpriteObject*, s16 arg) {
  int target = Low16(arg * 1024 + 512);
  // Aim the short way round from where the camera points now.
  const int d = target - CamRot().vy;
  if (d > 2048) target -= 4096;
  if (d < -2048) target += 4096;
  gState.sceneYaw = Low16(target);
  return ActorStep::DONE;
}

ActorStep SetLookX(SceneActor*, SpriteObject*, s16 arg) {
  gState.sceneLookAt[0] = arg;
  CamPos().vx = Low16(-(arg >> 3));
  return ActorStep::DONE;
}

ActorStep SetLookY(SceneActor*, SpriteObject*, s16 arg) {
  gState.sceneLookAt[1] = arg;
  CamPos().vy = Low16((gState.followOffset + arg) >> 3);
  return ActorStep::DONE;
}

ActorStep SetLookZ(SceneActor*, SpriteObject*, s16 arg) {
  gState.sceneLookAt[2] = arg;
  CamPos().vz = Low16(-(arg >> 3));
  return ActorStep::DONE;
}

ActorStep MoveLookX(SceneActor*, SpriteObject*, s16 arg) { return gState.sceneLookAt[0] = arg, ActorStep::DONE; }
ActorStep MoveLookY(SceneActor*, SpriteObject*, s16 arg) { return gState.sceneLookAt[1] = arg, ActorStep::DONE; }
ActorStep MoveLookZ(SceneActor*, SpriteObject*, s16 arg) { return gState.sceneLookAt[2] = arg, ActorStep::DONE; }

ActorStep LookAtFollowed(SceneActor*, SpriteObject*, s16) {
  // With nobody followed there is no point to take; the look-at stays.
  if (const GameObject* f = gState.followActor) {
    gState.sceneLookAt[0] = f->x;
    gState.sceneLookAt[1] = f->y;
    gState.sceneLookAt[2] = f->z;
  }
  return ActorStep::DONE;
}

ActorStep SetCameraDistance(SceneActor*, SpriteObject*, s16 arg) {
  MapCamera.camZoom.vz = arg;
  return ActorStep::DONE;
}

ActorStep EaseCameraDistance(SceneActor*, SpriteObject*, s16 arg) {
  GameObject* o = SpawnObject();
  o->kind = KIND_CAMERA_ZOOM;
  ObjectView<CameraZoom>(o)->target = arg;
  return ActorStep::DONE;
}

ActorStep SetLookHeight(SceneActor*, SpriteObject*, s16 arg) {
  gState.followOffset = arg;
  return ActorStep::DONE;
}

ActorStep LookAtActorHeight(SceneActor*, SpriteObject* s, s16) {
  CamPos().vy = Low16((s->y + gState.followOffset + kLookAtRaise) >> 3);
  return ActorStep::DONE;
}

ActorStep SetPitch(SceneActor*, SpriteObject*, s16 arg) {
  CamRot().vx = arg;
  return ActorStep::DONE;
}

// ---- spawned and removed objects --------------------------------------------

ActorStep SpawnLinked(SceneActor*, SpriteObject* s, s16 arg) {
  const u16 kind = static_cast<u16>(arg);
  // The rain emitters follow no object: their record keeps no link, and the
  // bytes a link would fill are the drawing fields' side and height offsets.
  if (kind == KIND_RAIN || kind == KIND_LIGHT_RAIN) {
    SpawnObject()->kind = kind;
    return ActorStep::DONE;
  }
  SpawnLinkedTo(s, kind);
  return ActorStep::DONE;
}

ActorStep Flash(SceneActor* a, SpriteObject* s, s16) {
  a->cmdTimer = kFlashFrames;
  SpawnLinkedTo(s, KIND_FLASH_BURST);
  return ActorStep::DONE;
}

ActorStep FlashAndVanish(SceneActor* a, SpriteObject* s, s16) {
  if (a->cmdState == 0) {
    a->cmdTimer = kFlashFrames;
    SpawnLinkedTo(s, KIND_FLASH_BURST);
    a->cmdState = 1;
    return ActorStep::WAIT;
  }
  if (!CountDown(a)) return ActorStep::WAIT;
  SpawnLinkedTo(s, KIND_WARP_FOLLOWER);
  return ActorStep::DONE;
}

ActorStep WarpOut(SceneActor*, SpriteObject* s, s16) {
  SpawnLinkedTo(s, KIND_WARP);
  return ActorStep::DONE;
}

ActorStep WarpIn(SceneActor*, SpriteObject* s, s16) {
  SpawnLinkedTo(s, KIND_WARP)->mode = 1;  // inward: the sprite is shown at the end
  return ActorStep::DONE;
}

ActorStep TileRaise(SceneActor*, SpriteObject*, s16 arg) { return SpawnScriptTile(KIND_SCRIPT_TILE_RAISE, arg), ActorStep::DONE; }
ActorStep TileLower(SceneActor*, SpriteObject*, s16 arg) { return SpawnScriptTile(KIND_SCRIPT_TILE_LOWER, arg), ActorStep::DONE; }

ActorStep KillKindOp(SceneActor*, SpriteObject*, s16 arg) {
  KillKind(static_cast<u16>(arg));
  return ActorStep::DONE;
}

// ---- sound, music, end of scene, drawing flag -------------------------------

ActorStep PlaySound(SceneActor*, SpriteObject*, s16 arg) {
  IssueSoundCommand(static_cast<u16>(arg));
  return ActorStep::DONE;
}

ActorStep ChangeMusic(SceneActor*, SpriteObject*, s16 arg) {
  // The stop goes out in every case, so asking for the current row leaves
  // the music stopped (scripts rely on it as a plain stop).
  IssueSoundCommand(kStopMusic);
  SetMusicTrack(arg);
  WaitMusicTrack();
  return ActorStep::DONE;
}

ActorStep EndScene(SceneActor* a, SpriteObject*, s16) {
  if (a->cmdState == 0) {
    a->cmdState = 1;
    a->cmdTimer = kEndSceneFrames;
    return ActorStep::WAIT;
  }
  // The actor stays here until the next state clears the pool; the timer
  // wraps past 0, so the state words are written once.
  if (CountDown(a)) {
    gState.primary = kStoryRouterState;
    gState.secondary = gState.state3 = gState.state4 = 0;
  }
  return ActorStep::WAIT;
}

ActorStep FixedSizeOn(SceneActor*, SpriteObject*, s16) {
  gState.mapEventBytes[MAP_EVENT_FIXED_SIZE_SPRITES] = 1;
  return ActorStep::DONE;
}

ActorStep FixedSizeOff(SceneActor*, SpriteObject*, s16) {
  gState.mapEventBytes[MAP_EVENT_FIXED_SIZE_SPRITES] = 0;
  return ActorStep::DONE;
}

}  // namespace KS_EDITION_NS
