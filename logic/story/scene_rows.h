// What each story step's scene is made of: the scene rows (message file,
// scene file, music track and actor list per step 0..94) and the set-up
// kinds that build the scenes, some of which bring a cast of their own.
// Fixed tables; the animation sets they name are looked up when an actor is
// spawned, so a set filled by the data file after start-up is the one used.
#pragma once

#include <array>
#include <cstddef>

#include "base/edition.h"
#include "logic/core/anim_set_data.h"
#include "logic/core/object_views.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int SCENE_ROW_COUNT = 95;  // story steps 0..94
inline constexpr int SCENE_ANIM_SETS = 34;  // S0..S33
inline constexpr int SCENE_ANIM_POOL_BYTES = 8192;

// An animation set named by a cast: scene set n (gSceneAnimSets) or the
// set of unit type n (UnitAnimSetTable).
enum class AnimSetSource : u8 { SCENE, UNIT };
struct AnimSetRef {
  AnimSetSource source;
  u8 index;
};
// The set a reference names now; null for a set the tables do not have.
AnimSet ResolveAnimSet(AnimSetRef ref);

// One actor of a scene: its two animation sets and two graphics slots
// (line-up slots 0..19; the actor stores them plus 2).
struct ActorListEntry {
  AnimSetRef baseAnimSet;
  AnimSetRef altAnimSet;
  u8 gfxSlotA;
  u8 gfxSlotB;
};
struct ActorList {
  const ActorListEntry* entries;
  int count;
};

struct SceneRow {
  s32 messageFile;  // disc file; 0 keeps the current message table
  s32 sceneFile;    // disc file loaded into gSceneBuffer
  s32 musicTrack;   // music row 1..37; 0 keeps the music
  ActorList actors; // empty for the steps whose set-up brings its own cast
};
extern const SceneRow SceneRowTables[SCENE_ROW_COUNT];

// How a set-up kind builds its scene.
enum class SetUpForm : u8 {
  ROW,          // the step's scene row, music after the actors
  MUSIC_FIRST,  // its own files, music and cast; the music before the scene file
  MUSIC_LAST,   // the same, the music after the actors
};

struct SceneSetUpKind {
  u16 kind;
  SetUpForm form;
  u8 step;
  // Own-cast forms only (a row-form kind reads its step's row).
  s32 messageFile;
  s32 sceneFile;
  s32 musicTrack;
  ActorList cast;
};

// Every set-up kind, in this order; the kind table gives each of them
// RunSceneSetUp (the table is checked against this list at compile time).
inline constexpr std::array<u16, 93> SCENE_SETUP_KIND_LIST = {
    250, 251, 252, 254, 255, 257, 259, 260, 350, 416, 417, 418, 450, 451, 452, 453, 454, 455, 456, 457,
    458, 459, 461, 464, 466, 467, 470, 472, 474, 475, 478, 479, 481, 482, 483, 485, 486, 487, 489, 492,
    493, 513, 514, 515, 517, 519, 520, 521, 522, 525,  // row form (50)
    460, 462, 523, 463, 465, 494, 495, 468, 524, 469, 471, 496, 473, 497, 476, 477, 498, 480, 499, 500,
    501, 502, 503, 484, 491, 504, 488, 505, 490, 506, 507, 508, 509, 510, 511, 512, 516, 518,  // music first (38)
    262, 263, 264, 267, 268,  // music last (5)
};
extern const SceneSetUpKind SceneSetUpKinds[SCENE_SETUP_KIND_LIST.size()];
inline constexpr u16 KIND_IDLE_SETUP = 419;  // a set-up kind with no work: stays and does nothing
inline constexpr u16 KIND_LAST_SCENE_SETUP = 521;  // the story's last scene: middle text speed first

// The entry of a set-up kind, or null.
const SceneSetUpKind* FindSceneSetUp(u16 kind);

// What the set-up of a story step does: its kind, form, files, music and
// cast (the row's for the row form). False for a step no set-up kind builds
// (45, 58, 59 and steps past 94).
struct SceneSetUpPlan {
  u16 kind;
  SetUpForm form;
  s32 messageFile;
  s32 sceneFile;
  s32 musicTrack;
  ActorList cast;
};
bool SceneSetUpOf(unsigned step, SceneSetUpPlan* plan);

// The scene animation sets. The data file's record "gSceneAnimSets" fills
// gSceneAnimSetData; BuildSceneAnimSets then points each set's entries into
// its pool. Every gSceneAnimSets[n] points at a table of its own, empty until
// built.
struct SceneAnimSetData {
  AnimSetRow sets[SCENE_ANIM_SETS];
  u8 pool[SCENE_ANIM_POOL_BYTES];
  u8 guard[ANIM_POOL_GUARD];  // stays zero: not part of the record
};
inline constexpr std::size_t SCENE_ANIM_RECORD_BYTES = offsetof(SceneAnimSetData, guard);
extern SceneAnimSetData gSceneAnimSetData;
extern AnimSet gSceneAnimSets[SCENE_ANIM_SETS];
void BuildSceneAnimSets();

}  // namespace KS_EDITION_NS
