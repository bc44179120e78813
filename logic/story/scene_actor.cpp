#include "logic/story/scene_actor.h"

#include <cstdio>

#include "host/start/kernel.h"
#include "logic/render/unit_facing.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_routines.h"
#include "logic/core/object_views.h"
#include "logic/render/animation.h"
#include "logic/render/sprite_drawers.h"
#include "logic/story/actor_ops.h"
#include "logic/story/actor_scripts.h"

namespace KS_EDITION_NS {

SceneActorCalls gSceneActorCalls = {StepActorAnimation, DrawBillboard};
ActorFetchListener gActorFetchListener;

namespace {

// Run states of the actor (its step word).
constexpr u16 kCreateSprite = 0;
constexpr u16 kFetch = 1;
constexpr u16 kContinue = 2;

int SlotOf(const GameObject* o) { return static_cast<int>(o - ObjectPool); }

// The actor's body, kept while it lives; false when a full pool has no room
// for it (the actor then waits, trying again next frame: its script needs a
// body to act through).
bool CreateSprite(SceneActor* a) {
  GameObject* o = KeptObject(SpawnObject());
  if (!o) return false;
  o->kind = KIND_SPRITE_OBJECT;
  SpriteObject* s = ObjectView<SpriteObject>(o);
  s->facingJitter = static_cast<s16>(ConsoleRand() % 256 - 128);
  s->x = s->walkTargetX = a->x;
  s->z = s->walkTargetZ = a->z;
  s->colourSet = a->gfxSlotA;
  a->sprite = o;
  return true;
}

// Takes the record at cmdOff as the current instruction. A position whose
// record is not wholly inside the scene buffer halts the actor, as a record
// that is no instruction does.
bool Fetch(SceneActor* a) {
  a->cmdState = 0;
  a->step = kContinue;
  if (!RecordInSceneBuffer(a->cmdOff)) {
    std::fprintf(stderr, "[scene] actor in slot %d: script position outside the scene file; the actor halts\n",
                 SlotOf(AsObject(a)));
    a->opcode = static_cast<u16>(ActorOp::HALT_0);
    return false;
  }
  a->opcode = RecordOpcode(a->cmdOff);
  const s16 arg = RecordArg(a->cmdOff);
  a->cmdOff = OffsetRecords(a->cmdOff, 1);
  if (gActorFetchListener) gActorFetchListener(AsObject(a), a->opcode, arg);
  return true;
}

ActorStep Execute(SceneActor* a) {
  const ActorOpHandler handler = a->opcode < ACTOR_OP_COUNT ? ActorOpTable[a->opcode] : nullptr;
  if (!handler) return ActorStep::WAIT;  // no instruction: the actor stays on it
  return handler(a, ObjectView<SpriteObject>(a->sprite), RecordArg(OffsetRecords(a->cmdOff, -1)));
}

void RunScript(SceneActor* a) {
  bool fetch = a->step != kContinue;
  for (int fetched = 0;; fetch = true) {
    if (fetch) {
      if (fetched == ACTOR_FETCHES_PER_FRAME) {
        static bool told;
        if (!told) {
          told = true;
          std::fprintf(stderr,
                       "[scene] actor in slot %d ran %d instructions without waiting; the rest runs next frame\n",
                       SlotOf(AsObject(a)), ACTOR_FETCHES_PER_FRAME);
        }
        a->step = kFetch;
        return;
      }
      if (!Fetch(a)) return;
      ++fetched;
    }
    if (Execute(a) == ActorStep::WAIT) return;
    a->step = kFetch;
  }
}

void FrameTail(SceneActor* a) {
  GameObject* sprite = a->sprite;
  SpriteObject* s = ObjectView<SpriteObject>(sprite);
  StepActorWalk(sprite, AsObject(a));
  UnitFacingToCamera(sprite);
  s->animData = AnimSetEntry(a->usingAlt == 1 ? a->altAnimSet : a->baseAnimSet, a->animIdx + s->backView);
  gSceneActorCalls.stepActorAnimation(sprite);
  gSceneActorCalls.drawBillboard(gPrimBuffer ? gPrimBuffer->ot : nullptr, sprite, a->heightMode + 1);
}

}  // namespace

void RunSceneActor(GameObject* o) {
  SceneActor* a = ObjectView<SceneActor>(o);
  if (a->step == kCreateSprite && !CreateSprite(a)) return;
  RunScript(a);
  if (a->sprite) FrameTail(a);
}

}  // namespace KS_EDITION_NS
