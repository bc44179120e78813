// A small stage for scene actor tests: a scene file written into the scene
// buffer, one actor per script in the pool, frames run through the real
// object pass, and the frame tail's animation and billboard calls and the
// fetched instructions recorded.
#pragma once

#include <cstring>
#include <vector>

#include "base/edition.h"
#include "logic/core/disc_loader.h"
#include "logic/core/game_object.h"
#include "logic/core/game_routines.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/render/map_camera.h"
#include "logic/story/actor_ops.h"
#include "logic/story/actor_scripts.h"
#include "logic/story/scene_actor.h"
#include "tools/discbuilder/scene_file.h"

namespace KS_EDITION_NS {

struct RigFetch {
  int frame;
  int slot;
  u16 op;
  s16 arg;
};

struct RigDraw {
  int frame;
  int spriteSlot;
  int mode;
};

struct SceneRig {
  static inline SceneRig* current;
  int frame = 0;
  std::vector<RigFetch> fetches;
  std::vector<RigDraw> draws;
  std::vector<int> animCalls;  // frame of each call
  std::vector<GameObject*> actors;

  SceneRig() {
    current = this;
    std::memset(&gState, 0, sizeof gState);
    std::memset(&MapCamera, 0, sizeof MapCamera);
    std::memset(gSceneBuffer, 0, sizeof gSceneBuffer);
    ClearAllObjects();
    StopAllStreams();  // idle disc and music loaders, as after boot
    gActorFetchListener = [](const GameObject* a, u16 op, s16 arg) {
      current->fetches.push_back({current->frame, static_cast<int>(a - ObjectPool), op, arg});
    };
    gSceneActorCalls.stepActorAnimation = [](GameObject*) { current->animCalls.push_back(current->frame); };
    gSceneActorCalls.drawBillboard = [](OtToken*, GameObject* s, int mode) {
      current->draws.push_back({current->frame, static_cast<int>(s - ObjectPool), mode});
    };
  }

  void Load(const std::vector<u8>& file) {
    std::memcpy(gSceneBuffer, file.data(), file.size() < sizeof gSceneBuffer ? file.size() : sizeof gSceneBuffer);
  }

  // Writes the scripts, splits them and spawns actor i with script i.
  void Play(const std::vector<ksdisc::SceneScript>& scripts, AnimSet base = nullptr, AnimSet alt = nullptr) {
    Load(ksdisc::BuildSceneFile(scripts));
    const int n = SplitActorScripts();
    for (int i = 0; i < n; ++i) actors.push_back(SpawnSceneActor(base, alt, gActorScripts[i], 0, 1));
  }

  void Frame() {
    ++frame;
    RunObjects();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  SceneActor* Actor(int i) { return ObjectView<SceneActor>(actors[i]); }
  SpriteObject* Sprite(int i) { return ObjectView<SpriteObject>(Actor(i)->sprite); }

  // Opcodes fetched by actor i in frame f.
  std::vector<u16> Fetched(int i, int f) const {
    std::vector<u16> ops;
    const int slot = static_cast<int>(actors[i] - ObjectPool);
    for (const RigFetch& r : fetches)
      if (r.slot == slot && r.frame == f) ops.push_back(r.op);
    return ops;
  }
};

inline ksdisc::SceneRecord R(ActorOp op, s16 arg = 0) { return {static_cast<u16>(op), arg}; }

}  // namespace KS_EDITION_NS
