#include "logic/story/scene_setup.h"

#include <algorithm>
#include <cstdio>

#include "logic/stage/turn_words.h"
#include "logic/core/disc_loader.h"
#include "logic/core/game_routines.h"
#include "logic/core/game_state.h"
#include "logic/sound/sound_loaders.h"
#include "logic/story/actor_scripts.h"
#include "logic/text/messages.h"

namespace KS_EDITION_NS {

SceneSetUpObserver gSceneSetUpObserver;

namespace {

constexpr u8 kMiddleTextSpeed = 1;

void SwitchSceneMusic(s32 track) {
  SetMusicTrack(track);
  WaitMusicTrack();
}

// Loads the scene file and spawns one actor per script, as many as both the
// file and the cast have: a cast longer than the file never gets the scripts
// of an earlier scene, a file longer than the cast never reads past it.
void SpawnCast(s32 sceneFile, const ActorList& cast) {
  LoadDiscFile(sceneFile, 0);
  if (gSceneSetUpObserver.sceneFileLoaded) gSceneSetUpObserver.sceneFileLoaded(sceneFile);
  const int scripts = SplitActorScripts();
  const int n = std::max(0, std::min(scripts, cast.count));
  if (scripts != cast.count && scripts > 0)
    std::fprintf(stderr, "[scene] scene file %d holds %d actor scripts for a cast of %d: %d actors play\n", sceneFile,
                 scripts, cast.count, n);
  for (int i = 0; i < n; ++i) {
    const ActorListEntry& e = cast.entries[i];
    GameObject* actor = SpawnSceneActor(ResolveAnimSet(e.baseAnimSet), ResolveAnimSet(e.altAnimSet), gActorScripts[i],
                                        e.gfxSlotA, e.gfxSlotB);
    if (gSceneSetUpObserver.actorSpawned) gSceneSetUpObserver.actorSpawned(i, actor, e);
  }
}

void StartScene() {
  battleEventBusy = 1;  // the map camera leaves the pad alone while the scene drives it
  gState.sceneCue = 0;
  gState.inEvent = 1;
}

void LoadMessages(s32 file) {
  LoadMessageFile(file, gMessageText, &gMessageTable);
  gState.messageTable = gMessageTable.entry;  // line n is entry n; the load fills 1..100
}

void BuildOwnCast(const SceneSetUpKind& k) {
  StartScene();
  LoadMessages(k.messageFile);
  if (k.form == SetUpForm::MUSIC_FIRST) SwitchSceneMusic(k.musicTrack);
  SpawnCast(k.sceneFile, k.cast);
  if (k.form == SetUpForm::MUSIC_LAST) SwitchSceneMusic(k.musicTrack);
}

}  // namespace

void LoadSceneByRow(int step) {
  if (step < 0 || step >= SCENE_ROW_COUNT) {
    std::fprintf(stderr, "[scene] story step %d has no scene row: nothing is loaded\n", step);
    return;
  }
  const SceneRow& row = SceneRowTables[step];
  StartScene();
  if (row.messageFile != 0) LoadMessages(row.messageFile);
  SpawnCast(row.sceneFile, row.actors);
  if (row.musicTrack != 0) SwitchSceneMusic(row.musicTrack);
}

void RunSceneSetUp(GameObject* o) {
  if (o->step != 0) return;  // an own-cast object's work is done
  const SceneSetUpKind* k = FindSceneSetUp(o->kind);
  if (!k) {
    o->kind = 0;
    return;
  }
  if (k->form == SetUpForm::ROW) {
    if (k->kind == KIND_LAST_SCENE_SETUP) gState.textSpeed = kMiddleTextSpeed;
    LoadSceneByRow(k->step);
    o->kind = 0;
    return;
  }
  BuildOwnCast(*k);
  o->step = 1;
}

void RunIdleSetUp(GameObject*) {}

}  // namespace KS_EDITION_NS
