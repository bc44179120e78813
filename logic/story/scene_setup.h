// The scene set-up object: spawned by the event-scene entry with the story
// step's set-up kind, it loads the scene's message file and scene file,
// spawns one scene actor per actor script and sets the music, all in its
// first call (the loads block). A row-form object then frees itself; an
// own-cast object stays, idle, until the next state entry clears the pool.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"
#include "logic/story/scene_rows.h"

namespace KS_EDITION_NS {

// The common set-up with the values of story step `step`'s row. A step
// outside 0..94 loads nothing (one line on standard error).
void LoadSceneByRow(int step);

// Every kind of SCENE_SETUP_KIND_LIST.
void RunSceneSetUp(GameObject* o);
// Kind 419: a set-up kind with nothing to do; it never frees itself.
void RunIdleSetUp(GameObject* o);

// Optional observers for tools and tests: told right after the scene file
// is in gSceneBuffer (before it is split), and of each actor as it is
// spawned, with the list entry it was made from. Nothing listens unless one
// is installed.
struct SceneSetUpObserver {
  void (*sceneFileLoaded)(s32 file);
  void (*actorSpawned)(int index, const GameObject* actor, const ActorListEntry& entry);
};
extern SceneSetUpObserver gSceneSetUpObserver;

}  // namespace KS_EDITION_NS
