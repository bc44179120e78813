// Any bytes as a scene file: split, one actor per script, a few frames of
// the scene actors (and the camera objects they drive). No crash, no hang,
// and every fetched record lies inside the scene buffer.
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "logic/render/camera_follower.h"
#include "logic/core/disc_loader.h"
#include "logic/core/game_object.h"
#include "logic/core/game_routines.h"
#include "logic/core/game_state.h"
#include "logic/render/battle_camera.h"
#include "logic/story/actor_scripts.h"
#include "logic/story/scene_actor.h"

namespace {

void CheckFetch(const us::GameObject* actor, u16, s16) {
  // The record just fetched is the one before the new position.
  const u8* record = us::OffsetRecords(us::ObjectView<us::SceneActor>(actor)->cmdOff, -1);
  if (!us::RecordInSceneBuffer(record)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace us;
  if (size < 1) return 0;
  // The first byte: how many frames to run.
  const int frames = 1 + (data[0] & 15);
  ++data;
  --size;
  std::memset(gSceneBuffer, 0, sizeof gSceneBuffer);
  std::memcpy(gSceneBuffer, data, size < sizeof gSceneBuffer ? size : sizeof gSceneBuffer);
  std::memset(&gState, 0, sizeof gState);
  ClearAllObjects();
  StopAllStreams();
  gState.inEvent = 1;
  gState.primary = 4;
  ObjectPool[2].kind = KIND_CAMERA_FOLLOWER;
  gActorFetchListener = CheckFetch;
  const int count = SplitActorScripts();
  if (count > MAX_SCENE_ACTORS) __builtin_trap();
  for (int i = 0; i < count; ++i) SpawnSceneActor(nullptr, nullptr, gActorScripts[i], 0, 0);
  for (int f = 0; f < frames; ++f) {
    // Only the scene's own kinds run: a script may spawn any kind, and
    // those belong to their own fuzzers.
    for (GameObject& o : ObjectPool) {
      if (o.kind == KIND_SCENE_ACTOR) RunSceneActor(&o);
      else if (o.kind == KIND_CAMERA_ZOOM) RunCameraZoom(&o);
      else if (o.kind == KIND_CAMERA_FOLLOWER) RunCameraFollower(&o);
    }
  }
  return 0;
}
