// The object pool: spawning, clearing, look-ups and the per-frame run.

#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

GameObject ObjectPool[OBJECT_POOL_SIZE];
GameObject gDummyObject;
GameObject gDecoderObject;
GameObject* gLastObject;
ObjectListener gSpawnListener;
ObjectListener gRunListener;
ObjectViewHook gObjectViewHook;
GameObject* gRunningObject;

namespace {

GameObject* Dummy() { return ClearObject(&gDummyObject); }

GameObject* HandOut(GameObject* o) {
  ZeroFromKind(o);
  if (gSpawnListener) gSpawnListener(o);
  return o;
}

GameObject* SpawnUpward(int first, int last) {
  for (int i = first; i <= last; ++i)
    if (ObjectPool[i].kind == 0) return HandOut(&ObjectPool[i]);
  return Dummy();
}

GameObject* SpawnDownward(int first, int last) {
  for (int i = first; i >= last; --i)
    if (ObjectPool[i].kind == 0) return HandOut(&ObjectPool[i]);
  return Dummy();
}

void FreeSlots(int first) {
  for (int i = first; i < OBJECT_POOL_SIZE; ++i) ObjectPool[i].kind = 0;
  gLastObject = &ObjectPool[OBJECT_POOL_SIZE - 1];
}

// A live object is run through its kind's entry; a kind beyond the table, or
// one whose entry is empty (a kind the game never spawns), is freed unrun.
void RunOne(GameObject* o, u16 kind) {
  ObjectHandler h = kind < OBJECT_KIND_COUNT ? ObjectKindTable[kind] : nullptr;
  if (!h) {
    o->kind = 0;
    return;
  }
#ifdef KS_VIEW_CHECK
  // Only the view check asks which object is running; the shipped frame
  // loop does no bookkeeping for it.
  GameObject* const outer = gRunningObject;
  gRunningObject = o;
  h(o);
  if (gObjectViewHook) gObjectViewHook(nullptr, nullptr, CodeSite());  // the handler is done
  gRunningObject = outer;
#else
  h(o);
#endif
}

}  // namespace

GameObject* SpawnObject() { return SpawnUpward(FIRST_SPAWN_SLOT, OBJECT_POOL_SIZE - 1); }
GameObject* SpawnObjectAnySlot() { return SpawnUpward(0, OBJECT_POOL_SIZE - 1); }
GameObject* SpawnObjectTop() { return SpawnDownward(OBJECT_POOL_SIZE - 1, FIRST_SPAWN_SLOT); }

GameObject* SpawnObjectBelow(int n) {
  if (n < 0 || n > MAX_SPAWN_BELOW) return Dummy();
  return SpawnDownward(OBJECT_POOL_SIZE - 1 - n, FIRST_SPAWN_SLOT);
}

int CountFreeObjects() {
  int n = 0;
  for (int i = FIRST_SPAWN_SLOT; i < OBJECT_POOL_SIZE; ++i) n += ObjectPool[i].kind == 0;
  return n;
}

void ClearObjects() { FreeSlots(FIRST_CLEARED_SLOT); }
void ClearAllObjects() { FreeSlots(0); }

void KillKind(u16 k) {
  for (GameObject& o : ObjectPool)
    if (o.kind == k) o.kind = 0;
}

GameObject* FindKind(u16 k) {
  gLastObject = nullptr;
  for (GameObject& o : ObjectPool) {
    if (o.kind == k) {
      gLastObject = &o;
      break;
    }
  }
  if (!gLastObject) gLastObject = Dummy();
  return gLastObject;
}

ObjectRunListener gObjectRunListener;

void RunObjects() {
  // The kind is read when the walk reaches the slot, so objects spawned into
  // higher slots by earlier handlers run in this same frame.
  for (GameObject& o : ObjectPool) {
    u16 kind = o.kind;
    if (kind == 0) continue;
    if (gRunListener) gRunListener(&o);
    RunOne(&o, kind);
    if (gObjectRunListener) gObjectRunListener(&o);
  }
}

void RunDecoderObject() {
  if (gDecoderObject.kind != 0) RunOne(&gDecoderObject, KIND_DECODER);
}

}  // namespace KS_EDITION_NS
