// The scene actor (kind 409): one character of a story scene. Each frame it
// runs its actor script up to the first instruction that waits, then walks,
// turns, animates and draws its sprite. Actors keep in step through the
// scene globals of gState, above all the cue counter `sceneCue`.
#pragma once

#include "base/edition.h"
#include "host/gpu/gpu_types.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Instructions one actor may fetch in one frame. A script that loops
// without waiting goes on in the next frame instead of holding the game.
inline constexpr int ACTOR_FETCHES_PER_FRAME = 2048;

void RunSceneActor(GameObject* o);

// The animation stepper and the billboard drawer the frame tail calls;
// the real services by default, recorders in tests.
struct SceneActorCalls {
  void (*stepActorAnimation)(GameObject* sprite);
  void (*drawBillboard)(OtToken* ot, GameObject* sprite, int mode);
};
extern SceneActorCalls gSceneActorCalls;

// An optional observer told of every fetched instruction (tools print the
// scene with it); nothing listens unless one is installed.
using ActorFetchListener = void (*)(const GameObject* actor, u16 opcode, s16 arg);
extern ActorFetchListener gActorFetchListener;

}  // namespace KS_EDITION_NS
