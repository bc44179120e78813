// Game objects: the pooled records that carry nearly all per-frame behaviour,
// the pool they live in and the table of kind handlers.
//
// A record is 160 bytes: the fields every object shares at the front, then a
// body that each kind uses in its own way. A kind describes its body through
// a view: a plain struct laid over the whole record that repeats the shared
// fields and names the body bytes it uses. `ObjectView<View>(obj)` gives the
// view of an object and checks at compile time that the view fits the record
// and keeps the shared fields where they are. The project builds with
// -fno-strict-aliasing, so reading one record through several views is sound.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "base/edition.h"
#include "host/gte/gte_types.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int OBJECT_POOL_SIZE = 350;
inline constexpr int OBJECT_KIND_COUNT = 804;     // kinds 0..803; 0 is a free slot
inline constexpr int FIRST_SPAWN_SLOT = 20;       // slots 0..19 hold the fixed objects
inline constexpr int FIRST_CLEARED_SLOT = 10;     // ClearObjects keeps slots 0..9
inline constexpr int MAX_SPAWN_BELOW = OBJECT_POOL_SIZE - 1 - FIRST_SPAWN_SLOT;  // 329
inline constexpr int OBJECT_SIZE = 160;
inline constexpr int OBJECT_BODY_OFFSET = 24;
inline constexpr int OBJECT_BODY_SIZE = OBJECT_SIZE - OBJECT_BODY_OFFSET;

inline constexpr u16 KIND_SPRITE_OBJECT = 1;
inline constexpr u16 KIND_DECODER = 50;
// The faded loading sprite: the start menu's and the battle entry's.
inline constexpr u16 KIND_LOADING_SPRITE_FADED = 6;

struct alignas(8) GameObject {
  // Geometry-space anchor of the object's last 3-D draw. It lies ahead of
  // `kind` and spawning leaves it alone: a new object starts with the value
  // the slot's previous occupant left (drawers that keep their height while
  // off-screen rely on it).
  SVECTOR gtePos;
  u16 kind;   // 0 = free slot; 1..803 select the handler; larger values are freed unrun
  u16 tick;   // handler-defined; usually a frame counter or timer
  u16 step;   // the handler's step; 0 on the first call after a spawn
  u16 step2;  // second step word (sub-step, page); written together with `step`
  u16 param;  // handler-defined
  s16 x;      // world position (256 units a tile: high byte of x = tile column,
  s16 y;      //   high byte of z = tile row); screen-space objects: left, top
  s16 z;
  u8 body[OBJECT_BODY_SIZE];  // laid out by each kind's view
};
static_assert(sizeof(GameObject) == OBJECT_SIZE);
static_assert(offsetof(GameObject, kind) == 8);
static_assert(offsetof(GameObject, step) % 4 == 0 && offsetof(GameObject, step2) == offsetof(GameObject, step) + 2,
              "step and step2 are written together as one 32-bit word");
static_assert(offsetof(GameObject, body) == OBJECT_BODY_OFFSET);

// The record's head as a view that keeps the shared names spells it; views
// that name `tick` or `param` for themselves spell the head out.
#define KS_OBJECT_HEAD \
  SVECTOR gtePos;      \
  u16 kind;            \
  u16 tick;            \
  u16 step;            \
  u16 step2;           \
  u16 param;           \
  s16 x, y, z

using ObjectHandler = void (*)(GameObject*);
using ObjectKindArray = std::array<ObjectHandler, OBJECT_KIND_COUNT>;

// Handler of every kind, indexed by `kind`; an empty entry is a kind the game
// never spawns (a live object of such a kind is freed unrun).
extern ObjectKindArray ObjectKindTable;

extern GameObject ObjectPool[OBJECT_POOL_SIZE];
extern GameObject gDummyObject;    // handed out when the pool is full; never run
extern GameObject gDecoderObject;  // the sliced picture decoder, run after the pool
extern GameObject* gLastObject;

// Spawners: the first free slot of their range, zeroed from `kind` on (kind
// stays 0 until the caller sets it); the zeroed dummy when the range is full.
GameObject* SpawnObject();          // lowest free slot of 20..349
GameObject* SpawnObjectAnySlot();   // lowest free slot of 0..349
GameObject* SpawnObjectTop();       // highest free slot of 349..20
GameObject* SpawnObjectBelow(int n);  // highest free slot of 349-n..20; n above 329: the dummy
int CountFreeObjects();             // free slots among 20..349

void ClearObjects();     // free slots 10..349; gLastObject := slot 349
void ClearAllObjects();  // free slots 0..349; gLastObject := slot 349
void KillKind(u16 k);    // free every object of kind k
// Lowest live object of kind k, or the (zeroed) dummy when there is none, so
// that a caller's writes go nowhere; gLastObject := the result.
GameObject* FindKind(u16 k);
// CopyObject (whole records) and ClearObject are with the views below.

void RunObjects();        // frame driver: every live object, slot order
// Called after each handler RunObjects runs, when set: tools that follow
// the objects handlers create, even those freed again within the frame.
using ObjectRunListener = void (*)(GameObject* ran);
extern ObjectRunListener gObjectRunListener;
void RunDecoderObject();  // frame driver: gDecoderObject through kind 50's entry

inline bool IsDummyObject(const GameObject* o) { return o == &gDummyObject; }
// What a spawner handed out, or null when it was the spare object. Nothing
// keeps the spare past the call that got it: every later spawn into a full
// pool zeroes it again and the next spawner writes into it, so a pointer kept
// across frames would see other objects' writes (a stale sequence stepped, a
// stale pointer followed).
inline GameObject* KeptObject(GameObject* o) { return IsDummyObject(o) ? nullptr : o; }

// Listeners that tools and tests set to follow the pool (null: none). The
// spawn listener is told each slot a spawner hands out (not the spare
// object), before its caller stores the kind; the run listener each object
// the pass is about to run or free unrun.
using ObjectListener = void (*)(GameObject* o);
extern ObjectListener gSpawnListener;
extern ObjectListener gRunListener;

// ---- views --------------------------------------------------------------

// A view must fit the record, need no stricter alignment and keep the shared
// fields at their offsets (it may rename the handler-defined `tick`/`param`).
template <class View>
constexpr bool IsObjectView() {
  static_assert(std::is_standard_layout_v<View> && std::is_trivially_copyable_v<View>);
  static_assert(sizeof(View) <= sizeof(GameObject), "view does not fit the 160-byte record");
  static_assert(alignof(View) <= alignof(GameObject));
  static_assert(offsetof(View, gtePos) == offsetof(GameObject, gtePos));
  static_assert(offsetof(View, kind) == offsetof(GameObject, kind));
  static_assert(offsetof(View, step) == offsetof(GameObject, step));
  static_assert(offsetof(View, step2) == offsetof(GameObject, step2));
  static_assert(offsetof(View, x) == offsetof(GameObject, x));
  static_assert(offsetof(View, y) == offsetof(GameObject, y));
  static_assert(offsetof(View, z) == offsetof(GameObject, z));
  return true;
}

// Which view a record is taken through, for the check that a record is
// written only through its kind's own view or one that shares its layout
// (`logic/flow/object_kind_views.h`). Every view type has one tag; its
// address is the view's identity, `name` spells the type for reports.
struct ObjectViewTag {
  const char* (*name)();
};
template <class View>
const char* ObjectViewName() {
  return __PRETTY_FUNCTION__;
}
template <class View>
inline constexpr ObjectViewTag kObjectViewTag{&ObjectViewName<View>};

// The source line that took a view. It is a default argument of the view
// accessors, so it names their caller's line, not the accessor's own; an
// accessor that wraps ObjectView takes one too and passes it on.
struct CodeSite {
  const char* file;
  int line;
  constexpr CodeSite(const char* f = __builtin_FILE(), int l = __builtin_LINE()) : file(f), line(l) {}
};

// Checked builds (KS_VIEW_CHECK: the sanitized test build) tell this hook,
// when set, of every view taken of a record for writing, and (with two
// nulls) of each handler's return. The object being run is
// `gRunningObject` (null outside RunObjects; kept in checked builds only).
using ObjectViewHook = void (*)(GameObject* o, const ObjectViewTag* view, CodeSite where);
extern ObjectViewHook gObjectViewHook;
extern GameObject* gRunningObject;

template <class View>
inline View* ObjectView(GameObject* o, [[maybe_unused]] CodeSite where = CodeSite()) {
  static_assert(IsObjectView<View>());
#ifdef KS_VIEW_CHECK
  if (gObjectViewHook) gObjectViewHook(o, &kObjectViewTag<View>, where);
#endif
  return reinterpret_cast<View*>(o);
}

template <class View>
inline const View* ObjectView(const GameObject* o) {
  static_assert(IsObjectView<View>());
  return reinterpret_cast<const View*>(o);
}

template <class View>
inline GameObject* AsObject(View* v) {
  static_assert(IsObjectView<View>());
  return reinterpret_cast<GameObject*>(v);
}

// Zeroes every field from `kind` on, as a spawn does; `gtePos` keeps what
// the slot's previous occupant left there.
inline GameObject* ZeroFromKind(GameObject* o) {
  std::memset(reinterpret_cast<unsigned char*>(o) + offsetof(GameObject, kind), 0,
              sizeof(GameObject) - offsetof(GameObject, kind));
  return o;
}

// Zeroes the whole record, `gtePos` too: the spare object handed out by a
// full pool, a record a tool sets up from nothing.
inline GameObject* ClearObject(GameObject* o) {
  std::memset(o, 0, sizeof *o);
  return o;
}

// The whole record, kind included.
inline void CopyObject(const GameObject* src, GameObject* dst) { std::memcpy(dst, src, sizeof *dst); }

// The record's bytes, to compare with a copy; never written through.
inline const u8* ObjectBytes(const GameObject* o) { return reinterpret_cast<const u8*>(o); }

// The fields that the sprite drawers and animation steppers read and write in
// every drawn object; the `handler*` areas stay free for the kind itself.
// Non-drawn objects use `hidden` and the 7 bytes after it as a pointer to a
// related record, and the bytes from `linkBytes` on as two more pointers.
struct SpriteDrawFields {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;
  u16 animState;  // stepper state: 1 restart, 2 running, 3 finished
  s16 x, y, z;
  u8 handlerA[6];
  s16 right;   // screen-space objects: the opposite corner
  s16 bottom;
  u8 handlerB[6];
  u8 hidden;   // non-zero: the drawers that test it skip the object
  u8 mirror;
  u8 animStarted;
  u8 handlerC;
  s16 spriteId;
  u16 facing;   // 12-bit angle; quadrant = facing >> 10
  s16 palette;  // palette override index; 0 = none
  u8 animTimer;
  s8 animPos;
  u8 animDone;
  u8 blend;     // 0 opaque; 1..4 semi-transparent with rate blend - 1
  s16 depthBias;
  u16 shape;    // index of the corner shape
  s16 colourSet;  // graphics slot whose colours and pages the sprite uses
  u8 handlerE[4];
  const void* animData;  // sequence or frame data being played
  s16 corners[12];       // four corners {x, z, y}; flat quads: four {x, y} first
  u8 linkBytes[4];
  s16 sideOffset;
  s16 heightOffset;
  u8 alongFacing;
  u8 handlerL[7];
  u8 handlerF[48];
};
static_assert(IsObjectView<SpriteDrawFields>());
static_assert(sizeof(SpriteDrawFields) == OBJECT_SIZE);
static_assert(offsetof(SpriteDrawFields, right) == 30 && offsetof(SpriteDrawFields, hidden) == 40);
static_assert(offsetof(SpriteDrawFields, spriteId) == 44 && offsetof(SpriteDrawFields, blend) == 53);
static_assert(offsetof(SpriteDrawFields, animData) == 64 && offsetof(SpriteDrawFields, corners) == 72);
static_assert(offsetof(SpriteDrawFields, sideOffset) == 100 && offsetof(SpriteDrawFields, handlerF) == 112);

inline SpriteDrawFields* Drawn(GameObject* o, CodeSite where = CodeSite()) {
  return ObjectView<SpriteDrawFields>(o, where);
}

// A drawn kind's own view repeats the drawing fields; this checks that it put
// each of them where the drawers look.
#define KS_CHECK_DRAWN_VIEW(View)                                                          \
  static_assert(::KS_EDITION_NS::IsObjectView<View>());                                    \
  static_assert(offsetof(View, animState) == offsetof(SpriteDrawFields, animState) &&     \
                offsetof(View, right) == offsetof(SpriteDrawFields, right) &&             \
                offsetof(View, bottom) == offsetof(SpriteDrawFields, bottom) &&           \
                offsetof(View, hidden) == offsetof(SpriteDrawFields, hidden) &&           \
                offsetof(View, mirror) == offsetof(SpriteDrawFields, mirror) &&           \
                offsetof(View, animStarted) == offsetof(SpriteDrawFields, animStarted) && \
                offsetof(View, spriteId) == offsetof(SpriteDrawFields, spriteId) &&       \
                offsetof(View, facing) == offsetof(SpriteDrawFields, facing) &&           \
                offsetof(View, palette) == offsetof(SpriteDrawFields, palette) &&         \
                offsetof(View, animTimer) == offsetof(SpriteDrawFields, animTimer) &&     \
                offsetof(View, animPos) == offsetof(SpriteDrawFields, animPos) &&         \
                offsetof(View, animDone) == offsetof(SpriteDrawFields, animDone) &&       \
                offsetof(View, blend) == offsetof(SpriteDrawFields, blend) &&             \
                offsetof(View, depthBias) == offsetof(SpriteDrawFields, depthBias) &&     \
                offsetof(View, shape) == offsetof(SpriteDrawFields, shape) &&             \
                offsetof(View, colourSet) == offsetof(SpriteDrawFields, colourSet) &&     \
                offsetof(View, animData) == offsetof(SpriteDrawFields, animData) &&       \
                offsetof(View, corners) == offsetof(SpriteDrawFields, corners) &&         \
                offsetof(View, sideOffset) == offsetof(SpriteDrawFields, sideOffset) &&   \
                offsetof(View, heightOffset) == offsetof(SpriteDrawFields, heightOffset) && \
                offsetof(View, alongFacing) == offsetof(SpriteDrawFields, alongFacing),   \
                #View " moves a drawing field")

}  // namespace KS_EDITION_NS
